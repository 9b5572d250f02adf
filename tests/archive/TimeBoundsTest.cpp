// SPDX-License-Identifier: GPL-3.0-or-later
// Times typed to bound an archive span.
#include "model/archive/TimeBounds.h"

#include <gtest/gtest.h>

#include "model/clock/Clock.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::archive {
namespace {

// A date alone becomes its first second as a Start and its last second as an End. A time without
// seconds gets :00 or :59 the same way, and given seconds stand for both. Refused are days the
// calendar lacks, the years 1999 and 2200, hour 24, an hour without minutes, a one-digit month,
// trailing text and an empty string.
TEST(TimeBounds, TextBecomesTheCounterOfItsFirstOrLastSecond) {
  struct Case {
    const char* text;
    Bound bound;
    const char* expected;  // as the spreadsheet writes the counter; nullptr: refused
  };
  const Case cases[] = {
      {"2026-03-31", Bound::Start, "2026-03-31T00:00:00"},
      {"2026-03-31", Bound::End, "2026-03-31T23:59:59"},
      {"2026-03-31 12:30", Bound::Start, "2026-03-31T12:30:00"},
      {"2026-03-31T12:30", Bound::End, "2026-03-31T12:30:59"},
      {"2026-03-31 12:30:15", Bound::End, "2026-03-31T12:30:15"},
      {"2000-01-01", Bound::Start, "2000-01-01T00:00:00"},
      {"2024-02-29", Bound::Start, "2024-02-29T00:00:00"},
      {"2023-02-29", Bound::Start, nullptr},
      {"1999-12-31", Bound::Start, nullptr},
      {"2026-13-01", Bound::Start, nullptr},
      {"2026-03-31 24:00", Bound::Start, nullptr},
      {"2026-03-31 12", Bound::Start, nullptr},
      {"2026-3-31", Bound::Start, nullptr},
      {"2026-03-31x", Bound::Start, nullptr},
      {"", Bound::Start, nullptr},
      {"2200-01-01", Bound::Start, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto counter = counterOfTimeText(c.text, c.bound);
    if (c.expected == nullptr) {
      EXPECT_FALSE(counter.has_value());
    } else {
      ASSERT_TRUE(counter.has_value());
      // The counter is compared as spreadsheet::isoDateTime writes it, which keeps each
      // expectation readable as a date and time.
      EXPECT_EQ(spreadsheet::isoDateTime(*counter), c.expected);
    }
  }
}

}  // namespace
}  // namespace quilm::archive
