// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's side of the protocol, without a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Simulator.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/sensor/Sensor.h"

namespace quilm::sim {
namespace {

using Lines = std::vector<std::string>;

// 2024-06-15 12:30:00, counter 771769800; its three-year block starts at 757382400.
const FixedClock kJune2024({2024, 6, 15, 12, 30, 0});

// Every logger in these tests reads the fixed clock, so start times and status words are the same
// on every run.
Options optionsFor(std::string model, int records = 10) {
  Options o;
  o.model = std::move(model);
  o.records = records;
  o.clock = &kJune2024;
  return o;
}

// Splits on single blanks, so two blanks in a row give an empty word; a trailing blank adds no
// empty word at the end.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t blank = line.find(' ', pos);
    const std::size_t end = blank == std::string::npos ? line.size() : blank;
    out.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// With records present, "D" itself answers nothing, and the record lines are pulled one at a time
// until nextRecordLine returns none.
Lines download(Logger& logger) {
  EXPECT_EQ(logger.command("D"), Lines{});
  Lines lines;
  while (auto line = logger.nextRecordLine())
    lines.push_back(*line);
  return lines;
}

// The reply is "i", the identifier, and then the model, with "V" and the version appended when a
// version is given.
TEST(SimLogger, IdentifiesAsTheModelWithOptionalVersion) {
  struct Case {
    const char* model;
    const char* version;
    const char* reply;
    int index;
  } const cases[] = {
      {"KB13", "", "i SIM001 KB13", 10},
      {"KB12", "2.1", "i SIM001 KB12V2.1", 9},
      {"KBX31", "2.4", "i SIM001 KBX31V2.4", 18},
      {"KB02", "", "i SIM001 KB02", 1},
  };
  for (const auto& c : cases) {
    Options o = optionsFor(c.model);
    o.version = c.version;
    Logger logger(o);
    EXPECT_EQ(logger.command("I"), Lines{c.reply}) << c.model;
    EXPECT_EQ(logger.state().index, c.index) << c.model;
    // The name fits one reply token, so the program reads it whole.
    EXPECT_LE(logger.state().name.size(), 10U);
  }
}

// The status line has six words: "m", the value count, the interval, the unit and two hex words;
// the count is records times the model's channels, so 40 records on KB13 give 120.
TEST(SimLogger, StatusCountsValuesNotRecords) {
  struct Case {
    const char* model;
    int records;
    int values;
  } const cases[] = {
      {"KB02", 100, 100}, {"KB04", 50, 100}, {"KB11", 50, 100}, {"KB13", 40, 120}, {"KB13", 0, 0}};
  for (const auto& c : cases) {
    Logger logger(optionsFor(c.model, c.records));
    const Lines reply = logger.command("M");
    ASSERT_EQ(reply.size(), 1U);
    const auto w = words(reply[0]);
    ASSERT_EQ(w.size(), 6U) << reply[0];
    EXPECT_EQ(w[0], "m");
    EXPECT_EQ(std::stoi(w[1]), c.values) << c.model;
    EXPECT_EQ(w[2], "60");
    EXPECT_EQ(w[3], "C");
  }
}

TEST(SimLogger, StartTimeTakesTheOldFirmwaresThreeYearForm) {
  // No records: the recording starts "now", which makes the expected words plain.
  struct Case {
    const char* version;
    const char* high;
    const char* low;
  } const cases[] = {
      {"", "2E00", "45C8"},     // 771769800 unchanged
      {"2.4", "2E00", "45C8"},  // newer firmware: unchanged
      {"2.2", "00DB", "88C8"},  // 771769800 - 757382400 = 14387400
  };
  for (const auto& c : cases) {
    Options o = optionsFor("KB13", 0);
    o.version = c.version;
    Logger logger(o);
    const auto w = words(logger.command("M").at(0));
    EXPECT_EQ(w.at(4), c.high) << "version " << c.version;
    EXPECT_EQ(w.at(5), c.low) << "version " << c.version;
  }
}

// The start lies records times interval before the clock, so the last record falls at "now".
TEST(SimLogger, RecordingEndsNow) {
  Options o = optionsFor("KB13", 60);
  o.interval = 600;
  Logger logger(o);
  EXPECT_EQ(logger.state().startLog, 771769800U - 60U * 600U);
}

// Each line is "d" followed by one value per channel, equal to rawRecord's columns; once the last
// record is sent, streaming() is false.
TEST(SimLogger, DownloadStreamsEveryRecordThenStops) {
  struct Case {
    const char* model;
    std::size_t valuesPerLine;
  } const cases[] = {{"KB05", 1}, {"KB04", 2}, {"KB11", 2}, {"KB13", 3}};
  for (const auto& c : cases) {
    Logger logger(optionsFor(c.model, 25));
    const Lines lines = download(logger);
    ASSERT_EQ(lines.size(), 25U) << c.model;
    EXPECT_FALSE(logger.streaming());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto w = words(lines[i]);
      ASSERT_EQ(w.size(), c.valuesPerLine + 1) << lines[i];
      EXPECT_EQ(w[0], "d");
      const auto raw = logger.rawRecord(static_cast<int>(i));
      for (std::size_t k = 0; k < c.valuesPerLine; ++k)
        EXPECT_EQ(std::stoi(w[k + 1]), raw[k]);
    }
  }
}

// The same seed yields identical records on a second download, and a different seed changes them.
TEST(SimLogger, RepeatedDownloadSendsTheSameRecords) {
  Logger logger(optionsFor("KB13", 20));
  const Lines first = download(logger);
  EXPECT_EQ(download(logger), first);
  // Another seed, other noise.
  Options o = optionsFor("KB13", 20);
  o.seed = 99;
  Logger other(o);
  EXPECT_NE(download(other), first);
}

// "Q" answers a prompt and ends the stream even though records remain.
TEST(SimLogger, StopEndsTheStreamAtOnce) {
  Logger logger(optionsFor("KB13", 100));
  logger.command("D");
  ASSERT_TRUE(logger.nextRecordLine());
  EXPECT_EQ(logger.command("Q"), Lines{">"});
  EXPECT_FALSE(logger.nextRecordLine());
}

TEST(SimLogger, EmptyLoggerAnswersTheDownloadWithAPrompt) {
  Logger logger(optionsFor("KB13", 0));
  EXPECT_EQ(logger.command("D"), Lines{">"});
  EXPECT_FALSE(logger.nextRecordLine());
}

// Bounds are in tenths; the Fahrenheit air range is the Celsius one converted (15.0 C is 59.0 F,
// and 27.0 C is 80.6 F).
TEST(SimLogger, ValuesAreRealisticPerChannelAndUnit) {
  struct Case {
    const char* model;
    char unit;
    int channel;  // column of the record
    int lowest;   // tenths
    int highest;
  } const cases[] = {
      {"KB05", 'C', 0, 150, 270},  // air, Celsius
      {"KB05", 'F', 0, 590, 810},  // the same air in Fahrenheit
      {"KB03", 'F', 0, 150, 270},  // this model always records Celsius
      {"KB13", 'C', 1, -20, 140},  // external probe
      {"KB13", 'C', 2, 400, 700},  // humidity
      {"KB04", 'F', 1, 400, 700},  // humidity is never converted
  };
  for (const auto& c : cases) {
    Options o = optionsFor(c.model, 300);
    o.interval = 600;  // two days of curve
    o.unit = c.unit;
    Logger logger(o);
    for (int i = 0; i < 300; ++i) {
      const int v = logger.rawRecord(i)[static_cast<std::size_t>(c.channel)];
      ASSERT_GE(v, c.lowest) << c.model << " " << c.unit << " record " << i;
      ASSERT_LE(v, c.highest) << c.model << " " << c.unit << " record " << i;
    }
  }
}

// Each count turned back into ohms and a temperature must lie between 15 and 27 C.
TEST(SimLogger, ThermistorModelSendsConverterCounts) {
  Logger logger(optionsFor("KB02", 200));
  for (int i = 0; i < 200; ++i) {
    const int count = logger.rawRecord(i)[0];
    // Inside the divider's plausible range, and back to a room temperature.
    ASSERT_GT(count, 74);
    ASSERT_LT(count, 5110);
    const float celsius = res2Temp(countToOhms(count), 'C');
    EXPECT_GT(celsius, 15.0F) << count;
    EXPECT_LT(celsius, 27.0F) << count;
  }
}

// errorRecords holds zero-based indices; every value in those lines is "E" followed by the code,
// and rawRecord holds 100070 in their place.
TEST(SimLogger, ErrorRecordsCarryErrorTokens) {
  Options o = optionsFor("KB13", 5);
  o.faults.errorRecords = {1, 3};
  o.faults.errorCode = 7;
  Logger logger(o);
  const Lines lines = download(logger);
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[1], "d E7 E7 E7");
  EXPECT_EQ(lines[3], "d E7 E7 E7");
  EXPECT_NE(lines[2], "d E7 E7 E7");
  EXPECT_EQ(logger.rawRecord(1)[0], 100070);
}

