// The data file search on the video buffer with scripted keys: the prompt,
// the report of each kind of match, the pages and their pauses, stopping
// with Esc, and the screen put back on leaving.
#include "screens/dataSearch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "entry/kindeskLoop.h"
#include "kindeskFixture.h"
#include "toolkit/displayMode.h"

namespace rw::testing {
namespace {

using namespace keys;

// Strips blanks at the end only. Leading ones stay, because the indentation of a report line is
// part of what the tests compare.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One file each, one search each: what is reported, as the page shows it
// (the rows up to the final prompt).
struct Case {
  const char* what;
  std::map<std::string, std::string> files;
  std::string text;
  std::vector<std::string> page;  // empty: nothing found, no final prompt
};

// The search with a look at the whole screen before each key is read.
class DataSearchTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Runs before a key is read and stores a copy of the screen, so shots.at(i) shows the effect
    // of the first i keys, key i not yet taken. This has to follow the base SetUp.
    keyboard.beforeRead = [this](std::size_t) { shots.push_back(video); };
  }
  void search() { searchDataFiles(desk.names); }

  // Rows 1 to last of a shot, without their trailing blanks.
  static std::vector<std::string> rows(const platform::VideoBuffer& shot, int last = 25) {
    std::vector<std::string> out;
    // Screen rows count from 1 while the result counts from 0, so row 2 of the screen is element
    // 1.
    for (int r = 1; r <= last; ++r) out.push_back(trimmed(shot.rowText(r)));
    while (!out.empty() && out.back().empty()) out.pop_back();
    // Blank rows at the bottom are gone by now, but those at the top and in the middle remain as
    // empty strings. Expected pages must therefore spell them out, such as the leading "" before a
    // name.
    return out;
  }
  // The page shown at the first pause or final prompt: the shot taken
  // before the key after the search text's Enter.
  std::vector<std::string> firstPage() const { return rows(shots.at(keysBeforePage)); }

  // Call this before any other key is queued, since the count starts at the first key. For "MILL"
  // the letters are keys 0 to 3 and Enter is key 4, so keysBeforePage is 5 and shots.at(5) is the
  // first page, or the prompt again if nothing was found.
  void typeSearch(const std::string& text) {
    type(text);
    press(kEnter);
    keysBeforePage = text.size() + 1;
  }

  // Fresh keys (the look at the screen kept), a fresh name cache.
  void runCases(const std::vector<Case>& cases);
  // For tests that search several times in one body. Shots are cleared so that their indexes again
  // match the key numbers, and the name cache is dropped because the files on disk may have been
  // rewritten since the last search.
  void freshRun() {
    shots.clear();
    keyboard = WatchingKeyboard{};
    // Assigning a new keyboard also threw away the hook set in SetUp. Without setting it again no
    // shots would be taken and firstPage() would throw.
    keyboard.beforeRead = [this](std::size_t) { shots.push_back(video); };
    desk.names.releaseNameCache();
  }

  std::vector<platform::VideoBuffer> shots;
  std::size_t keysBeforePage = 0;
};

// The pause between pages and the final prompt show this same line. The tests tell them apart by
// what the next key leads to: another page or the search prompt.
const std::string kPause = "        Type <ENTER> to continue...";

// Looks at the heading and the field label only. What the field holds is checked apart, on row 11,
// columns 24 to 53.
bool promptShown(const platform::VideoBuffer& v) {
  return v.rowText(8).find("SEARCH DATA FILES FOR MATCHING INFORMATION") != std::string::npos &&
         v.rowText(10).find("Search for:") != std::string::npos;
}

// Five letters are keys 0 to 4, so shot 5 is the filled field before Enter, shot 6 the page and
// shot 7 the prompt again. GOLDSMITH shows that a match may start inside a word; JONES and smyth
// must stay out.
TEST_F(DataSearchTest, LowerCaseArrivesInCapitalsAndMatchesAnyCase) {
  writeFile("SAMPLE.NAM",
            "Smith Anna|1||\r\nSMITH JOHN|2||\r\nGOLDSMITH PETER|3||\r\nJONES MARY|4||\r\nsmyth ada|5||\r\n");
  typeSearch("smith");
  press(kEnter);  // the final prompt
  press(kEnter);  // an empty text leaves
  search();
  // The field showed what was typed in capitals before Enter.
  EXPECT_EQ(shots.at(5).rowText(11, 24, 28), "SMITH");
  const std::vector<std::string> want = {"", "        Smith Anna (#1)",      "", "        SMITH JOHN (#2)",
                                         "", "        GOLDSMITH PETER (#3)", "", kPause};
  EXPECT_EQ(firstPage(), want);
  // After the final Enter the prompt is back, empty.
  EXPECT_TRUE(promptShown(shots.at(7)));
  // An empty field is drawn as 30 underscores, one for each column from 24 to 53.
  EXPECT_EQ(shots.at(7).rowText(11, 24, 53), std::string(30, '_'));
}

