// SPDX-License-Identifier: GPL-3.0-or-later
// The address of a site archive on a database server, read by libpq's own parser
// (PQconninfoParse), so that it means here exactly what it means to psql: a connection URI
//   postgresql://[user[:password]@][host][:port][,host[:port]…][/database][?name=value&…]
// ("postgres://" too) with its percent-escapes, the IPv6 host in brackets and the socket
// folder as host (postgresql://user@/db?host=/run/postgresql), or a string of name=value
// pairs (host=db1,db2 dbname=quilm, service=quilm).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilm::archive {

struct ServerUrl {
  std::string user;
  std::string password;
  // Names, addresses or socket folders, several separated by commas; empty: libpq's default.
  std::string host;
  std::string port;  // as many as the hosts, or one for all; empty: the server's default
  std::string database;
  // Every other parameter given (service, sslmode, connect_timeout, …), in libpq's order.
  std::vector<std::pair<std::string, std::string>> options;
};

struct ServerUrlRead {
  bool ok = false;
  ServerUrl url;
  std::string error;  // why the text is no such address, for the user; never the password
};

// True for text that names a server archive: it begins with one of the two schemes, or its
// first word is a name=value pair; anything else leaves the archive on this computer.
bool isServerUrl(std::string_view text);

ServerUrlRead readServerUrl(std::string_view text);

// The address as it may be shown: the password left out.
std::string shownUrl(const ServerUrl& url);

}  // namespace quilm::archive