// "J" sets the identifier and sleep, "S" sets interval, unit and sample points, "C" sets the clock
// and "A" sets three alarm pairs; "r" lines end with a prompt.
TEST(SimLogger, WrittenSettingsReadBack) {
  Logger logger(optionsFor("KB13", 10));
  EXPECT_EQ(logger.command("J ABC 1"), Lines{">"});
  EXPECT_EQ(logger.command("I"), Lines{"i ABC KB13"});
  EXPECT_EQ(logger.state().sleep, 1);

  EXPECT_EQ(logger.command("S 600 F 20 3"), Lines{">"});
  const auto status = words(logger.command("M").at(0));
  EXPECT_EQ(status.at(2), "600");
  EXPECT_EQ(status.at(3), "F");
  EXPECT_EQ(logger.state().samplePoints, 3);

  // A start time instead of a start-mode code becomes the recording's start.
  EXPECT_EQ(logger.command("S 60 C 14387400 5"), Lines{">"});
  const auto later = words(logger.command("M").at(0));
  EXPECT_EQ(later.at(4), "00DB");
  EXPECT_EQ(later.at(5), "88C8");

  EXPECT_EQ(logger.command("C 14387400"), Lines{">"});
  EXPECT_EQ(logger.state().clockLog, 14387400U);
  EXPECT_EQ(logger.command("A 300 -100 405 0 900 100"), Lines{">"});
  EXPECT_EQ(logger.state().alarm, (std::vector<std::int32_t>{300, -100, 405, 0, 900, 100}));

  Logger calibrated(optionsFor("KBX21"));
  EXPECT_EQ(calibrated.command("R 701 1000 1350 1800 2550"), Lines{">"});
  EXPECT_EQ(calibrated.command("r"), (Lines{"r 701 1000 1350 1800 2550", ">"}));
  Logger humidity(optionsFor("KBX31"));
  EXPECT_EQ(humidity.command("R -1.5 2.0"), Lines{">"});
  EXPECT_EQ(humidity.command("r"), (Lines{"r -1.5 2.0", ">"}));
}