// A name takes two rows, a blank one and the name. A record field takes three: heading, value and
// a blank. One more blank row comes before the final prompt, which is why two empty strings stand
// ahead of kPause here but just one after a list of names.
TEST_F(DataSearchTest, NameIndexFirstThenTheRecordInThreeLines) {
  writeFile("SAMPLE.NAM", "MILLER ANNA|12|1 JAN 1850|A\r\n");
  writeFile("SAMPLE.GEN", "12|1 JAN 1850|OLD MILL, KENT COUNTY|||||||||||||||||||\r\n");
  typeSearch("MILL");
  press(kEnter);
  press(kEnter);
  search();
  const std::vector<std::string> want = {"",
                                         "        MILLER ANNA (#12)",
                                         "     MILLER ANNA (#12) - PLACE OF BIRTH:",
                                         "        OLD MILL, KENT COUNTY",
                                         "",
                                         "",
                                         kPause};
  EXPECT_EQ(firstPage(), want);
}

// Gives number 7 a name. The other files hold the number alone, so the headings of their matches
// take "ANNA SMITH" from here.
const std::string kAnna = "ANNA SMITH|7|2 MAR 1901|\r\n";

// Builds a record of 24 fields parted by 23 bars. Field numbers count from 1 and the number itself
// is field 1, so callers pass 2 to 24; anything outside 1 to 24 would write outside the vector.
// For number "1" and {3, "ZEDHAM"} the line starts "1||ZEDHAM" and goes on with 21 bars.
std::string genLine(const std::string& number, std::vector<std::pair<int, std::string>> fields) {
  std::vector<std::string> f(24);
  f[0] = number;
  for (auto& [k, v] : fields) f[static_cast<std::size_t>(k - 1)] = v;
  std::string line;
  for (std::size_t k = 0; k < f.size(); ++k) line += (k ? "|" : "") + f[k];
  return line + "\r\n";
}

// Together with the 8 blanks of indentation this fills a row of 80 columns exactly, so what
// follows wraps to the next row. In the biography cases 72 dots, ZEBRA and OKA make 80 characters:
// the page shows "ZEBRAOKA" on its second row, and a search for OKAPI finds nothing because its
// last two letters are cut off.
const std::string k72(72, '.');

