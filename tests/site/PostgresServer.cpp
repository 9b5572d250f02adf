// SPDX-License-Identifier: GPL-3.0-or-later
#include "PostgresServer.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVersionNumber>

namespace quilm::testing {

namespace {

// Owns the one shared server, built on first use as a function-local static; stopShared resets it,
// which runs the destructor and so stops the server.
std::unique_ptr<PostgresServer>& sharedServer() {
  static std::unique_ptr<PostgresServer> server;
  return server;
}

// The folder of Debian's PostgreSQL programs (the newest when several are installed), or
// the one QUILM_PG_BIN names.
QString findPostgresBin() {
  // A non-empty QUILM_PG_BIN is returned as it is, without checking that initdb exists there.
  if (const QString chosen = qEnvironmentVariable("QUILM_PG_BIN"); !chosen.isEmpty()) return chosen;
  QString best;
  QVersionNumber bestVersion;
  const QDir root(QStringLiteral("/usr/lib/postgresql"));
  for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString bin = root.filePath(version + QStringLiteral("/bin"));
    const QVersionNumber number = QVersionNumber::fromString(version);
    // Only folders holding initdb count. QVersionNumber compares numerically, so 16 beats 9. An
    // empty result means no such folder was found.
    if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && number > bestVersion) {
      best = bin;
      bestVersion = number;
    }
  }
  return best;
}

constexpr const char* kPassword = "quilm-test";

}  // namespace

// Startup is tried once per process; later calls return the same pointer, or null with the same
// failure text, and never retry.
PostgresServer* PostgresServer::shared(std::string& why) {
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::unique_ptr<PostgresServer> server(new PostgresServer);
    // On failure the partly made server is destroyed here; its destructor calls stop, which
    // returns at once when no postmaster.pid exists.
    if (server->initialise(failure)) sharedServer() = std::move(server);
  }
  why = failure;
  return sharedServer().get();
}

void PostgresServer::stopShared() {
  sharedServer().reset();
}

PostgresServer::~PostgresServer() {
  stop();
}

std::string PostgresServer::runProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  const QString path = bin_ + QLatin1Char('/') + program;
  // As root, each program goes through runuser as nobody, matching the ownership initialise gave
  // the folder.
  if (asNobody_) {
    p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                                   QStringLiteral("--"), path} +
                                           args);
  } else {
    p.start(path, args);
  }
  // A timeout after 60 s, a crash or a non-zero exit all count as failure. Channels are merged, so
  // the message carries the program's own output, or QProcess's error text when it printed
  // nothing.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    const std::string out = p.readAll().toStdString();
    return program.toStdString() +
           " failed: " + (out.empty() ? p.errorString().toStdString() : out);
  }
  return {};
}

bool PostgresServer::initialise(std::string& why) {
  bin_ = findPostgresBin();
  if (bin_.isEmpty()) {
    why =
        "the PostgreSQL server programs are not installed (Debian's postgresql; scripts/deps "
        "installs it)";
    return false;
  }
  if (!dir_.isValid()) {
    why = "no temporary folder for the server";
    return false;
  }
  // PostgreSQL refuses to run as root: the folder becomes the unprivileged user's.
  asNobody_ = ::geteuid() == 0;
  const QString pwfile = dir_.filePath(QStringLiteral("pw"));
  {
    QFile f(pwfile);
    if (!f.open(QIODevice::WriteOnly)) {
      why = "cannot write the password file";
      return false;
    }
    f.write(kPassword);
  }
  // The folder and the password file are handed to the ids the message calls the user nobody, so
  // initdb run as that user can create data inside and read the password.
  if (asNobody_) {
    const QByteArray path = dir_.path().toLocal8Bit();
    if (::chown(path.constData(), 65534, 65534) != 0 ||
        ::chown(pwfile.toLocal8Bit().constData(), 65534, 65534) != 0) {
      why = "cannot give the server's folder to the user nobody";
      return false;
    }
  }
  // Makes the superuser quilm with the password from the file and scram-sha-256 authentication, so
  // every client must send a password; --no-sync skips flushing to disk.
  why = runProgram(
      QStringLiteral("initdb"),
      {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-U"),
       QStringLiteral("quilm"), QStringLiteral("-A"), QStringLiteral("scram-sha-256"),
       QStringLiteral("--pwfile=") + pwfile, QStringLiteral("-E"), QStringLiteral("UTF8"),
       QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")});
  if (!why.empty()) return false;
  // When pg_ctl fails, the server's log is read into why so the cause reaches the skipped test's
  // message.
  if (!start()) {
    QFile log(dir_.filePath(QStringLiteral("log")));
    log.open(QIODevice::ReadOnly);
    why = "the server did not start: " + log.readAll().toStdString();
    return false;
  }
  return true;
}

bool PostgresServer::start() {
  // No TCP at all, the socket in the temporary folder, and no waiting for the disk.
  const QString options = QStringLiteral(
                              "-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
                              "-c synchronous_commit=off -c full_page_writes=off")
                              .arg(dir_.path());
  // -w makes pg_ctl wait until the server accepts connections, so callers may connect as soon as
  // this returns true.
  return runProgram(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                     QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                     QStringLiteral("-w"), QStringLiteral("-o"), options, QStringLiteral("start")})
      .empty();
}

bool PostgresServer::stop() {
  // No pid file means no running server, which counts as stopped; this lets the destructor run
  // after a failed initialise.
  if (!QFileInfo::exists(dir_.filePath(QStringLiteral("data/postmaster.pid")))) return true;
  // -m fast ends open sessions instead of waiting for them to close.
  return runProgram(
             QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-w"),
              QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")})
      .empty();
}

QString PostgresServer::url(const QString& database, const QString& user,
                            const QString& password) const {
  QString who = user;
  if (!password.isEmpty()) who += QLatin1Char(':') + password;
  return QStringLiteral("postgresql://%1@/%2?host=%3").arg(who, database, dir_.path());
}

std::string PostgresServer::run(const QString& database, const QString& sql, const QString& user,
                                const QString& password) {
  const QString name = QStringLiteral("quilm-test-run");
  std::string why;
  {
    // A named connection leaves Qt's default connection alone; a folder as host name makes the
    // PostgreSQL driver use the Unix socket there.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(dir_.path());
    db.setUserName(user);
    db.setPassword(password);
    db.setDatabaseName(database);
    if (!db.open()) {
      why = db.lastError().text().toStdString();
    } else {
      QSqlQuery q(db);
      if (!q.exec(sql)) why = q.lastError().text().toStdString();
    }
    // The inner scope destroys db and q before removeDatabase, which expects no copies of the
    // connection to remain in use.
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return why;
}

QString PostgresServer::newDatabase() {
  // Numbered from the server's counter (archive_1, archive_2, …), so each call gives a database no
  // test has used; the superuser connects to postgres to create it.
  const QString name = QStringLiteral("archive_%1").arg(++databases_);
  run(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE ") + name);
  return name;
}

}  // namespace quilm::testing