// Defaults survive a refused or ignored write, a short write, a non-numeric field and an over-long
// value alike.
TEST(SimLogger, CalibrationReadShowsOnlyWritesItTook) {
  struct Case {
    const char* model;
    const char* fault;  // "refuse", "ignore" or ""
    const char* write;
    const char* read;  // the calibration line after the write
  } const cases[] = {
      {"KBX19", "", "R 800 1100 1450 1900 2650", "r 800 1100 1450 1900 2650"},
      {"KBX21", "", "R -3 0 -1 7 2147483647", "r -3 0 -1 7 2147483647"},
      {"KBX31", "", "R -2.25 14.", "r -2.25 14."},
      {"KBX19", "refuse", "R 800 1100 1450 1900 2650", "r 701 1000 1350 1800 2550"},
      {"KBX19", "ignore", "R 800 1100 1450 1900 2650", "r 701 1000 1350 1800 2550"},
      {"KBX31", "refuse", "R -2.25 14.", "r -1.0 5.0"},
      {"KBX19", "", "R 800 1100 1450 1900", "r 701 1000 1350 1800 2550"},
      {"KBX19", "", "R 800 1100 x 1900 2650", "r 701 1000 1350 1800 2550"},
      {"KBX31", "", "R -1.0 123456789012", "r -1.0 5.0"},  // longer than the logger keeps
  };
  for (const auto& c : cases) {
    Options o = optionsFor(c.model);
    (std::string(c.fault) == "ignore" ? o.faults.ignore : o.faults.refuse) =
        *c.fault != '\0' ? "R" : "";
    Logger logger(o);
    logger.command(c.write);
    EXPECT_EQ(logger.command("r"), (Lines{c.read, ">"}))
        << c.model << " " << c.fault << ": " << c.write;
  }
}

TEST(SimLogger, RecordingStartedAfterAClockWriteRunsOnThatClock) {
  Logger logger(optionsFor("KB13", 10));
  ASSERT_EQ(logger.command("C 100000000"), Lines{">"});
  ASSERT_EQ(logger.command("S 60 C 20 3"), Lines{">"});
  const auto status = words(logger.command("M").at(0));
  // Joins the high and low hex words and parses them in base 16.
  const long start = std::stol(status.at(4) + status.at(5), nullptr, 16);
  // Ten records of a minute end at the clock just written (give or take the test's run).
  EXPECT_GE(start, 100000000L - 600L);
  EXPECT_LE(start, 100000000L - 600L + 5L);
}

