// SPDX-License-Identifier: GPL-3.0-or-later
// The reply parser on its own: lines in, typed replies out, no program around it.
#include "model/link/Reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/device/Catalogue.h"

namespace quilm {
namespace {

// A short text of each reply, so that a case reads as one line.
std::string describe(const std::vector<Reply>& replies) {
  std::string out;
  const auto value = [](const DataRecord& d, int k) {
    const auto at = static_cast<std::size_t>(k);
    return d.whole[at] ? std::to_string(d.values[at]) : "?" + std::to_string(d.values[at]);
  };
  for (const Reply& reply : replies) {
    if (!out.empty()) out += ' ';
    if (const auto* i = std::get_if<Identification>(&reply)) {
      out += "i[" + i->id + "|" + i->name + "]";
    } else if (const auto* m = std::get_if<Status>(&reply)) {
      out += "m[" + std::to_string(m->length) + "," + m->interval.value_or("-") + "," +
             std::string(1, m->unit == '\0' ? '-' : m->unit) + "," + std::to_string(m->high) + "," +
             std::to_string(m->low) + "]";
    } else if (const auto* d = std::get_if<DataRecord>(&reply)) {
      out += "d[";
      for (int k = 0; k < d->count; ++k)
        out += (k ? "," : "") + value(*d, k);
      out += "]";
    } else if (const auto* r = std::get_if<CalibrationReply>(&reply)) {
      out += "r[";
      if (r->temperature) {
        for (std::size_t k = 0; k < r->temperature->size(); ++k)
          out += (k ? "," : "") + std::to_string((*r->temperature)[k]);
      }
      if (r->humidity) out += r->humidity->first + "," + r->humidity->second;
      out += "]";
    } else if (const auto* t = std::get_if<SetupLock>(&reply)) {
      out += "t[" + std::to_string(t->locked) + "]";
    } else {
      out += ">";
    }
  }
  return out;
}

TEST(ReplyParser, LinesGiveTheirTypedReplies) {
  struct Case {
    std::string line;
    int index;
    std::string replies;
  };
  const std::vector<Case> cases{
      {"i AB KB12", 5, "i[AB|KB12]"},
      {"x i ZZ KB03", 5, "i[ZZ|KB03]"},  // a keyword after a foreign token
      {"m 100 60 C 12AB F0", 5, "m[100,60,C,4779,240]"},
      {"m 100", 5, "m[100,-,-,0,0]"},  // cut short: no interval
      {"d 235", 5, "d[235]"},
      {"d E3", 5, "d[100030]"},                 // a logger error code is a value
      {"d 235 240", 5, "d[235]"},               // one value per record: the rest is skipped
      {"d -55 +7 E12", 10, "d[-55,7,100120]"},  // three channels
      {"d 235 d 236", 5, "d[235] d[236]"},      // two records on one line
      {"r 1 2 3 4 -5", 12, "r[1,2,3,4,-5]"},    // temperature calibration
      {"r 12.5 -3.0", 18, "r[12.5,-3.0]"},      // humidity calibration: texts
      {"r 1 2 3 4 5", 5, "r[]"},                // no calibration: nothing read
      {"t 1", 5, "t[1]"},
      {"t", 5, "t[0]"},
      {">", 5, ">"},
      {"m 7 600 F 1 1 >", 5, "m[7,600,F,1,1] >"},
      {"OK", 5, ""},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(parseReply(c.line, c.index)), c.replies) << c.line;
  }
}

// A record whose values did not all arrive must not pass for a reading.
TEST(ReplyParser, MissingOrGarbledValuesAreMarkedNotWhole) {
  using namespace std::string_literals;
  struct Case {
    std::string line;
    int index;
    std::string replies;
    bool damaged;
  };
  const std::vector<Case> cases{
      {"d 238", 10, "d[238,?0,?0]", true},                // cut after the first value
      {"d 238\0 240 500"s, 10, "d[238,?0,?0]", true},     // a zero byte ends the line
      {"d 238  240", 10, "d[238,?0,240]", true},          // an empty token between two
      {"d 23x 240 500", 10, "d[?23,240,500]", true},      // not a number
      {"d - 240 500", 10, "d[?0,240,500]", true},         // a sign alone
      {"d E 240 Ex", 10, "d[100000,240,?100000]", true},  // "E" alone is error code 0
      {"d", 10, "d[?0,?0,?0]", true},  // (the link drops a one-character line unread)
      {"d ", 5, "d[?0]", true},
      {"d 238 240 500", 10, "d[238,240,500]", false},
  };
  for (const Case& c : cases) {
    const auto replies = parseReply(c.line, c.index);
    EXPECT_EQ(describe(replies), c.replies) << c.line;
    bool damaged = false;
    for (const Reply& r : replies) {
      if (const auto* d = std::get_if<DataRecord>(&r)) damaged = damaged || d->damaged();
    }
    EXPECT_EQ(damaged, c.damaged) << c.line;
  }
}

TEST(ReplyParser, ValueTokens) {
  struct Case {
    const char* token;  // nullptr: no token
    bool number;
  };
  for (const Case c : {Case{"235", true}, Case{"-55", true}, Case{"+7", true}, Case{"E3", true},
                       Case{"E", true}, Case{"0", true}, Case{"", false}, Case{nullptr, false},
                       Case{"-", false}, Case{"23x", false}, Case{"E3x", false}, Case{"e3", false},
                       Case{"1.5", false}, Case{"--1", false}}) {
    const auto token = c.token ? std::optional<std::string_view>(c.token) : std::nullopt;
    EXPECT_EQ(isValueToken(token), c.number) << (c.token ? c.token : "(none)");
  }
}

// An identification changes the model for what follows it on the same line, as taking
// the identification does before the rest is read.
TEST(ReplyParser, AnIdentificationSetsTheModelForTheRestOfTheLine) {
  ASSERT_EQ(LOGGER_DATANUM(5), 1);
  ASSERT_EQ(LOGGER_DATANUM(10), 3);
  const std::string name(modelOfIndex(10));
  EXPECT_EQ(describe(parseReply("i AB " + name + " d 1 2 3", 5)), "i[AB|" + name + "] d[1,2,3]");
  EXPECT_EQ(describe(parseReply("i AB " + name + "V3.1 d 1 2 3", 5)),
            "i[AB|" + name + "V3.1] d[1,2,3]");
}

}  // namespace
}  // namespace quilm
