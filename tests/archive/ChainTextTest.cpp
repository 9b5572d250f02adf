// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a chain link hashes: the same rows give the same bytes, and no two different
// rows (or positions, or predecessors) give the same bytes.
#include "model/archive/ChainText.h"

#include <gtest/gtest.h>

#include <vector>

namespace quilm::archive {
namespace {

ChainField number(std::string_view name, std::optional<std::int64_t> value) {
  return {name, true, value, {}};
}
ChainField text(std::string_view name, std::string value) {
  return {name, false, std::nullopt, std::move(value)};
}

TEST(ChainText, EachColumnIsOneLineThatCannotRunIntoTheNext) {
  const std::vector<ChainField> row{number("at", -5), number("first_time", std::nullopt),
                                    text("sent", "C 1\n2"), text("user_name", "J\xc3\xb6rg")};
  EXPECT_EQ(chainText("ab12", "audit", 3, row),
            "ab12\naudit\nchain_seq 3\nat -5\nfirst_time null\nsent 5 C 1\n2\n"
            "user_name 5 J\xc3\xb6rg\n");

  struct Pair {
    const char* what;
    std::vector<ChainField> one, other;
  };
  const Pair pairs[] = {
      {"a null and a zero", {number("n", std::nullopt)}, {number("n", 0)}},
      {"text moved between columns",
       {text("a", "xy"), text("b", "")},
       {text("a", "x"), text("b", "y")}},
      {"text that looks like the next column",
       {text("a", "1\nb 0 ")},
       {text("a", "1"), text("b", "")}},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    EXPECT_NE(chainText("", "downloads", 1, p.one), chainText("", "downloads", 1, p.other));
  }
  // The same columns at another position, in another table or after another link.
  EXPECT_NE(chainText("", "audit", 1, row), chainText("", "audit", 2, row));
  EXPECT_NE(chainText("", "audit", 1, row), chainText("", "downloads", 1, row));
  EXPECT_NE(chainText("a", "audit", 1, row), chainText("b", "audit", 1, row));
}

}  // namespace
}  // namespace quilm::archive