TEST(SimLogger, IdentifierMayBeEmptyOrCarryBlanks) {
  Logger logger(optionsFor("KB13"));
  // The identifier is stored as given; the two blanks in "J  1" yield an empty identifier.
  EXPECT_EQ(logger.command("J -------- 0"), Lines{">"});
  EXPECT_EQ(logger.state().id, "--------");
  EXPECT_EQ(logger.command("J  1"), Lines{">"});
  EXPECT_EQ(logger.state().id, "");
}

// Each malformed line gets no reply and leaves status, alarms and clock exactly as before.
TEST(SimLogger, MalformedCommandsGetNoAnswerAndChangeNothing) {
  struct Case {
    const char* model;
    const char* line;
  } const cases[] = {
      {"KB13", "A 300 -100"},      // three channels need three pairs
      {"KB05", "A 300 -100 1 2"},  // one channel, one pair
      {"KB04", "A 1 2 3 4"},       // this model takes one pair, chosen by the unit
      {"KB13", "A 300 x 1 2 3 4"},
      {"KB13", "S 0 C 20 3"},      // interval below one second
      {"KB13", "S 43201 C 20 3"},  // above twelve hours
      {"KB13", "S 600 X 20 3"},    // no such unit
      {"KB13", "S 600 C 20"},      // a field missing
      {"KB13", "C abc"},
      {"KB13", "C"},
      {"KB13", "J ABC"},     // sleep value missing
      {"KB13", "R 1 2 3"},   // no calibration on this model
      {"KBX19", "R 1 2 3"},  // five values needed
      {"KBX31", "R 1.0"},
      {"KB13", "I 5"},
      {"KB13", "Z"},
  };
  for (const auto& c : cases) {
    Logger logger(optionsFor(c.model));
    const std::string before = logger.command("M").at(0);
    EXPECT_EQ(logger.command(c.line), Lines{}) << c.model << ": " << c.line;
    EXPECT_EQ(logger.command("M").at(0), before) << c.line;
    EXPECT_TRUE(logger.state().alarm.empty()) << c.line;
    EXPECT_EQ(logger.state().clockLog, 0U) << c.line;
  }
}

TEST(SimLogger, LockAndCalibrationRepliesAreFollowedByAPrompt) {
  // 't' and 'r' lines do not end an exchange by themselves.
  Logger logger(optionsFor("KB13"));
  // A lock reply is followed by a prompt, and "r" on a model with no calibration gives the prompt
  // only.
  EXPECT_EQ(logger.command("t"), (Lines{"t 0", ">"}));
  EXPECT_EQ(logger.command("r"), Lines{">"});  // nothing to calibrate on this model
}

// A silent logger answers nothing but still counts each command; answerOnly answers only the
// listed letters; writeLocked makes "t" report 1 and drops "J"; stopAfter cuts a download to two
// lines.
TEST(SimLogger, FaultsShapeTheReplies) {
  {
    Options o = optionsFor("KB13");
    o.faults.silent = true;
    Logger logger(o);
    for (const char* line : {"I", "M", "t", "D", "Q", "J A 1"})
      EXPECT_EQ(logger.command(line), Lines{}) << line;
    EXPECT_EQ(logger.commandCount('I'), 1);
  }
  {
    Options o = optionsFor("KB13");
    o.faults.answerOnly = "I";
    Logger logger(o);
    EXPECT_EQ(logger.command("I").size(), 1U);
    EXPECT_EQ(logger.command("M"), Lines{});
  }
  {
    Options o = optionsFor("KB13");
    o.faults.writeLocked = true;
    Logger logger(o);
    EXPECT_EQ(logger.command("t"), (Lines{"t 1", ">"}));
    EXPECT_EQ(logger.command("J ABC 1"), Lines{});
    EXPECT_EQ(logger.state().id, "SIM001");
  }
  {
    Options o = optionsFor("KB13", 5);
    o.faults.stopAfter = 2;
    Logger logger(o);
    EXPECT_EQ(download(logger).size(), 2U);
  }
}

