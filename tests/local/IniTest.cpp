// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "model/files/SpreadsheetFormat.h"
#include "model/local/Ini.h"

namespace quilm {
namespace {

using namespace std::string_literals;

// what labels the case in failure output. An expected value of nullopt means getRaw must find no
// item.
struct ReadCase {
  const char* what;
  const char* text;
  const char* section;
  const char* name;
  std::optional<std::string> expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsWhatTheDialectKeeps) {
  const ReadCase& c = GetParam();
  IniDocument doc;
  doc.parse(c.text);
  EXPECT_EQ(doc.getRaw(c.section, c.name), c.expected) << c.what;
}

// The cases pin down the dialect. Section and item names match without regard to case, and blanks
// around names and values are trimmed. ';' starts a comment only as the first non-blank character.
// A header counts only when nothing but blanks follows its last ']'. An empty value is the same as
// no item. Repeated sections merge, and the last value wins. A lone CR ends no line.
INSTANTIATE_TEST_SUITE_P(
    Dialect, IniRead,
    ::testing::Values(
        ReadCase{"plain item", "[S]\na = 1\n", "S", "a", "1"},
        ReadCase{"blanks around name and value", "[S]\n\t  a   =   x y  \t\n", "S", "a", "x y"},
        ReadCase{"comment line", "[S]\n;a = 1\n", "S", "a", std::nullopt},
        ReadCase{"indented comment line", "[S]\n   ; a = 1\n", "S", "a", std::nullopt},
        ReadCase{"';' later in a line is text", "[S]\na = 1 ; note\n", "S", "a", "1 ; note"},
        ReadCase{"text after ']' is no header", "[S]\n[T] x\nb = 2\n", "S", "b", "2"},
        ReadCase{"...and starts no section", "[S]\n[T] x\nb = 2\n", "T", "b", std::nullopt},
        ReadCase{"blanks after ']' still a header", "[S]\n[T]  \t\nb = 2\n", "T", "b", "2"},
        ReadCase{"blanks inside the brackets", "[  T  ]\nb = 2\n", "T", "b", "2"},
        ReadCase{"name up to the last ']'", "[a]b]\nc = 3\n", "a]b", "c", "3"},
        ReadCase{"header without ']'", "[S]\n[T\nb = 2\n", "S", "b", "2"},
        ReadCase{"line without '='", "[S]\na 1\n", "S", "a 1", std::nullopt},
        ReadCase{"empty value is missing", "[S]\na =   \n", "S", "a", std::nullopt},
        ReadCase{"name before the first '='", "[S]\na = b = c\n", "S", "a", "b = c"},
        ReadCase{"section name in other case", "[General]\na = 1\n", "GENERAL", "a", "1"},
        ReadCase{"item name in other case", "[S]\nDate Format = x\n", "S", "date FORMAT", "x"},
        ReadCase{"quotes kept", "[S]\na = \"Say \"hi\"\"\n", "S", "a", "\"Say \"hi\"\""},
        ReadCase{"backslashes kept", "[S]\np = C:\\data\\n\\\n", "S", "p", "C:\\data\\n\\"},
        ReadCase{"item before any header", "a = 1\n[S]\n", "S", "a", std::nullopt},
        ReadCase{"byte-order mark before the header", "\xEF\xBB\xBF[S]\na = 1\n", "S", "a", "1"},
        ReadCase{"CR LF line ends", "[S]\r\na = 1\r\nb = 2\r\n", "S", "b", "2"},
        ReadCase{"no line end at the end", "[S]\na = 1", "S", "a", "1"},
        ReadCase{"UTF-8 value", "[S]\na = Größe °C\n", "S", "a", "Größe °C"},
        ReadCase{"repeated item: the last counts", "[S]\na = 1\nA = 2\n", "S", "a", "2"},
        ReadCase{"repeated section merges", "[S]\na = 1\n[T]\n[s]\nb = 2\n", "S", "a", "1"},
        ReadCase{"...where the last value counts", "[S]\na = 1\n[T]\n[s]\nA = 3\n", "S", "a", "3"},
        // An old editor may leave a lone CR between two headers: one line, one odd name.
        ReadCase{"lone CR keeps one header", "[General]\r[TableProcess]\nx = 1\ny = 2\n",
                 "General]\r[TableProcess", "y", "2"},
        ReadCase{"...and neither name is a section", "[General]\r[TableProcess]\nx = 1\n",
                 "TableProcess", "x", std::nullopt}));

// Empty counts as a section even with no items. "not an item" has no '=', and "c =" has an empty
// value, so Full holds 2 items. In the second document the item comes before any header, the
// header is commented out and the last header has text after ']', so no section is made.
TEST(IniDocument, CountsSectionsAndItems) {
  IniDocument doc;
  doc.parse("; only a comment\n[Empty]\n[Full]\na = 1\nb = 2\nnot an item\nc =\n");
  EXPECT_EQ(doc.sectionCount(), 2);
  EXPECT_TRUE(doc.hasSection("empty"));
  EXPECT_EQ(doc.itemCount("Empty"), 0);
  EXPECT_EQ(doc.itemCount("FULL"), 2);
  EXPECT_EQ(doc.itemCount("Absent"), 0);
  EXPECT_FALSE(doc.hasSection("Absent"));

  IniDocument none;
  none.parse("a = 1\n; [S]\n[S] junk\n");
  EXPECT_EQ(none.sectionCount(), 0);
}

// The CR stays inside the name, so both headers form one section that holds x and y.
TEST(IniDocument, ALoneCarriageReturnInAHeaderKeepsItsItemsTogether) {
  IniDocument doc;
  doc.parse("[General]\r[TableProcess]\nx = 1\ny = 2\n");
  ASSERT_EQ(doc.sectionCount(), 1);
  EXPECT_EQ(doc.sections()[0].name, "General]\r[TableProcess");
  EXPECT_EQ(doc.itemCount("General]\r[TableProcess"), 2);
}

// What is read, written and read again is what was read, whatever bytes the file holds.
class IniReadBack : public ::testing::TestWithParam<std::string> {};

// The document is parsed, written with text(), and parsed again. Sections and items must keep
// their order, names and values, and the written text must not change on the second write.
TEST_P(IniReadBack, WrittenFormReadsTheSame) {
  IniDocument first;
  first.parse(GetParam());
  IniDocument second;
  second.parse(first.text());
  ASSERT_EQ(second.sectionCount(), first.sectionCount());
  for (std::size_t i = 0; i < first.sections().size(); ++i) {
    const auto& a = first.sections()[i];
    const auto& b = second.sections()[i];
    EXPECT_EQ(b.name, a.name);
    ASSERT_EQ(b.items.size(), a.items.size()) << a.name;
    for (std::size_t k = 0; k < a.items.size(); ++k) {
      EXPECT_EQ(b.items[k].name, a.items[k].name);
      EXPECT_EQ(b.items[k].value, a.items[k].value);
    }
  }
  EXPECT_EQ(second.text(), first.text());
}

// The literal with suffix s keeps its zero bytes, which a plain char pointer would cut. The cases
// cover CRs inside names, empty names, names that differ only in case, a name holding ']', and
// bytes that are not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    OddBytes, IniReadBack,
    ::testing::Values(std::string("[General]\r[TableProcess]\nx = 1\ny = 2\n"),
                      std::string("[A\rB]\r\nk\rl = v\rw\r\n[a\rb]\nm = 2\n"),
                      "[S]\na = x\0y\n[\0]\n\0 = \0\n"s,
                      std::string("[]\n = 1\nk = \n[ ]\nz = [T]\n"),
                      std::string("[b]\nB = 1\n[B]\nb = 2\n[a]b]\n;c = 3\nd = ;4\n"),
                      std::string("\xEF\xBB\xBF[\xEF\xBB\xBF]\n\xFF = \x80\n[\x7F]\n")));

// trailing is true when characters are left over after the number.
struct NumberCase {
  const char* value;
  double expected;
  bool trailing;
};

class IniNumber : public ::testing::TestWithParam<NumberCase> {};

// getDouble parses the value the way strtod does: hex, infinity, overflow to ±inf and underflow to
// 0. "1,5" stops at the comma and gives 1 with trailing text. "0x2.00p+-9999" stops before the
// 'p', whose exponent has no digits, and gives 2.
TEST_P(IniNumber, ReadsLikeStrtod) {
  const NumberCase& c = GetParam();
  IniDocument doc;
  doc.parse(std::string("[S]\nx = ") + c.value + "\n");
  const auto n = doc.getDouble("S", "x");
  ASSERT_TRUE(n.has_value()) << c.value;
  EXPECT_EQ(n->value, c.expected) << c.value;
  EXPECT_EQ(n->trailing, c.trailing) << c.value;
}

// Used for the infinite and overflowing cases.
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Numbers, IniNumber,
    ::testing::Values(NumberCase{"30", 30.0, false}, NumberCase{"-12.5", -12.5, false},
                      NumberCase{"+0.25", 0.25, false}, NumberCase{".5", 0.5, false},
                      NumberCase{"1e3", 1000.0, false}, NumberCase{"2.5E-1", 0.25, false},
                      NumberCase{"Inf", kInf, false}, NumberCase{"+Inf", kInf, false},
                      NumberCase{"-Inf", -kInf, false}, NumberCase{"infinity", kInf, false},
                      NumberCase{"0x10", 16.0, false}, NumberCase{"1e999", kInf, false},
                      NumberCase{"-1e999", -kInf, false}, NumberCase{"1e-999", 0.0, false},
                      NumberCase{"12abc", 12.0, true}, NumberCase{"30 degrees", 30.0, true},
                      NumberCase{"1,5", 1.0, true}, NumberCase{"abc", 0.0, true},
                      NumberCase{"--1", 0.0, true}, NumberCase{"+", 0.0, true},
                      NumberCase{"0x2.00p+-9999", 2.0, true}, NumberCase{"-0X1p4", -16.0, false}));