// The expected pages hold the order of the report as well as its text: fields of a record in field
// order, then file after file. A number that the name index lacks gives "      (#99)", which is
// the five blanks of the heading, an empty name and the blank before the bracket. An empty page
// means the search goes straight back to the prompt.
std::vector<Case> cases() {
  return {
      {"a value holding the text twice is reported once",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.GEN", genLine("7", {{21, "MILLER AND MILLER"}})}},
       "MILLER",
       {"     ANNA SMITH (#7) - OCCUPATION:", "        MILLER AND MILLER", "", "", kPause}},
      {"every labelled field of a record, in field order",
       {{"SAMPLE.NAM", kAnna},
        {"SAMPLE.GEN", genLine("7", {{2, "1 MAY 1900"},
                                     {4, "9 MAY 1990"},
                                     {9, "MAYFIELD"},
                                     {10, "3 MAY 1920"},
                                     {20, "MAYHEM"},
                                     {22, "MAYBE"}})}},
       "MAY",
       {"     ANNA SMITH (#7) - DATE OF BIRTH:",
        "        1 MAY 1900",
        "",
        "     ANNA SMITH (#7) - DATE OF DEATH:",
        "        9 MAY 1990",
        "",
        "     ANNA SMITH (#7) - PLACE OF MARRIAGE:",
        "        MAYFIELD",
        "",
        "     ANNA SMITH (#7) - DATE OF MARRIAGE:",
        "        3 MAY 1920",
        "",
        "     ANNA SMITH (#7) - CAUSE OF DEATH:",
        "        MAYHEM",
        "",
        "     ANNA SMITH (#7) - CHURCH AFFILIATION:",
        "        MAYBE",
        "",
        "",
        kPause}},
      {"parent and spouse numbers are not searched",
       {{"SAMPLE.GEN", genLine("7", {{6, "4242"}, {7, "4242"}, {8, "4242"}})}},
       "4242",
       {}},
      {"an item whose heading is empty is not searched",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.GEN", genLine("7", {{23, "ZEBRA"}, {24, "ZEBRA"}})}},
       "ZEBRA",
       {}},
      {"a biography line is searched on its first 80 characters",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.BIO", "\r\n|7\r\n" + k72 + "ZEBRA" + "OKAPI" + "\r\n\r\n|\r\n"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - Biography:", "        " + k72, "ZEBRAOKA", "", "", kPause}},
      {"text past the 80th character of a line is not searched",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.BIO", "\r\n|7\r\n" + k72 + "ZEBRA" + "OKAPI" + "\r\n\r\n|\r\n"}},
       "OKAPI",
       {}},
      {"text not ended by a newline before the closing bar is dropped",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.REF", "|7\r\nZEBRA ONE\r\nZEBRA TWO|\r\n"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - Reference:", "        ZEBRA ONE", "", "", kPause}},
      {"an address line without a memo; the next line is the next address",
       {{"SAMPLE.NAM", kAnna + "BOB HILL|8||\r\n"},
        {"SAMPLE.ADR",
         "7|ANNA SMITH|1 HIGH ST|OLD MILL|12345|555-0101|555-0102\r\n"
         "8|BOB HILL|2 LOW ST|NEW MILL|54321|555-0201|555-0202|CARD 555\r\n"}},
       "555-02",
       {"     BOB HILL (#8) - HOME PHONE:", "        555-0201", "",
        "     BOB HILL (#8) - WORK PHONE:", "        555-0202", "", "", kPause}},
      {"every address field has its label",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.ADR", "7|OAK ANNA|OAK ST|OAKHAM|OAK 1|OAK-1|OAK-2|OAK TREE\r\n"}},
       "OAK",
       {"     ANNA SMITH (#7) - LABEL NAME:",
        "        OAK ANNA",
        "",
        "     ANNA SMITH (#7) - STREET:",
        "        OAK ST",
        "",
        "     ANNA SMITH (#7) - CITY:",
        "        OAKHAM",
        "",
        "     ANNA SMITH (#7) - ZIP:",
        "        OAK 1",
        "",
        "     ANNA SMITH (#7) - HOME PHONE:",
        "        OAK-1",
        "",
        "     ANNA SMITH (#7) - WORK PHONE:",
        "        OAK-2",
        "",
        "     ANNA SMITH (#7) - MEMO:",
        "        OAK TREE",
        "",
        "",
        kPause}},
      {"a number the name index lacks: an empty name, and later fields still reported",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.GEN", genLine("99", {{3, "OLD MILL"}, {5, "MILLBROOK"}})}},
       "MILL",
       {"      (#99) - PLACE OF BIRTH:", "        OLD MILL", "",
        "      (#99) - PLACE OF DEATH:", "        MILLBROOK", "", "", kPause}},
      {"a record or block without a number reports nothing",
       {{"SAMPLE.NAM", "ZEBRA|||\r\n"}, {"SAMPLE.BIO", "|\r\nZEBRA\r\n|\r\n"}, {"SAMPLE.ADR", "|ZEBRA\r\n"}},
       "ZEBRA",
       {}},
      {"the files in order: names, records, biographies, references, addresses",
       {{"SAMPLE.NAM", "ZED ANNA|7||\r\n"},
        {"SAMPLE.GEN", genLine("7", {{3, "ZED"}})},
        {"SAMPLE.BIO", "|7\r\nZED B\r\n|"},
        {"SAMPLE.REF", "|7\r\nZED R\r\n|"},
        {"SAMPLE.ADR", "7|ZED A\r\n"}},
       "ZED",
       {"", "        ZED ANNA (#7)", "     ZED ANNA (#7) - PLACE OF BIRTH:", "        ZED", "",
        "     ZED ANNA (#7) - Biography:", "        ZED B", "", "     ZED ANNA (#7) - Reference:",
        "        ZED R", "", "     ZED ANNA (#7) - LABEL NAME:", "        ZED A", "", "", kPause}},
  };
}

