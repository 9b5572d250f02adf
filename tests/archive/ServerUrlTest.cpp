// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the site archive's address: every form libpq reads, and text that is none.
#include <gtest/gtest.h>

#include "qt/archive/ServerUrl.h"

namespace quilm::archive {
namespace {

// Each text is read once and its five parts are compared as strings; an empty string means the
// text sets no such part. Percent escapes are decoded in user, password and host. Query parameters
// fill or replace what the authority gave. Several hosts come back as comma-joined host and port
// lists, with an empty port kept in its place, as in "5432,".
TEST(ServerUrl, ReadsEveryFormOfTheAddress) {
  struct Case {
    const char* text;
    const char* user;
    const char* password;
    const char* host;
    const char* port;
    const char* database;
  };
  const Case cases[] = {
      {"postgresql://quilm@db.example/site", "quilm", "", "db.example", "", "site"},
      {"postgres://quilm:s3cret@db:6543/site", "quilm", "s3cret", "db", "6543", "site"},
      {"postgresql://ws@/site?host=/run/postgresql", "ws", "", "/run/postgresql", "", "site"},
      {"postgresql://ws@%2Ftmp%2Fpg:5433/site", "ws", "", "/tmp/pg", "5433", "site"},
      {"postgresql://[::1]:5432/site", "", "", "::1", "5432", "site"},
      {"postgresql://a%40b:p%3Aw@h/d", "a@b", "p:w", "h", "", "d"},
      {"postgresql:///site?host=/s&port=7&user=u&password=pw", "u", "pw", "/s", "7", "site"},
      {"postgresql://h", "", "", "h", "", ""},
      {"postgresql://h/d?dbname=other", "", "", "h", "", "other"},
      // libpq reads the rest of the path as the database's name.
      {"postgresql://h/d/e", "", "", "h", "", "d/e"},
      // Several hosts, tried in turn, each with its port.
      {"postgresql://u@h1:5432,h2:5433/db", "u", "", "h1,h2", "5432,5433", "db"},
      {"host=h1,/run/pg port=5432, user=u dbname='my db'", "u", "", "h1,/run/pg", "5432,", "my db"},
      // A service of pg_service.conf names all of it; libpq looks it up when it connects.
      {"service=quilm", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ServerUrlRead read = readServerUrl(c.text);
    // ASSERT ends the case when reading fails and streams the reason, so the parts are never
    // compared after a failed read.
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.url.user, c.user);
    EXPECT_EQ(read.url.password, c.password);
    EXPECT_EQ(read.url.host, c.host);
    EXPECT_EQ(read.url.port, c.port);
    EXPECT_EQ(read.url.database, c.database);
  }
}

// Parameters that are none of the five parts stay in options, and a service name is kept there as
// well.
TEST(ServerUrl, KeepsOtherParametersAndNeverShowsThePassword) {
  const ServerUrlRead read =
      readServerUrl("postgresql://u:secret@/site?host=/run/pg&sslmode=require&connect_timeout=3");
  ASSERT_TRUE(read.ok) << read.error;
  using Option = std::pair<std::string, std::string>;
  // In libpq's order of its parameters.
  EXPECT_EQ(read.url.options,
            (std::vector<Option>{{"connect_timeout", "3"}, {"sslmode", "require"}}));
  EXPECT_EQ(readServerUrl("service=quilm").url.options,
            (std::vector<Option>{{"service", "quilm"}}));
  struct Shown {
    const char* text;
    const char* shown;
  };
  // shownUrl rebuilds a URI from the parts. As the first pair shows, it drops the password and
  // also other options such as sslmode. A keyword string comes back as a URI, and an IPv6 host
  // gets its brackets back.
  for (const Shown c : {
           Shown{"postgresql://u:secret@/site?host=/run/pg&sslmode=require",
                 "postgresql://u@/site?host=/run/pg"},
           Shown{"postgresql://u:pw@h:5/d", "postgresql://u@h:5/d"},
           Shown{"postgresql://u:pw@h1:5432,h2:5433/db", "postgresql://u@h1:5432,h2:5433/db"},
           Shown{"postgresql://u:pw@h1,[::1]:7/db", "postgresql://u@h1,[::1]:7/db"},
           Shown{"service=lab password=pw", "postgresql://?service=lab"},
       }) {
    EXPECT_EQ(shownUrl(readServerUrl(c.text).url), c.shown) << c.text;
  }
}

TEST(ServerUrl, RefusesTextThatIsNoAddressWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The reasons are libpq's own words where it finds the fault.
  const Case cases[] = {
      {"mysql://h/d", "postgresql://"},
      {"/home/me/archive.sqlite", "postgresql://"},
      {"postgresql://h:99999/d", "port"},
      {"postgresql://h:five/d", "port"},
      {"postgresql://h/d?port=0", "port"},
      {"postgresql://h1:5432,h2:x/d", "port"},
      {"postgresql://[::1/d", "matching \"]\""},
      {"postgresql://h/d%2", "percent-encoded"},
      {"postgresql://u%zz@h/d", "percent-encoded"},
      {"postgresql://h/d?sslmode", "separator \"=\""},
      {"postgresql://h/d?colour=red", "colour"},
      {"host=h colour=red", "colour"},
      {"host='h", "quote"},
  };
  // Each refused text must give ok false and an error holding the case's fragment, for instance
  // "port" for a port above 65535, a word, a 0, or one bad port among several.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ServerUrlRead read = readServerUrl(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
  // libpq quotes the address in its messages: the password is taken out of them.
  for (const char* text : {"postgresql://u:Hush%zz@h/d", "postgresql://u:Hush@[::1/d",
                           "postgresql://u@h/d?password=Hush&x", "password=Hush colour=red"}) {
    const ServerUrlRead read = readServerUrl(text);
    EXPECT_FALSE(read.ok) << text;
    EXPECT_EQ(read.error.find("Hush"), std::string::npos) << read.error;
  }
  EXPECT_FALSE(isServerUrl("archive.sqlite"));
  EXPECT_FALSE(isServerUrl("/srv/a=b/archive.sqlite"));
  EXPECT_TRUE(isServerUrl("postgres://h/d"));
  EXPECT_TRUE(isServerUrl("service=quilm"));
}

}  // namespace
}  // namespace quilm::archive