// An empty value and an absent section both give no value, rather than 0.
TEST(IniDocument, MissingNumberIsNotZero) {
  IniDocument doc;
  doc.parse("[S]\nx =\n");
  EXPECT_FALSE(doc.getDouble("S", "x").has_value());
  EXPECT_FALSE(doc.getDouble("T", "x").has_value());
}

// getInt accepts a value only when the whole of it is an integer that fits. A fraction, a second
// sign, trailing text or a 23-digit value gives no value.
TEST(IniDocument, IntegersOnlyWhenTheWholeValueIsOne) {
  IniDocument doc;
  doc.parse(
      "[S]\na = 42\nb = -7\nc = +5\nd = 4.5\ne = x\nf = 99999999999999999999999\ng = 12 x\n"
      "h = +-3\n");
  EXPECT_EQ(doc.getInt("S", "a"), 42);
  EXPECT_EQ(doc.getInt("S", "b"), -7);
  EXPECT_EQ(doc.getInt("S", "c"), 5);
  for (const char* name : {"d", "e", "f", "g", "h", "missing"}) {
    EXPECT_FALSE(doc.getInt("S", name).has_value()) << name;
  }
}

// text() sorts sections and items by name without regard to case. "Index 10" comes before "index
// 9" because '1' < '9'. Each section is followed by a blank line. The last putRaw replaces the
// value but keeps the first spelling of both section and item. The expected text fixes how doubles
// are written: 1/3 with 16 digits, 30.0 as "30", 1e20 as "1e+20".
TEST(IniDocument, WritesSortedWithoutRegardToCase) {
  IniDocument doc;
  doc.putRaw("index 9", "Rate_Sec", "5");
  doc.putInt("index 9", "POINTS", -2);
  doc.putDouble("index 9", "alarm", 0.1);
  doc.putDouble("Index 10", "Third", 1.0 / 3.0);
  doc.putDouble("Index 10", "big", 1e20);
  doc.putDouble("Index 10", "Whole", 30.0);
  doc.putRaw("alpha", "z", "\"quoted\" \\path\\");
  doc.putRaw("INDEX 9", "rate_sec", "7");  // same item, other case: replaced in place
  EXPECT_EQ(doc.text(),
            "[alpha]\n"
            "z = \"quoted\" \\path\\\n"
            "\n"
            "[Index 10]\n"
            "big = 1e+20\n"
            "Third = 0.3333333333333333\n"
            "Whole = 30\n"
            "\n"
            "[index 9]\n"
            "alarm = 0.1\n"
            "POINTS = -2\n"
            "Rate_Sec = 7\n"
            "\n");

  IniDocument again;
  again.parse(doc.text());
  EXPECT_EQ(again.text(), doc.text());
}

