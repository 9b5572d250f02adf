// Reading the site archive's address: every form a libpq URI takes, and text that is none.
#include <gtest/gtest.h>

#include "model/archive/ServerUrl.h"

namespace quilm::archive {
namespace {

TEST(ServerUrl, ReadsEveryFormOfTheAddress) {
  struct Case {
    const char* text;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* database;
  };
  const Case cases[] = {
      {"postgresql://quilm@db.example/site", "quilm", "", "db.example", 0, "site"},
      {"postgres://quilm:s3cret@db:6543/site", "quilm", "s3cret", "db", 6543, "site"},
      {"postgresql://ws@/site?host=/run/postgresql", "ws", "", "/run/postgresql", 0, "site"},
      {"postgresql://ws@%2Ftmp%2Fpg:5433/site", "ws", "", "/tmp/pg", 5433, "site"},
      {"postgresql://[::1]:5432/site", "", "", "::1", 5432, "site"},
      {"postgresql://a%40b:p%3Aw@h/d", "a@b", "p:w", "h", 0, "d"},
      {"postgresql:///site?host=/s&port=7&user=u&password=pw", "u", "pw", "/s", 7, "site"},
      {"postgresql://h", "", "", "h", 0, ""},
      {"postgresql://h/d?dbname=other", "", "", "h", 0, "other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ServerUrlRead read = readServerUrl(c.text);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.url.user, c.user);
    EXPECT_EQ(read.url.password, c.password);
    EXPECT_EQ(read.url.host, c.host);
    EXPECT_EQ(read.url.port, c.port);
    EXPECT_EQ(read.url.database, c.database);
  }
}

TEST(ServerUrl, KeepsOtherParametersAndNeverShowsThePassword) {
  const ServerUrlRead read =
      readServerUrl("postgresql://u:secret@/site?host=/run/pg&sslmode=require&connect_timeout=3");
  ASSERT_TRUE(read.ok) << read.error;
  using Option = std::pair<std::string, std::string>;
  EXPECT_EQ(read.url.options,
            (std::vector<Option>{{"sslmode", "require"}, {"connect_timeout", "3"}}));
  EXPECT_EQ(shownUrl(read.url), "postgresql://u@/site?host=/run/pg");
  EXPECT_EQ(shownUrl(readServerUrl("postgresql://u:pw@h:5/d").url), "postgresql://u@h:5/d");
}

TEST(ServerUrl, RefusesTextThatIsNoAddressWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"mysql://h/d", "postgresql://"},    {"/home/me/archive.sqlite", "postgresql://"},
      {"postgresql://h:99999/d", "port"},  {"postgresql://h:five/d", "port"},
      {"postgresql://h/d?port=0", "port"}, {"postgresql://[::1/d", "never closes"},
      {"postgresql://h/d%2", "%-escape"},  {"postgresql://u%zz@h/d", "%-escape"},
      {"postgresql://h/d/e", "'/'"},       {"postgresql://h/d?sslmode", "no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ServerUrlRead read = readServerUrl(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
  EXPECT_FALSE(isServerUrl("archive.sqlite"));
  EXPECT_TRUE(isServerUrl("postgres://h/d"));
}

}  // namespace
}  // namespace quilm::archive