// A refused command answers "?", an ignored one answers nothing; either way it is counted once, no
// state changes, and unnamed commands still work.
TEST(SimLogger, RefusedAndIgnoredCommandsChangeNothing) {
  struct Case {
    const char* refuse;
    const char* ignore;
    const char* line;
    Lines reply;
  } const cases[] = {
      {"SA", "", "S 600 F 20 3", {"?"}}, {"SA", "", "A 1 2 3 4 5 6", {"?"}},
      {"C", "", "C 14387400", {"?"}},    {"", "J", "J ABC 1", {}},
      {"", "SJ", "S 600 F 20 3", {}},
  };
  for (const auto& c : cases) {
    Options o = optionsFor("KB13", 10);
    o.faults.refuse = c.refuse;
    o.faults.ignore = c.ignore;
    Logger logger(o);
    const std::string status = logger.command("M").at(0);
    EXPECT_EQ(logger.command(c.line), c.reply) << c.line;
    EXPECT_EQ(logger.commandCount(c.line[0]), 1) << c.line;
    EXPECT_EQ(logger.command("M").at(0), status) << c.line;
    EXPECT_EQ(logger.command("I"), Lines{"i SIM001 KB13"}) << c.line;
    EXPECT_TRUE(logger.state().alarm.empty()) << c.line;
    EXPECT_EQ(logger.state().clockLog, 0U) << c.line;
    // Commands not named are taken as usual.
    EXPECT_EQ(logger.command("Q"), Lines{">"}) << c.line;
  }
}

// With garbageEvery 1, the reply is two '#' noise lines without '\r' and then the real line; the
// long line exceeds 1024 bytes, and long tokens stretch word 1 of identity and data lines past ten
// characters.
TEST(SimLogger, NoiseFaultsNeverEndAnExchangeByThemselves) {
  Options o = optionsFor("KB13", 3);
  o.faults.garbageEvery = 1;
  o.faults.longLines = true;
  o.faults.longTokens = true;
  Logger logger(o);
  const Lines reply = logger.command("I");
  ASSERT_EQ(reply.size(), 3U);
  for (std::size_t k = 0; k + 1 < reply.size(); ++k) {
    EXPECT_EQ(reply[k].front(), '#');
    EXPECT_EQ(reply[k].find('\r'), std::string::npos);
  }
  EXPECT_GT(reply[1].size(), 1024U);
  // A reader that cuts the long line after 1024 bytes gets no lower-case piece either.
  EXPECT_FALSE(std::islower(static_cast<unsigned char>(reply[1][1024])));
  EXPECT_GT(words(reply[2]).at(1).size(), 10U);

  const Lines data = download(logger);
  ASSERT_EQ(data.size(), 3U);
  EXPECT_GT(words(data[0]).at(1).size(), 10U);
}

// Options follow getopt_long rules: "=" values and unique prefixes such as "--interv" are
// accepted, while an ambiguous "--re", stray words and a value on a flag are rejected, each with
// an error text.
TEST(SimArguments, ParsesOptionsAndRejectsBadOnes) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } const cases[] = {
      {{"--model", "KB13", "--version", "2.1", "--id", "ABC", "--records", "50"}, true},
      {{"--fast", "--link", "/tmp/x", "--silent", "--locked", "--garbage", "3"}, true},
      {{"--stop-after", "5", "--hang-up-after", "3", "--come-back", "500"}, true},
      {{"--errors", "1,4,9", "--error-code", "12", "--long-tokens", "--long-lines"}, true},
      {{"--ignore", "SA", "--refuse", "CJ"}, true},
      {{"--refuse"}, false},
      {{"--ignore", ""}, false},
      {{"--model", "KB99"}, false},
      {{"--model"}, false},
      {{"--version", "2.21"}, false},
      {{"--version", "x.y"}, false},
      {{"--id", "ELEVENCHARS"}, false},
      {{"--records", "-1"}, false},
      {{"--records", "12abc"}, false},
      {{"--baud", "0"}, false},
      {{"--unit", "K"}, false},
      {{"--errors", "1,,2"}, false},
      {{"--frobnicate"}, false},
      // Read as getopt_long reads options: "=" values, unique abbreviations, no stray words.
      {{"--records=5", "--interv", "30", "-h"}, true},
      {{"--recrods", "5"}, false},
      {{"--re", "5"}, false},  // --records or --refuse
      {{"stray"}, false},
      {{"--fast=1"}, false},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    bool help = false;
    EXPECT_EQ(parseArguments(c.args, o, error, help), c.ok) << c.args.front() << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  Options o;
  std::string error;
  bool help = false;
  const std::vector<std::string> args{"--model", "KBX31",    "--version", "2.1",
                                      "--fast",  "--errors", "2,5"};
  ASSERT_TRUE(parseArguments(args, o, error, help));
  EXPECT_EQ(o.model, "KBX31");
  EXPECT_EQ(o.version, "2.1");
  EXPECT_EQ(o.baud, 0);
  EXPECT_EQ(o.faults.errorRecords, (std::vector<int>{2, 5}));
}

}  // namespace
}  // namespace quilm::sim
