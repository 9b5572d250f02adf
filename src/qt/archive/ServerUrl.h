// The address of a site archive on a database server: a libpq connection URI,
//   postgresql://[user[:password]@][host][:port][/database][?name=value&…]
// ("postgres://" too), with percent-escapes, the host in brackets for an IPv6 address,
// and the Unix-socket form that names the socket's folder as the host
// (postgresql://user@/db?host=/run/postgresql, or %2Frun%2Fpostgresql in the host part).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilm::archive {

struct ServerUrl {
  std::string user;
  std::string password;
  std::string host;  // a name, an address, or a folder holding the server's socket
  int port = 0;      // 0: the server's default
  std::string database;
  // Other connection parameters (sslmode, connect_timeout, …) in the order given.
  std::vector<std::pair<std::string, std::string>> options;
};

struct ServerUrlRead {
  bool ok = false;
  ServerUrl url;
  std::string error;  // why the text is no such address, for the user
};

// True for text that names a server archive (it begins with one of the two schemes);
// anything else leaves the archive on this computer.
bool isServerUrl(std::string_view text);

ServerUrlRead readServerUrl(std::string_view text);

// The address as it may be shown: the password left out.
std::string shownUrl(const ServerUrl& url);

}  // namespace quilm::archive
