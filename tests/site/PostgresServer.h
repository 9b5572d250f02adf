// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL server of the tests' own: made with initdb in a temporary folder, listening
// on a Unix socket there and on no TCP port, run as an unprivileged user when the tests
// run as root. One server serves the whole test program; each test takes a database of
// its own.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace quilm::testing {

class PostgresServer {
 public:
  // The server of this test program, started on first use; null with `why` when the
  // PostgreSQL programs are not installed or the server cannot start.
  static PostgresServer* shared(std::string& why);
  // Stops the shared server (at the end of the test program).
  static void stopShared();

  ~PostgresServer();

  // A new, empty database, and the address of it for the archive's owner.
  QString newDatabase();
  QString url(const QString& database, const QString& user = QStringLiteral("quilm"),
              const QString& password = QStringLiteral("quilm-test")) const;
  QString socketDir() const { return dir_.path(); }

  // Runs SQL in `database` as the server's superuser, or as `user` with `password`;
  // returns "" or the server's words.
  std::string run(const QString& database, const QString& sql,
                  const QString& user = QStringLiteral("quilm"),
                  const QString& password = QStringLiteral("quilm-test"));

  // Takes the server away and brings it back, its data kept.
  bool stop();
  bool start();

 private:
  PostgresServer() = default;
  bool initialise(std::string& why);
  // Runs a PostgreSQL program as the server's user; "" or its output when it failed.
  std::string runProgram(const QString& program, const QStringList& args);

  QTemporaryDir dir_;
  QString bin_;
  bool asNobody_ = false;
  int databases_ = 0;
};

}  // namespace quilm::testing
