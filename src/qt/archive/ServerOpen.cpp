// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/ServerOpen.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include <libpq-fe.h>

#include "qt/archive/ArchiveSchema.h"
#include "qt/archive/Keeper.h"
#include "qt/archive/ServerUrl.h"

namespace quilm {

namespace {

// A server that does not answer is given up on soon: the download is then kept on this
// computer instead, and the user waits no longer than this.
constexpr const char* kDefaultConnectTimeout = "5";

QString newConnectionName() {
  static std::atomic<int> made{0};
  return QStringLiteral("quilm-site-archive-%1").arg(++made);
}

// A value as libpq's name=value strings quote it.
QString quoted(const std::string& value) {
  QString text = QString::fromStdString(value);
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The parameters the driver hands to libpq as they are (it joins them with blanks where
// they are separated by ';'). The ports go here too: the driver takes one port only, libpq
// a list.
QString connectOptions(const archive::ServerUrl& url) {
  QStringList options;
  bool timeoutGiven = false;
  if (!url.port.empty()) options << QStringLiteral("port=") + quoted(url.port);
  for (const auto& [name, value] : url.options) {
    timeoutGiven = timeoutGiven || name == "connect_timeout";
    options << QString::fromStdString(name) + QLatin1Char('=') + quoted(value);
  }
  if (!timeoutGiven) options << QStringLiteral("connect_timeout=%1").arg(kDefaultConnectTimeout);
  options << QStringLiteral("application_name=Quilm");
  return options.join(QLatin1Char(';'));
}

// libpq prints the server's notices and warnings (a trigger's RAISE WARNING, a connection
// the server ends) straight to standard error. They go to Qt's message handler instead,
// which the command line keeps quiet unless asked to be verbose.
void noticeToQt(void*, const char* message) {
  QByteArray text(message);
  while (text.endsWith('\n'))
    text.chop(1);
  qWarning("%s", text.constData());
}

void routeNotices(const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  // Qt names the type by libpq's typedef or by the struct behind it, as it was built.
  if (!handle.isValid() ||
      (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)) {
    return;
  }
  if (PGconn* connection = *static_cast<PGconn* const*>(handle.constData())) {
    PQsetNoticeProcessor(connection, noticeToQt, nullptr);
  }
}

std::string said(const QSqlError& error) {
  // libpq's own words are the most precise; the driver's summary only when there are none.
  std::string text = error.databaseText().trimmed().toStdString();
  if (text.empty()) text = error.text().trimmed().toStdString();
  return text.empty() ? std::string("the server did not answer") : text;
}

}  // namespace

ArchiveOpening openServerArchive(const archive::ServerUrl& url) {
  ArchiveOpening opening;
  const std::string shown = archive::shownUrl(url);
  const QString connection = newConnectionName();
  std::string why;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    if (!db.isValid()) {
      why = "the PostgreSQL driver of Qt is not installed (libqt6sql6-psql)";
    } else if (std::any_of(url.options.begin(), url.options.end(),
                           [](const auto& o) { return o.second.find(';') != std::string::npos; })) {
      why = "a parameter's value holds a ';', which Qt's driver cannot pass on";
    } else {
      db.setHostName(QString::fromStdString(url.host));
      db.setUserName(QString::fromStdString(url.user));
      db.setPassword(QString::fromStdString(url.password));
      db.setDatabaseName(QString::fromStdString(url.database));
      db.setConnectOptions(connectOptions(url));
      if (!db.open()) {
        why = "cannot connect: " + said(db.lastError());
      } else {
        routeNotices(db);
        const archive::SchemaUpgrade found =
            archive::upgradeSchema(db, archive::SqlDialect::Postgres);
        switch (found.result) {
          case archive::SchemaUpgrade::Result::Current:
            break;
          case archive::SchemaUpgrade::Result::Foreign:
            why =
                "the database holds tables of something else, not a Quilm archive; it was "
                "left alone";
            break;
          case archive::SchemaUpgrade::Result::Newer:
            why = "it was written by a newer Quilm (archive version " +
                  std::to_string(found.version) + ", this one knows up to " +
                  std::to_string(archive::kSchemaVersion) + ")";
            break;
          case archive::SchemaUpgrade::Result::Failed:
            why = found.doing.toStdString() + ": " + said(found.error);
            break;
        }
      }
      if (!why.empty()) db.close();
    }
  }
  if (!why.empty()) {
    QSqlDatabase::removeDatabase(connection);
    opening.error = "the site archive " + shown + ": " + why;
    return opening;
  }
  opening.archive = std::make_unique<SqlArchive>(connection, shown, archive::SqlDialect::Postgres);
  opening.archive->setKeeper(workstationName(), accountName());
  return opening;
}

}  // namespace quilm