// Each case on its own files: its first page, or straight back to the
// prompt when nothing is found (the Esc that leaves is then the next key).
void DataSearchTest::runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Names the case in a failure message, as all cases of a table run inside one test.
    SCOPED_TRACE(c.what);
    // Files of the case before must go, since a case lists just the files it needs and a leftover
    // one could add matches.
    for (const char* name : {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"})
      std::filesystem::remove(dir / name);
    for (const auto& [name, bytes] : c.files) writeFile(name, bytes);
    freshRun();
    typeSearch(c.text);
    // The Enter answers the final prompt, which appears only when something was found. If it were
    // sent with nothing found, it would leave the empty prompt itself and the Esc would stay
    // unread.
    if (!c.page.empty()) press(kEnter);
    press(kEsc);
    search();
    if (c.page.empty()) {
      // One shot per typed letter, one for Enter and one for the Esc that leaves. For "4242" that
      // is 6; a page shown by mistake would take the Esc and change the count. A failed ASSERT
      // returns from this function, so the remaining cases are then not run.
      ASSERT_EQ(shots.size(), keysBeforePage + 1);
      EXPECT_TRUE(promptShown(shots.back()));
    } else {
      EXPECT_EQ(firstPage(), c.page);
    }
  }
}

TEST_F(DataSearchTest, WhatEachFileReportsAndHow) { runCases(cases()); }

// Files of any content: what the reading rules make of them.
std::vector<Case> badFiles() {
  const std::string huge(100000, 'x');
  // Bars pair up in the order they come. With four bars, the second closes the block early, the
  // text up to the third is outside, and the third and fourth hold C ZEBRA. A fifth bar shifts the
  // pairs so that C ZEBRA falls outside. In the control byte case the length 15 is given because
  // the literal contains a NUL, and the literal is split after \xff because the A would otherwise
  // be read as a further hex digit.
  return {
      {"a block without its closing bar",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.BIO", "|7\r\nZEBRA ONE\r\nZEBRA TWO"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - Biography:", "        ZEBRA ONE", "", "", kPause}},
      {"a bar inside a line closes the block; up to the next bar is outside any",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.BIO", "|7\r\nA ZEBRA|B ZEBRA\r\n|7\r\nC ZEBRA\r\n|\r\n"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - Biography:", "        C ZEBRA", "", "", kPause}},
      {"and a stray bar makes the bars after it pair up anew",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.BIO", "|7\r\nA ZEBRA|B ZEBRA\r\n|\r\n|7\r\nC ZEBRA\r\n|\r\n"}},
       "ZEBRA",
       {}},
      {"a line of 100 000 characters",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.REF", "|7\r\n" + huge + "ZEBRA\r\nZEBRA" + huge + "\r\n|\r\n"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - Reference:", "        ZEBRA" + std::string(67, 'x'), std::string(8, 'x'), "",
        "", kPause}},
      {"an address field of 100 000 characters",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.ADR", "7|" + huge + "ZEBRA|ZEBRA ST\r\n"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - STREET:", "        ZEBRA ST", "", "", kPause}},
      {"a name of 100 000 characters",
       {{"SAMPLE.NAM", "ZEBRA" + huge + "|7||\r\n"}},
       "ZEBRA",
       {"", "        ZEBRA" + std::string(25, 'x') + " (#7)", "", kPause}},
      {"control bytes, NUL and 255 dropped from a line",
       {{"SAMPLE.NAM", kAnna},
        {"SAMPLE.BIO", std::string("|7\r\n\x01ZE\0BR\xff"
                                   "A\r\n|",
                                   15)}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - Biography:", "        ZEBRA", "", "", kPause}},
      {"a file of NUL bytes",
       {{"SAMPLE.GEN", std::string(5000, '\0')}, {"SAMPLE.ADR", std::string(5000, '\0')}},
       "ZEBRA",
       {}},
      {"a record cut short by the end of the file",
       {{"SAMPLE.NAM", kAnna}, {"SAMPLE.GEN", "7|1 MAY 1900|ZEBRA FORD|ZEBRA"}},
       "ZEBRA",
       {"     ANNA SMITH (#7) - PLACE OF BIRTH:", "        ZEBRA FORD", "",
        "     ANNA SMITH (#7) - DATE OF DEATH:", "        ZEBRA", "", "", kPause}},
      {"a short record ends at its line; a line of one field holds nothing",
       {{"SAMPLE.NAM", kAnna + "BOB HILL|8||\r\n"},
        {"SAMPLE.GEN", "7|1 MAY 1900\r\nZEBRA FORD\r\n8||ZEBRA VALE|||||||||||||||||||||\r\n"}},
       "ZEBRA",
       {"     BOB HILL (#8) - PLACE OF BIRTH:", "        ZEBRA VALE", "", "", kPause}},
      {"a Ctrl+Z ends the file", {{"SAMPLE.NAM", "ANNA|7||\r\n\x1aZEBRA|8||\r\n"}}, "ZEBRA", {}},
  };
}

