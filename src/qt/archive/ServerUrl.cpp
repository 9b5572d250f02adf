// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/ServerUrl.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace quilm::archive {

namespace {

// The two URI prefixes libpq reads as a connection URI; a text beginning with either is a server
// address without further checks.
constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

bool hasScheme(std::string_view text) {
  return std::any_of(std::begin(kSchemes), std::end(kSchemes),
                     [text](std::string_view scheme) { return text.starts_with(scheme); });
}

ServerUrlRead failed(std::string why) {
  ServerUrlRead read;
  read.error = std::move(why);
  return read;
}

// Splits at every comma and keeps empty pieces: "a,,b" gives "a", "", "b", and an empty text gives
// one empty part. The result is therefore never empty, which shownUrl relies on when it takes
// ports.front().
std::vector<std::string_view> commaSeparated(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    parts.push_back(text.substr(at, comma == std::string_view::npos ? comma : comma - at));
    if (comma == std::string_view::npos) return parts;
    at = comma + 1;
  }
}

// libpq reads a port only when it connects; a port that is no number is refused here, so
// that a mistyped address is told at once.
bool readPorts(std::string_view ports) {
  const std::vector<std::string_view> each = commaSeparated(ports);
  // Each comma-separated port must be a whole decimal number from 1 to 65535, or empty.
  // "5432,,5433" passes; "5432x" fails because from_chars stops before the end; "0" and "70000"
  // fail the range. No port at all is one empty part, so it passes.
  return std::all_of(each.begin(), each.end(), [](std::string_view port) {
    if (port.empty()) return true;  // that host's default
    int number = 0;
    const char* end = port.data() + port.size();
    const auto [at, ec] = std::from_chars(port.data(), end, number);
    return ec == std::errc{} && at == end && number > 0 && number <= 65535;
  });
}

// The texts of `address` that are a password: libpq's messages quote the address, and
// they must not show it.
std::vector<std::string> secretsOf(std::string_view address) {
  std::vector<std::string> secrets;
  if (hasScheme(address)) {
    const std::string_view rest = address.substr(address.find("://") + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
      const std::string_view userInfo = authority.substr(0, at);
      if (const std::size_t colon = userInfo.find(':'); colon != std::string_view::npos) {
        secrets.emplace_back(userInfo.substr(colon + 1));
      }
    }
  }
  // Every "password=", whether in a URI query or a name=value string, yields the text up to the
  // next '&' or blank.
  for (std::size_t at = address.find("password="); at != std::string_view::npos;
       at = address.find("password=", at + 1)) {
    const std::string_view value = address.substr(at + 9);
    secrets.emplace_back(value.substr(0, value.find_first_of("& ")));
  }
  // An empty secret would match at every position, so it is dropped.
  std::erase_if(secrets, [](const std::string& s) { return s.empty(); });
  return secrets;
}

std::string withoutSecrets(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    // The search resumes three characters on, just past the "***" it inserted.
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + 3)) {
      text.replace(at, secret.size(), "***");
    }
  }
  return text;
}

// Deleters that release the parsed option array and libpq's message with libpq's own free
// functions, on every return path.
struct FreeOptions {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
struct FreeText {
  void operator()(char* text) const { PQfreemem(text); }
};

}  // namespace

bool isServerUrl(std::string_view text) {
  if (hasScheme(text)) return true;
  const std::string_view first = text.substr(0, text.find(' '));
  // A name=value string: the first word holds an '=' before any '/'. "host=/run/pg" counts ('=' at
  // 4, '/' at 5), but "/data/a=b" does not. find returns npos when there is no '/', and npos is
  // larger than any position.
  return first.find('=') != std::string_view::npos && first.find('/') > first.find('=');
}

ServerUrlRead readServerUrl(std::string_view text) {
  if (!isServerUrl(text)) {
    return failed(
        "an address begins with postgresql:// or postgres://, or is a list of name=value pairs "
        "such as service=quilm");
  }
  // The secrets are gathered from the raw text before parsing, because libpq's message may echo
  // the address back.
  const std::vector<std::string> secrets = secretsOf(text);
  const std::string address(text);
  char* message = nullptr;
  const std::unique_ptr<PQconninfoOption, FreeOptions> parsed(
      PQconninfoParse(address.c_str(), &message));
  const std::unique_ptr<char, FreeText> said(message);
  if (!parsed) {
    std::string why = said ? std::string(said.get()) : std::string("libpq cannot read it");
    while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
      why.pop_back();
    return failed(withoutSecrets(why, secrets));
  }
  ServerUrlRead read;
  // libpq lists every keyword it knows and ends the array with a null keyword; an option that was
  // not given has a null val.
  for (const PQconninfoOption* o = parsed.get(); o->keyword != nullptr; ++o) {
    if (o->val == nullptr) continue;  // not given: libpq's default applies
    const std::string_view name = o->keyword;
    std::string value = o->val;
    if (name == "user") {
      read.url.user = std::move(value);
    } else if (name == "password") {
      read.url.password = std::move(value);
    } else if (name == "host") {
      read.url.host = std::move(value);
    } else if (name == "port") {
      read.url.port = std::move(value);
    } else if (name == "dbname") {
      read.url.database = std::move(value);
    } else {
      // Keywords other than the five fields go to options in the array's order.
      read.url.options.emplace_back(name, std::move(value));
    }
  }
  if (!readPorts(read.url.port)) {
    // The message quotes the whole port list, such as "5432,x", not only the bad entry.
    return failed("port \"" + read.url.port + "\": a port is a number from 1 to 65535");
  }
  read.ok = true;
  return read;
}

std::string shownUrl(const ServerUrl& url) {
  const std::vector<std::string_view> hosts = commaSeparated(url.host);
  const std::vector<std::string_view> ports = commaSeparated(url.port);
  // Socket folders cannot stand in the host part: they go with their ports to the query.
  const bool sockets = std::any_of(hosts.begin(), hosts.end(),
                                   [](std::string_view h) { return h.starts_with('/'); });
  std::string text = "postgresql://";
  if (!url.user.empty()) text += url.user + "@";
  std::vector<std::pair<std::string, std::string>> query;
  if (sockets) {
    query.emplace_back("host", url.host);
    if (!url.port.empty()) query.emplace_back("port", url.port);
  } else if (!url.host.empty() || !url.port.empty()) {
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      if (i > 0) text += ',';
      const std::string_view host = hosts[i];
      text += host.find(':') != std::string_view::npos ? "[" + std::string(host) + "]"
                                                       : std::string(host);
      const std::string_view port = i < ports.size() ? ports[i] : ports.front();
      if (!port.empty()) text += ":" + std::string(port);
    }
  }
  // The password is never written. Of the options, only service is shown.
  if (!url.database.empty()) text += "/" + url.database;
  for (const auto& [name, value] : url.options) {
    if (name == "service") query.emplace_back(name, value);
  }
  for (std::size_t i = 0; i < query.size(); ++i) {
    text += (i == 0 ? "?" : "&") + query[i].first + "=" + query[i].second;
  }
  return text;
}

}  // namespace quilm::archive