// Each line-break byte in a value is written as a space: "\n" gives one space and "\r\n" gives
// two. So "[T]" stays inside the value and never becomes a header.
TEST(IniDocument, WrittenValuesStayOnOneLine) {
  IniDocument doc;
  doc.putRaw("S", "a", "one\ntwo\r\n[T]");
  IniDocument back;
  back.parse(doc.text());
  EXPECT_EQ(back.sectionCount(), 1);
  EXPECT_EQ(back.getRaw("S", "a"), "one two  [T]");
}

// A failed readFile clears what the document held, which is why sectionCount is 0 after the absent
// file.
TEST(IniDocument, FilesRoundTripAndMissingFilesFail) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "quilm_ini_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "profile.ini").string();

  IniDocument doc;
  doc.putInt("Sec", "n", 12);
  ASSERT_TRUE(doc.writeFile(path));
  IniDocument back;
  ASSERT_TRUE(back.readFile(path));
  EXPECT_EQ(back.getInt("sec", "N"), 12);

  IniDocument missing;
  missing.parse("[Old]\na = 1\n");
  EXPECT_FALSE(missing.readFile((dir / "absent.ini").string()));
  EXPECT_EQ(missing.sectionCount(), 0);
  EXPECT_FALSE(missing.readFile(dir.string()));  // a folder is no file

  // A write that cannot finish leaves what was there and no stray file beside it.
  const auto folder = dir / "taken";
  std::filesystem::create_directories(folder / "inside");
  // Writing over a folder fails but leaves the folder and its contents in place, with no ".tmp"
  // file beside it.
  EXPECT_FALSE(doc.writeFile(folder.string()));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  EXPECT_FALSE(std::filesystem::exists(folder.string() + ".tmp"));
  // A path whose parent folder is missing fails too.
  EXPECT_FALSE(doc.writeFile((dir / "absent" / "profile.ini").string()));

  // A settings file kept elsewhere and linked: the link stays, the file it names changes,
  // and no temporary file of a fixed name is left or needed.
  std::filesystem::create_symlink("profile.ini", dir / "linked.ini");
  std::ofstream(dir / "linked.ini.tmp") << "somebody else's";
  doc.putInt("Sec", "n", 13);
  ASSERT_TRUE(doc.writeFile((dir / "linked.ini").string()));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir / "linked.ini")));
  IniDocument linked;
  ASSERT_TRUE(linked.readFile(path));
  EXPECT_EQ(linked.getInt("Sec", "n"), 13);
  std::filesystem::remove_all(dir);
}