TEST_F(DataSearchTest, FilesOfAnyContent) { runCases(badFiles()); }

// Random files for all five: the run ends, whatever they hold (the
// sanitizer build watches every read).
TEST_F(DataSearchTest, RandomFilesNeverTrouble) {
  // A fixed start value gives the same files on each run, so a failing round can be repeated from
  // its number in the trace.
  std::uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The high bits are used because the low bits of such a generator repeat after short periods.
    // Shifting by 33 leaves 31 bits, which fit an unsigned.
    return static_cast<unsigned>(state >> 33);
  };
  // Bars and line ends appear several times so that fields, records and blocks turn up often. The
  // NUL is added as a string of its own with an explicit length.
  const std::string alphabet =
      std::string("|||\r\n\n\r ZEBRAze0123456789\x1a\xff\x80", 27) + std::string(1, '\0');
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    for (const char* name : {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"}) {
      // Lengths run from 0 to 2999, so an empty file can occur too.
      std::string bytes(next() % 3000, ' ');
      for (char& b : bytes) b = alphabet[next() % alphabet.size()];
      writeFile(name, bytes);
    }
    desk.names.releaseNameCache();
    // The hook is left out here on purpose of the loop's needs: nothing looks at the shots, and
    // none are stored for the 150 rounds.
    keyboard = WatchingKeyboard{};
    type(round % 2 ? "ze" : "1");
    press(kEnter);
    // How many pauses a round has is not known beforehand. Enter passes a pause, and at the empty
    // prompt it leaves; keys left over are dropped with the keyboard in the next round. Should the
    // pages outlast the Enters, one Esc stops the run and the next leaves the prompt.
    for (int k = 0; k < 40; ++k) press(kEnter);
    for (int k = 0; k < 3; ++k) press(kEsc);
    ASSERT_NO_THROW(search());
    EXPECT_EQ(editorState().forceUppercase, 0);
  }
}

TEST_F(DataSearchTest, MatchInRedOrInTheScreensColoursWhenMonochrome) {
  writeFile("SAMPLE.NAM", kAnna);
  writeFile("SAMPLE.GEN", genLine("7", {{3, "OLD MILL"}}));
  struct {
    const char* monochrome;
    // Attribute of the matched letters: 0x74 is red on light grey, 0x70 black on light grey like
    // the rest of the page.
    std::uint8_t match;
  } const modes[] = {{"N", 0x74}, {"Y", 0x70}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.monochrome);
    settings().monochrome = m.monochrome;
    setMonochrome(m.monochrome == std::string("Y"));
    freshRun();
    typeSearch("mill");
    press(kEnter);
    press(kEsc);
    search();
    const platform::VideoBuffer& page = shots.at(keysBeforePage);
    ASSERT_EQ(trimmed(page.rowText(2)), "        OLD MILL");
    for (int col = 1; col <= 80; ++col) {
      // The value starts in column 9 after 8 blanks, and "OLD " takes 9 to 12, so MILL stands in
      // columns 13 to 16.
      const bool inMatch = col >= 13 && col <= 16;
      EXPECT_EQ(page.cell(col, 2).attr, inMatch ? m.match : 0x70) << "column " << col;
      EXPECT_EQ(page.cell(col, 1).attr, 0x70) << "column " << col;
    }
  }
}

TEST_F(DataSearchTest, OnlyTheFirstMatchOfAValueIsRed) {
  writeFile("SAMPLE.NAM", kAnna);
  writeFile("SAMPLE.GEN", genLine("7", {{21, "MILLER AND MILLER"}}));
  typeSearch("MILLER");
  press(kEnter);
  press(kEsc);
  search();
  const platform::VideoBuffer& page = shots.at(keysBeforePage);
  std::string red;
  // Turns the colours of row 2 into a string, so that a failure shows at once which columns were
  // red.
  for (int col = 1; col <= 80; ++col) red += page.cell(col, 2).attr == 0x74 ? 'r' : '.';
  EXPECT_EQ(red, std::string(8, '.') + "rrrrrr" + std::string(66, '.'));
}

