#include "qt/archive/ServerOpen.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include "model/archive/ServerUrl.h"
#include "qt/archive/ArchiveSchema.h"
#include "qt/archive/Keeper.h"

namespace quilm {

namespace {

// A server that does not answer is given up on soon: the download is then kept on this
// computer instead, and the user waits no longer than this.
constexpr const char* kDefaultConnectTimeout = "5";

QString newConnectionName() {
  static std::atomic<int> made{0};
  return QStringLiteral("quilm-site-archive-%1").arg(++made);
}

// The parameters the driver hands to libpq as they are.
QString connectOptions(const archive::ServerUrl& url) {
  QStringList options;
  bool timeoutGiven = false;
  for (const auto& [name, value] : url.options) {
    timeoutGiven = timeoutGiven || name == "connect_timeout";
    options << QString::fromStdString(name + "=" + value);
  }
  if (!timeoutGiven) options << QStringLiteral("connect_timeout=%1").arg(kDefaultConnectTimeout);
  options << QStringLiteral("application_name=Quilm");
  return options.join(QLatin1Char(';'));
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
    } else {
      db.setHostName(QString::fromStdString(url.host));
      if (url.port != 0) db.setPort(url.port);
      db.setUserName(QString::fromStdString(url.user));
      db.setPassword(QString::fromStdString(url.password));
      db.setDatabaseName(QString::fromStdString(url.database));
      db.setConnectOptions(connectOptions(url));
      if (!db.open()) {
        why = "cannot connect: " + said(db.lastError());
      } else {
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
