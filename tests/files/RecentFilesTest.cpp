// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/RecentFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/local/Ini.h"

namespace quilm {
namespace {

using List = std::vector<std::string>;

// Eight distinct absolute paths, /d/1.txt to /d/8.txt in that order: a list already at its limit.
List eight() {
  List list;
  for (int n = 1; n <= 8; ++n)
    list.push_back("/d/" + std::to_string(n) + ".txt");
  return list;
}

struct PushCase {
  const char* name;
  List before;
  std::string path;
  List after;
};

TEST(RecentFilesTest, PushKeepsMostRecentFirstOnceEachAndAtMostEight) {
  List full = eight();
  List fullAfter{"/d/new.txt"};
  // A ninth path goes in front and the eighth, the oldest, falls out, so the first seven follow
  // the new one.
  fullAfter.insert(fullAfter.end(), full.begin(), full.end() - 1);
  // Pushing /d/5.txt again lifts it to the front, while the others keep their order and none is
  // lost.
  List moved{"/d/5.txt", "/d/1.txt", "/d/2.txt", "/d/3.txt",
             "/d/4.txt", "/d/6.txt", "/d/7.txt", "/d/8.txt"};
  // Two paths match when they name the same file once ., .. and doubled slashes are resolved, and
  // the entry keeps the spelling pushed last. Case still tells paths apart, and a refused path
  // leaves the list as it was.
  const PushCase cases[] = {
      {"into an empty list", {}, "/d/a.txt", {"/d/a.txt"}},
      {"in front of the others", {"/d/a.txt"}, "/d/b.txt", {"/d/b.txt", "/d/a.txt"}},
      {"again moves to the front", {"/d/a.txt", "/d/b.txt"}, "/d/b.txt", {"/d/b.txt", "/d/a.txt"}},
      {"again when first changes nothing",
       {"/d/a.txt", "/d/b.txt"},
       "/d/a.txt",
       {"/d/a.txt", "/d/b.txt"}},
      {"the same file spelt otherwise replaces its entry",
       {"/d/a.txt", "/d/b.txt"},
       "/d/./x/../b.txt",
       {"/d/./x/../b.txt", "/d/a.txt"}},
      {"doubled slashes name the same file", {"/d//a.txt"}, "/d/a.txt", {"/d/a.txt"}},
      {"a ninth pushes the oldest out", full, "/d/new.txt", fullAfter},
      {"one of eight moves without losing any", full, "/d/5.txt", moved},
      {"names differing in case are two files", {"/d/A.txt"}, "/d/a.txt", {"/d/a.txt", "/d/A.txt"}},
      {"a relative path is refused", {"/d/a.txt"}, "a.txt", {"/d/a.txt"}},
      {"an empty path is refused", {"/d/a.txt"}, "", {"/d/a.txt"}},
      {"a line break is refused", {"/d/a.txt"}, "/d/x\n.txt", {"/d/a.txt"}},
      {"a trailing blank is refused", {"/d/a.txt"}, "/d/x.txt ", {"/d/a.txt"}},
      {"blanks inside are kept", {}, "/my data/x 1.txt", {"/my data/x 1.txt"}},
      {"non-ASCII names are kept", {}, "/d/Messung März.txt", {"/d/Messung März.txt"}},
  };
  for (const PushCase& c : cases) {
    EXPECT_EQ(withRecentFile(c.before, c.path), c.after) << c.name;
  }
}

struct ReadCase {
  const char* name;
  const char* ini;
  List list;
};

TEST(RecentFilesTest, ReadingSkipsWhatCannotBeAnEntry) {
  // Only keys File1 to File8 count, ordered by their number whatever the line order. Section and
  // key names match in any case, and of two entries for one file the lower number stays.
  const ReadCase cases[] = {
      {"no section", "[Windows]\nFile1 = /d/a.txt\n", {}},
      {"in the order of the numbers, not of the lines",
       "[Recent Files]\nFile2 = /d/b.txt\nFile1 = /d/a.txt\n",
       {"/d/a.txt", "/d/b.txt"}},
      {"a gap in the numbers",
       "[Recent Files]\nFile1 = /d/a.txt\nFile5 = /d/e.txt\n",
       {"/d/a.txt", "/d/e.txt"}},
      {"names without regard to case", "[recent files]\nfile1 = /d/a.txt\n", {"/d/a.txt"}},
      {"relative and empty entries",
       "[Recent Files]\nFile1 = a.txt\nFile2 =\nFile3 = /d/c.txt\n",
       {"/d/c.txt"}},
      {"past eight and not numbered",
       "[Recent Files]\nFile0 = /d/0.txt\nFile9 = /d/9.txt\nFileX = /d/x.txt\nFile01 = "
       "/d/01.txt\nOther = /d/o.txt\nFile8 = /d/8.txt\n",
       {"/d/8.txt"}},
      {"the same file twice keeps the more recent",
       "[Recent Files]\nFile1 = /d/a.txt\nFile2 = /d/b.txt\nFile3 = /d/./a.txt\n",
       {"/d/a.txt", "/d/b.txt"}},
      {"a CR before the line end is no part of the path",
       "[Recent Files]\r\nFile1 = /d/a.txt\r\n",
       {"/d/a.txt"}},
  };
  for (const ReadCase& c : cases) {
    IniDocument doc;
    // Each case parses its own document, so no entry carries over from the case before.
    doc.parse(c.ini);
    EXPECT_EQ(readRecentFiles(doc), c.list) << c.name;
  }
}

// Writing keeps the other sections. A shorter list, even an empty one, leaves no higher-numbered
// key behind, and only a parse of the written text shows this.
TEST(RecentFilesTest, AListWrittenReadsBackAndAShorterOneLeavesNothingOfTheLonger) {
  IniDocument doc;
  doc.parse("[Windows]\nMonitor = 1 2 3 4\n");
  putRecentFiles(doc, eight());
  IniDocument again;
  again.parse(doc.text());
  EXPECT_EQ(readRecentFiles(again), eight());
  EXPECT_EQ(again.getRaw("Windows", "Monitor"), "1 2 3 4");

  const List two{"/d/x.txt", "/my data/y.txt"};
  putRecentFiles(again, two);
  IniDocument third;
  third.parse(again.text());
  EXPECT_EQ(readRecentFiles(third), two);

  putRecentFiles(third, {});
  IniDocument emptied;
  emptied.parse(third.text());
  EXPECT_TRUE(readRecentFiles(emptied).empty());
}

}  // namespace
}  // namespace quilm