// Twelve people named ZED and a record each with a ZED birth place: pages
// of ten names (20 lines), then of seven records (21 lines).
class PagedSearchTest : public DataSearchTest {
 protected:
  // A pause comes once at least 20 lines are out, and an entry is not split. Names count 2 lines
  // and the other matches 3, so the 12 names end on the second page and records follow there.
  void SetUp() override {
    DataSearchTest::SetUp();
    std::string nam, gen;
    for (int n = 1; n <= 12; ++n) {
      nam += "ZED " + std::to_string(n) + "|" + std::to_string(n) + "||\r\n";
      gen += genLine(std::to_string(n), {{3, "ZEDHAM"}});
    }
    writeFile("SAMPLE.NAM", nam);
    writeFile("SAMPLE.GEN", gen);
    writeFile("SAMPLE.BIO", "|1\r\nZED\r\n|\r\n");
    writeFile("SAMPLE.REF", "|1\r\nZED\r\n|\r\n");
    writeFile("SAMPLE.ADR", "1|ZED\r\n");
  }
};

TEST_F(PagedSearchTest, PausesAfterTwentyLinesAndStartsEachPageClean) {
  typeSearch("ZED");
  // Keys 0 to 3 are ZED and Enter, so the pages are shots 4 to 7 and the prompt is shot 8, which
  // is keysBeforePage + 4.
  for (int k = 0; k < 4; ++k) press(kEnter);  // three pauses and the final prompt
  press(kEsc);
  search();
  std::vector<std::string> page1;
  for (int n = 1; n <= 10; ++n) {
    page1.push_back("");
    page1.push_back("        ZED " + std::to_string(n) + " (#" + std::to_string(n) + ")");
  }
  page1.push_back("");
  page1.push_back(kPause);
  EXPECT_EQ(firstPage(), page1);

  std::vector<std::string> page2 = {"", "        ZED 11 (#11)", "", "        ZED 12 (#12)"};
  // Two names make 4 lines and five records bring them to 19, still short of 20. The sixth record
  // makes 22, and then the page pauses.
  for (int n = 1; n <= 6; ++n) {
    page2.push_back("     ZED " + std::to_string(n) + " (#" + std::to_string(n) + ") - PLACE OF BIRTH:");
    page2.push_back("        ZEDHAM");
    page2.push_back("");
  }
  page2.push_back("");
  page2.push_back(kPause);
  EXPECT_EQ(rows(shots.at(keysBeforePage + 1)), page2);
  // Every page is black on light grey throughout, but for the matches.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const auto a = shots.at(keysBeforePage + 1).cell(col, row).attr;
      ASSERT_TRUE(a == 0x70 || a == 0x74) << col << "," << row;
    }
  // Then six records and the biography (21 lines), then the rest and the
  // final prompt.
  const std::vector<std::string> page3 = rows(shots.at(keysBeforePage + 2));
  // Six records of 3 lines and the biography make 21 lines, with a blank row and the pause line
  // after them. The biography heading is thus element 18 and the pause line element 22.
  ASSERT_EQ(page3.size(), 23u);
  EXPECT_EQ(page3[0], "     ZED 7 (#7) - PLACE OF BIRTH:");
  EXPECT_EQ(page3[18], "     ZED 1 (#1) - Biography:");
  EXPECT_EQ(page3[22], kPause);
  const std::vector<std::string> last = {"     ZED 1 (#1) - Reference:",
                                         "        ZED",
                                         "",
                                         "     ZED 1 (#1) - LABEL NAME:",
                                         "        ZED",
                                         "",
                                         "",
                                         kPause};
  EXPECT_EQ(rows(shots.at(keysBeforePage + 3)), last);
  EXPECT_TRUE(promptShown(shots.at(keysBeforePage + 4)));
  // The Esc that left the prompt does not show in this count, while an Esc at a pause does: the
  // test that stops at the first pause expects 1.
  EXPECT_EQ(editorState().escapeCount, 0);
}