// Start-up reads Quilm.ini from several places; a large one must not cost its reading each
// time, and no reading may miss what the program itself wrote.
TEST(IniDocument, WhileReadOnceLivesAFileIsReadAgainOnlyAfterAWrite) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "quilm_ini_once";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Quilm.ini").string();
  // Each call reads with a new document, so any difference between calls comes from what readFile
  // sees.
  const auto valueNow = [&path] {
    IniDocument doc;
    return doc.readFile(path) ? doc.getRaw("S", "a") : std::nullopt;
  };
  std::ofstream(path) << "[S]\na = 1\n";
  {
    // While this object lives, readFile serves a file's first reading again even after the file
    // changes on disk. A writeFile through IniDocument makes the next read see the new text. Once
    // the object is gone, reads go to the disk again.
    const IniReadOnce once;
    EXPECT_EQ(valueNow(), "1");
    std::ofstream(path) << "[S]\na = 2\n";
    EXPECT_EQ(valueNow(), "1");  // not read again
    IniDocument written;
    written.putInt("S", "a", 3);
    ASSERT_TRUE(written.writeFile(path));
    EXPECT_EQ(valueNow(), "3");
  }
  std::ofstream(path) << "[S]\na = 4\n";
  EXPECT_EQ(valueNow(), "4");
  std::filesystem::remove_all(dir);
}

// Each document starts with an Old section. For an absent file, readForUpdate returns true and
// leaves the document empty. A readable file replaces the contents. A file one byte past 16 MiB,
// or a folder, returns false and also leaves no sections.
TEST(IniDocument, AFileToRewriteIsReadOrAbsentElseLeftAlone) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "quilm_ini_update";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.ini");
  std::ofstream(dir / "good.ini") << "[S]\na = 1\n";
  std::ofstream(dir / "huge.ini") << "[S]\na = 1\n";
  // resize_file pads the small file with zero bytes up to one byte past 16 MiB.
  std::filesystem::resize_file(dir / "huge.ini", std::uintmax_t{16} * 1024 * 1024 + 1);
  struct Case {
    const char* name;
    bool readable;
    int sections;
  };
  const Case cases[] = {
      {"absent.ini", true, 0},   // a first write
      {"good.ini", true, 1},     // read, to be changed
      {"huge.ini", false, 0},    // there, but beyond what is read
      {"folder.ini", false, 0},  // there, but no file
  };
  for (const Case& c : cases) {
    IniDocument doc;
    doc.parse("[Old]\nb = 2\n");
    EXPECT_EQ(doc.readForUpdate((dir / c.name).string()), c.readable) << c.name;
    EXPECT_EQ(doc.sectionCount(), c.sections) << c.name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quilm
