#include "model/archive/ServerUrl.h"

#include <charconv>

namespace quilm::archive {

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-escapes undone; false for a '%' not followed by two hexadecimal digits.
bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '%') {
      out += text[k];
      continue;
    }
    if (k + 2 >= text.size()) return false;
    const int high = hexDigit(text[k + 1]);
    const int low = hexDigit(text[k + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    k += 2;
  }
  return true;
}

bool readPort(std::string_view text, int& port) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, port);
  return ec == std::errc{} && at == end && port > 0 && port <= 65535;
}

ServerUrlRead failed(std::string why) {
  ServerUrlRead read;
  read.error = std::move(why);
  return read;
}

}  // namespace

bool isServerUrl(std::string_view text) {
  for (const std::string_view scheme : kSchemes) {
    if (text.starts_with(scheme)) return true;
  }
  return false;
}

ServerUrlRead readServerUrl(std::string_view text) {
  std::string_view rest;
  for (const std::string_view scheme : kSchemes) {
    if (text.starts_with(scheme)) rest = text.substr(scheme.size());
  }
  if (!isServerUrl(text)) {
    return failed("the address does not begin with postgresql://");
  }
  ServerUrlRead read;
  ServerUrl& url = read.url;

  std::string_view query;
  if (const std::size_t mark = rest.find('?'); mark != std::string_view::npos) {
    query = rest.substr(mark + 1);
    rest = rest.substr(0, mark);
  }
  std::string_view path;
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    path = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
  }
  // The user part ends at the last '@': a password may hold an escaped one only, but be
  // lenient with a plain one.
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
    std::string_view who = rest.substr(0, at);
    rest = rest.substr(at + 1);
    std::string_view password;
    bool hasPassword = false;
    if (const std::size_t colon = who.find(':'); colon != std::string_view::npos) {
      password = who.substr(colon + 1);
      who = who.substr(0, colon);
      hasPassword = true;
    }
    if (!unescape(who, url.user)) return failed("the user name has a bad %-escape");
    if (hasPassword && !unescape(password, url.password)) {
      return failed("the password has a bad %-escape");
    }
  }
  std::string_view hostText = rest;
  std::string_view portText;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return failed("the address opens '[' and never closes it");
    hostText = rest.substr(1, close - 1);
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (!after.starts_with(':')) return failed("text after the host in brackets");
      portText = after.substr(1);
    }
  } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    hostText = rest.substr(0, colon);
    portText = rest.substr(colon + 1);
  }
  if (!unescape(hostText, url.host)) return failed("the host has a bad %-escape");
  if (!portText.empty() && !readPort(portText, url.port)) {
    return failed("the port \"" + std::string(portText) + "\" is no number from 1 to 65535");
  }
  if (!unescape(path, url.database)) return failed("the database name has a bad %-escape");
  if (url.database.find('/') != std::string::npos) {
    return failed("the database name \"" + url.database + "\" holds a '/'");
  }

  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      return failed("the parameter \"" + std::string(pair) + "\" has no value");
    }
    std::string name;
    std::string value;
    if (!unescape(pair.substr(0, equals), name) || !unescape(pair.substr(equals + 1), value)) {
      return failed("the parameter \"" + std::string(pair) + "\" has a bad %-escape");
    }
    // The parameters that name a part of the address stand for it.
    if (name == "host") {
      url.host = value;
    } else if (name == "port") {
      if (!readPort(value, url.port)) {
        return failed("the port \"" + value + "\" is no number from 1 to 65535");
      }
    } else if (name == "user") {
      url.user = value;
    } else if (name == "password") {
      url.password = value;
    } else if (name == "dbname") {
      url.database = value;
    } else {
      url.options.emplace_back(name, value);
    }
  }
  read.ok = true;
  return read;
}

std::string shownUrl(const ServerUrl& url) {
  std::string shown = "postgresql://";
  if (!url.user.empty()) shown += url.user + "@";
  const bool socket = url.host.starts_with('/');
  if (!socket) shown += url.host;
  if (url.port != 0) shown += ":" + std::to_string(url.port);
  shown += "/" + url.database;
  if (socket) shown += "?host=" + url.host;
  return shown;
}

}  // namespace quilm::archive