// The names of the files of the folder opened while f runs.
std::set<std::string> filesOpenedBy(const std::filesystem::path& dir, const std::function<void()>& f) {
  std::set<std::string> opened;
  // Non-blocking, so that reading an empty queue returns an error and ends the loop below instead
  // of waiting for ever.
  const int fd = inotify_init1(IN_NONBLOCK);
  EXPECT_GE(fd, 0);
  // The watch has to be in place before f runs. Files written earlier by the set-up cause no
  // events here.
  const int wd = inotify_add_watch(fd, dir.c_str(), IN_OPEN);
  EXPECT_GE(wd, 0);
  f();
  // Events are read in place through a pointer, so the buffer needs the alignment of
  // inotify_event.
  alignas(inotify_event) char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      // The length is 0 when the event concerns the folder itself, which then has no name to
      // record.
      if (e->len) opened.insert(e->name);
      // Events vary in size: a fixed head followed by len bytes of name with its padding.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  ::close(fd);
  return opened;
}

TEST_F(PagedSearchTest, EscAtTheFirstPauseStopsTheRunThere) {
  typeSearch("ZED");
  press(kEsc);  // at the first pause
  press(kEsc);  // at the prompt, which must come straight back
  const auto opened = filesOpenedBy(dir, [&] { search(); });
  // The first pause falls among the names, so an Esc there must keep the other four files from
  // being opened at all.
  EXPECT_EQ(opened, std::set<std::string>{"SAMPLE.NAM"});
  // Four keys for the search, one Esc at the pause and one at the prompt: 6 shots, with nothing
  // asked in between.
  ASSERT_EQ(shots.size(), keysBeforePage + 2);
  EXPECT_TRUE(promptShown(shots.back()));
  EXPECT_EQ(shots.back().rowText(11, 24, 53), std::string(30, '_'));
  EXPECT_EQ(editorState().escapeCount, 1);
}

TEST_F(PagedSearchTest, EscAtALaterPauseStopsTooAndTheNextRunStartsAfresh) {
  typeSearch("ZED");
  press(kEnter);  // first pause
  press(kEsc);    // second pause
  type("ZED 1");
  press(kEnter);  // the second run: ZED 1, ZED 10, ZED 11, ZED 12 and the final prompt
  press(kEnter);
  press(kEsc);
  search();
  const std::vector<std::string> want = {"", "        ZED 1 (#1)",
                                         "", "        ZED 10 (#10)",
                                         "", "        ZED 11 (#11)",
                                         "", "        ZED 12 (#12)",
                                         "", kPause};
  // The first search takes 4 keys, the two pauses 2, and "ZED 1" with its Enter 6, so the page of
  // the second run is shot 12. It starts with the names again, with no row left from the stopped
  // run.
  EXPECT_EQ(rows(shots.at(keysBeforePage + 2 + 6)), want);
  EXPECT_EQ(editorState().escapeCount, 0);
}

// A screen of every character and attribute, put back cell for cell.
void paintPattern(platform::VideoBuffer& v) {
  // Neighbouring cells differ in both character and attribute, so a cell restored from the wrong
  // place is noticed. Characters wrap at 256, while attributes run from 8 to 255 without wrapping.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      v.setCell(col, row,
                {static_cast<std::uint8_t>(row * 80 + col), static_cast<std::uint8_t>(row * 7 + col)});
  // Cursor place, current attribute and cursor shape are part of the screen to be put back, so
  // they get values of their own as well.
  v.gotoXY(33, 17);
  v.setAttribute(0x1E);
  v.setCursorShape(0x0607);
}

TEST_F(DataSearchTest, LeavingPutsTheWholeScreenBack) {
  writeFile("SAMPLE.NAM", kAnna);
  struct {
    const char* what;
    std::function<void()> keys;
  } const ways[] = {
      {"empty Enter", [&] { press(kEnter); }},
      {"Esc", [&] { press(kEsc); }},
      {"Esc after a search, help and another key",
       [&] {
         type("anna");
         press(kEnter);
         press(kEnter);
         press(fkey(1));
         press(kEsc);
         press(kUp);
         press(kEsc);
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.what);
    paintPattern(video);
    // A copy, not a reference: the search draws on video itself.
    const platform::VideoBuffer before = video;
    keyboard = WatchingKeyboard{};
    w.keys();
    // Set to a known value first, so that the check after the search shows whether the search,
    // which types in capitals, left it switched on.
    editorState().forceUppercase = 0;
    search();
    // All keys were used, so the search ended at the last one and not at an earlier key.
    EXPECT_EQ(keyboard.pending(), 0u);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(video.cell(col, row), before.cell(col, row)) << col << "," << row;
    EXPECT_EQ(video.cursorCol(), 33);
    EXPECT_EQ(video.cursorRow(), 17);
    EXPECT_EQ(video.attribute(), 0x1E);
    EXPECT_EQ(video.cursorShape(), 0x0607);
    EXPECT_EQ(editorState().forceUppercase, 0);
  }
}

TEST_F(DataSearchTest, ThePromptOverTheCallersScreenWithOnlyHelpOnTheKeyBar) {
  paintPattern(video);
  const platform::VideoBuffer before = video;
  press(kEsc);
  search();
  const platform::VideoBuffer& prompt = shots.at(0);
  EXPECT_TRUE(promptShown(prompt));
  EXPECT_EQ(trimmed(prompt.rowText(24, 2, 79)),
            "F1     │F2     │F3     │F4     │F5     │F6     │F7     │F8     │F9     │F10");
  EXPECT_EQ(trimmed(prompt.rowText(25, 2, 79)),
            "HELP   │       │       │       │       │       │       │       │       │");
  // Outside the box and the key bar, the caller's screen.
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= 80; ++col) {
      // The box covers rows 7 to 12 and columns 15 to 64. Rows 24 and 25 are the key bar and lie
      // outside the loop.
      if (row >= 7 && row <= 12 && col >= 15 && col <= 64) continue;
      ASSERT_EQ(prompt.cell(col, row), before.cell(col, row)) << col << "," << row;
    }
}

TEST_F(DataSearchTest, F3OnThePersonFormAndTheFormAsItWas) {
  writeFile("SAMPLE.NAM", "MILLER ANNA|12|1 JAN 1850|A\r\n");
  writeFile("SAMPLE.GEN", genLine("12", {{2, "1 JAN 1850"}, {3, "OLD MILL"}}));
  type("MILLER ANNA");
  press(kEnter);
  press(fkey(3));
  type("mill");
  press(kEnter);  // the search
  press(kEnter);  // its final prompt
  press(kEsc);    // leaves the search
  press(kEsc);    // leaves the form
  DeskScreens screens;
  // The form reaches the search through this hook, which hands over the same name index that the
  // form uses.
  screens.search = [](Desk& d) { searchDataFiles(d.names); };
  EXPECT_EQ(runKindesk(desk, screens), 0);
  // Before F3, at the prompt, on the page, and at the form again.
  const std::size_t f3 = 12, page = f3 + 6, back = page + 2;
  ASSERT_EQ(shots.size(), back + 1);
  // The birth place on row 5 shows that the form had really loaded the person before F3 was
  // pressed.
  EXPECT_NE(shots[f3].rowText(5).find("OLD MILL"), std::string::npos);
  EXPECT_TRUE(promptShown(shots[f3 + 1]));
  // Row 3, because the match in the name index takes rows 1 and 2.
  EXPECT_EQ(trimmed(shots[page].rowText(3)), "     MILLER ANNA (#12) - PLACE OF BIRTH:");
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(shots[back].cell(col, row), shots[f3].cell(col, row)) << col << "," << row;
}

TEST_F(DataSearchTest, F1ShowsTheSearchHelpAndAsksAgain) {
  press(fkey(1));
  press(kEsc);  // closes the help
  press(kEsc);  // leaves
  search();
  // One shot each for the prompt, the help and the prompt again.
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[1].screenText().find("SEARCHING THE DATA FILES - HELP"), std::string::npos);
  EXPECT_TRUE(promptShown(shots[2]));
}

// ANNA would match the name file, so a search started by the Down key would show a page in shot 5
// instead of the empty prompt.
TEST_F(DataSearchTest, AnotherKeyThatEndsTheFieldAsksAgainWithAnEmptyField) {
  writeFile("SAMPLE.NAM", kAnna);
  type("ANNA");
  press(kDown);
  press(kEsc);
  search();
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_TRUE(promptShown(shots[5]));
  EXPECT_EQ(shots[5].rowText(11, 24, 53), std::string(30, '_'));
}

TEST_F(DataSearchTest, MissingFilesAreSkippedQuietly) {
  // With no name index the heading has an empty name but keeps the number. The record also stops
  // after its first address field, which is still reported.
  writeFile("SAMPLE.ADR", "7|ZED\r\n");
  typeSearch("ZED");
  press(kEnter);
  press(kEsc);
  search();
  const std::vector<std::string> want = {"      (#7) - LABEL NAME:", "        ZED", "", "", kPause};
  EXPECT_EQ(firstPage(), want);
}

}  // namespace
}  // namespace rw::testing
