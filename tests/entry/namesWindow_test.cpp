// The names window on the video buffer with scripted keys: its image, paging
// and scrolling, finding, editing in place, adding, deleting and selecting.
#include "entry/namesWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entry/desk.h"
#include "entry/namesWindowParts.h"
#include "platform/console.h"
#include "startAfterKill.h"
#include "store/fileCache.h"
#include "store/settings.h"
#include "support/nameIndexSets.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/screenImage.h"

namespace rw {
namespace {

namespace scan = platform::scan;

// Keys in; before chosen keys are read, the list on the screen is noted.
class PeekKeyboard : public platform::ScriptedKeyboard {
 public:
  // A mark is the number of keys read before the look. The picture is taken before the base class
  // hands over the key, so it shows the screen while the window is still waiting for that key.
  platform::KeyEvent readEvent() override {
    if (marks_.count(consumed())) {
      pages.push_back(page());
      // The buffer is copied, so later drawing does not change a shot already taken.
      shots.push_back(platform::video());
    }
    return ScriptedKeyboard::readEvent();
  }
  // The script helpers again, chaining on this class.
  PeekKeyboard& ext(std::uint8_t scanCode) { return again(ScriptedKeyboard::ext(scanCode)); }
  // Each helper queues its key through the base class and returns this class, so that peek() can
  // follow in the same chain.
  PeekKeyboard& fkey(int n) { return again(ScriptedKeyboard::fkey(n)); }
  PeekKeyboard& type(std::string_view text) { return again(ScriptedKeyboard::type(text)); }
  PeekKeyboard& enter() { return again(ScriptedKeyboard::enter()); }
  PeekKeyboard& esc() { return again(ScriptedKeyboard::esc()); }
  // Note the page before the next key queued.
  PeekKeyboard& peek() {
    // consumed() + pending() is the position the next queued key will have. With 3 keys read and 2
    // waiting the mark is 5. The sum goes on rising over several runs of the window, so one
    // keyboard can serve a whole loop of cases.
    marks_.insert(consumed() + pending());
    return *this;
  }
  // The numbers shown on rows 7 to 16, "-" for an empty row.
  static std::string page() {
    std::string out;
    for (int row = 7; row <= 16; ++row) {
      std::string n = platform::video().rowText(row, 11, 15);
      // On a row of blanks find_first_not_of gives npos, and erase(0, npos) empties the string,
      // which then becomes "-".
      n.erase(0, n.find_first_not_of(' '));
      if (!out.empty()) out += ' ';
      out += n.empty() ? "-" : n;
    }
    return out;
  }
  // Filled together with shots, one entry for each peek, so the same index in both means the same
  // moment.
  std::vector<std::string> pages;
  std::vector<platform::VideoBuffer> shots;  // the whole screen at each peek
  std::string text(std::size_t i) const { return shots.at(i).screenText(); }

 private:
  // The argument is only what the base helper returned. It is dropped because its type has no
  // peek().
  PeekKeyboard& again(ScriptedKeyboard&) { return *this; }
  std::set<std::size_t> marks_;
};

// The shared 25 people, with 13 and 14 born on no known date.
const std::string kIndex = test::replaceLine(
    test::replaceLine(test::kTwentyFivePeople, "SMITH MARY|13|2 FEB 1901|B", "SMITH MARY|13||B"),
    "LANE LUCY|14|3 MAR 1925|", "LANE LUCY|14||");

const char* const kPage1 = "1 2 3 4 5 6 7 8 9 10";
const char* const kPage2 = "11 12 13 14 15 16 17 18 19 20";
// The 25th entry has number 40, so place in the list and number differ there. The last page holds
// five entries and five empty rows.
const char* const kPage3 = "21 22 23 24 40 - - - - -";

// The editor state, the cache limits and the installed keyboard are shared by the whole program,
// so they are set here before each test. Every test starts with kIndex on the disk.
struct NamesFixture : ::testing::Test {
  NamesFixture() {
    test::useFreshSettings("SAMPLE");
    editorState() = EditorState{};
    cacheLimits() = CacheLimits{};
    platform::installKeyboard(&keys);
    platform.writeFile("SAMPLE.NAM", kIndex);
  }
  // This body runs before the members are destroyed, so the platform's own keyboard is installed
  // again while keys still exists. The limits are put back so that a test which ran without the
  // cache does not affect the next one.
  ~NamesFixture() override {
    platform::installKeyboard(&platform.keys);
    cacheLimits() = CacheLimits{};
  }
  // Without the memory for the text, the window reads the file itself.
  void useCache(bool cached) {
    // One byte is too little for the index, so the window has to read the file. With 0 the text is
    // kept in memory, which BackUpLinesOnCacheAndFile confirms through usesCache().
    cacheLimits().maxTextBytes = cached ? 0 : 1;
    // Text loaded under the former limit has to go, or the new limit would not decide how the next
    // read is done.
    desk.names.releaseNameCache();
  }

  // The keys must be queued before the call, and the script must end with one that closes the
  // window, since nothing else ends it.
  std::uint16_t run(const std::string& start) {
    std::uint16_t n = namesWindow(desk.namesWindowContext(), start);
    // Unread keys mean that the window closed earlier than the script expected. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(keys.pending(), 0u) << "keys left over";
    return n;
  }

  // Members are destroyed in reverse order, so the platform outlives the keyboard and the desk.
  test::TestPlatform platform;
  PeekKeyboard keys;
  Desk desk;
};

// ---------------------------------------------------------------- image

TEST_F(NamesFixture, ImageFieldsKeyBarAndRestoredScreen) {
  // The text lies at columns 20 to 25 of row 10, inside the area of columns 9 to 68 and rows 5 to
  // 18 that the window covers. It can only be there afterwards if the window put it back.
  platform.video.clear(0x07);
  platform.video.gotoXY(20, 10);
  platform.video.putText("BEHIND");
  keys.peek().esc();
  EXPECT_EQ(run(""), 0);
  ASSERT_EQ(keys.shots.size(), 1u);

  // What was under the window is back.
  EXPECT_EQ(platform.video.rowText(10, 20, 25), "BEHIND");
  // These are two opposite corners of the window. The same two cells are checked in the shot
  // below, where they must hold the frame.
  EXPECT_EQ(platform.video.cell(9, 5), (platform::Cell{' ', 0x07}));
  EXPECT_EQ(platform.video.cell(68, 18), (platform::Cell{' ', 0x07}));

  // The window as it stood before the key, with the key bar under it.
  const platform::VideoBuffer& shot = keys.shots[0];
  EXPECT_EQ(shot.cell(9, 5), (platform::Cell{0xDB, 0x1F}));
  EXPECT_EQ(shot.cell(68, 18), (platform::Cell{0xDB, 0x1F}));
  EXPECT_EQ(shot.rowText(6, 29, 32), "NAME");
  EXPECT_EQ(shot.cell(20, 10).attr, 0x47);  // a name field, covering what was there
  EXPECT_NE(shot.rowText(24).find("F10"), std::string::npos);
  std::string bar = shot.rowText(25);
  // rowText starts at column 1, so offset 1 puts the label at column 2.
  EXPECT_EQ(bar.find("HELP"), 1u);
  EXPECT_NE(bar.find("FIND"), std::string::npos);
  EXPECT_NE(bar.find("SAVE"), std::string::npos);
  EXPECT_NE(bar.find("ADD"), std::string::npos);
  EXPECT_NE(bar.find("SELECT"), std::string::npos);
}

TEST_F(NamesFixture, ImageCellsAndAttributes) {
  const ScreenImage& image = namesWindowImage();
  ASSERT_EQ(image.cols, 60);
  ASSERT_EQ(image.rows, 14);
  // Two bytes for each cell, the character first and then its attribute.
  ASSERT_EQ(image.bytes.size(), 60u * 14u * 2u);
  // Cell of a screen position.
  auto cell = [&](int col, int row) {
    // The image starts at column 9, row 5. For column 17, row 7 the index is (2 * 60 + 8) * 2 =
    // 256, with the attribute at 257.
    std::size_t i = (static_cast<std::size_t>(row - 5) * 60 + static_cast<std::size_t>(col - 9)) * 2;
    return std::pair<int, int>(image.bytes[i], image.bytes[i + 1]);
  };
  using P = std::pair<int, int>;
  EXPECT_EQ(cell(9, 5), P(0xDB, 0x1F));
  EXPECT_EQ(cell(30, 5), P(0xDF, 0x1F));
  EXPECT_EQ(cell(68, 5), P(0xDB, 0x1F));
  EXPECT_EQ(cell(30, 18), P(0xDC, 0x1F));
  EXPECT_EQ(cell(9, 12), P(0xDB, 0x1F));
  EXPECT_EQ(cell(68, 12), P(0xDB, 0x1F));
  EXPECT_EQ(cell(29, 6), P('N', 0x1F));
  EXPECT_EQ(cell(52, 6), P('B', 0x1F));
  EXPECT_EQ(cell(61, 6), P('G', 0x1F));
  EXPECT_EQ(cell(65, 6), P('P', 0x1F));
  EXPECT_EQ(cell(28, 6), P(' ', 0x19));
  EXPECT_EQ(cell(20, 17), P(' ', 0x19));
  // For the name and the birth date the first and last cell are checked, along with blanks around
  // them. This pins the fields to columns 17 to 46, 49 to 59 and 63, which must agree with the
  // field table in the next test.
  for (int r = 7; r <= 16; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(cell(10, r), P(' ', 0x19));
    EXPECT_EQ(cell(15, r), P(' ', 0x19));
    EXPECT_EQ(cell(16, r), P(' ', 0x19));
    EXPECT_EQ(cell(17, r), P('_', 0x47));
    EXPECT_EQ(cell(46, r), P('_', 0x47));
    EXPECT_EQ(cell(47, r), P(' ', 0x17));
    EXPECT_EQ(cell(48, r), P(' ', 0x17));
    EXPECT_EQ(cell(49, r), P('_', 0x47));
    EXPECT_EQ(cell(59, r), P('_', 0x47));
    EXPECT_EQ(cell(60, r), P(' ', 0x17));
    EXPECT_EQ(cell(62, r), P(' ', 0x17));
    EXPECT_EQ(cell(63, r), P('_', 0x47));
    EXPECT_EQ(cell(64, r), P(' ', 0x17));
    EXPECT_EQ(cell(67, r), P(' ', 0x17));
  }
}

TEST_F(NamesFixture, FieldTableHasThreeFieldsPerRowAndJumpsAtTheEdges) {
  NamesWindowState w(desk.namesWindowContext());
  // Ten rows of three fields make 30, and one more entry with column 0 ends the table. That end
  // entry has no text buffer, so buffers holds 30.
  ASSERT_EQ(w.table.size(), 31u);
  EXPECT_EQ(w.table[30].column, 0);
  for (int r = 0; r < 10; ++r) {
    SCOPED_TRACE(r);
    const FieldSpec& name = w.table[static_cast<std::size_t>(3 * r)];
    const FieldSpec& born = w.table[static_cast<std::size_t>(3 * r + 1)];
    const FieldSpec& group = w.table[static_cast<std::size_t>(3 * r + 2)];
    EXPECT_EQ(name.column, 17);
    EXPECT_EQ(born.column, 49);
    EXPECT_EQ(group.column, 63);
    for (const FieldSpec* f : {&name, &born, &group}) {
      EXPECT_EQ(f->row, 7 + r);
      // A jump of 3 entries stays in the same column. The birth date of the fifth row is entry 13,
      // and Up leads to entry 10, the birth date of the fourth. The 0 at the top and bottom rows
      // marks that there is no field to jump to, and there the list scrolls instead.
      EXPECT_EQ(f->upJump, r == 0 ? 0 : 3);
      EXPECT_EQ(f->downJump, r == 9 ? 0 : 3);
    }
    // Each size is one more than the columns on the screen: 31 for the 30 columns 17 to 46, 12 for
    // 11 and 2 for 1.
    EXPECT_EQ(name.size, 31);
    EXPECT_EQ(born.size, 12);
    EXPECT_EQ(group.size, 2);
  }
  EXPECT_EQ(w.buffers.size(), 30u);
}

TEST_F(NamesFixture, RowsShowNumberNameDateAndGroup) {
  keys.peek().esc();
  run("12");
  const platform::VideoBuffer& shot = keys.shots.at(0);
  // The number is set to the right in five columns. page() strips the blanks in front of it again.
  EXPECT_EQ(shot.rowText(7, 11, 15), "   12");
  EXPECT_EQ(shot.cell(11, 7).attr, 0x1F);
  EXPECT_EQ(shot.rowText(7, 17, 46), "SMITH JOHN____________________");
  EXPECT_EQ(shot.rowText(7, 49, 59), "1 JAN 1900_");
  EXPECT_EQ(shot.rowText(7, 63, 63), "A");
  // Five columns of number, one blank at column 16 and thirty of name. An unused part of a field
  // shows underscores, so an empty birth date is eleven of them.
  EXPECT_EQ(shot.rowText(8, 11, 46), "   13 SMITH MARY____________________");
  EXPECT_EQ(shot.rowText(8, 49, 63), "___________   B");
  EXPECT_EQ(platform.video.cell(11, 7).attr, 0x07);  // restored
}

TEST_F(NamesFixture, NumbersUseTheMonochromeAttribute) {
  for (const char* mono : {"N", "Y"}) {
    SCOPED_TRACE(mono);
    setMonochrome(std::string(mono) == "Y");
    NamesWindowState w(desk.namesWindowContext());
    // showListRow draws on nextRow and then moves it down by one. Screen row 9 is the third list
    // row, hence rows[2] below and 10 at the end.
    w.nextRow = 9;
    showListRow(w, "X", "7", "", "");
    EXPECT_EQ(platform.video.cell(15, 9).ch, '7');
    EXPECT_EQ(platform.video.cell(15, 9).attr, std::string(mono) == "N" ? 0x1F : 0x07);
    EXPECT_EQ(w.rows[2].number, "7");
    EXPECT_EQ(w.rows[2].loadedName, "X");
    EXPECT_EQ(w.nextRow, 10);
  }
}

// ---------------------------------------------------------------- reading

// The list reader backs up to the first character of a line, on the cache and on
// the file alike, and stops at the start.
TEST_F(NamesFixture, BackUpLinesOnCacheAndFile) {
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cache" : "file");
    useCache(cached);
    NameListReader reader;
    reader.open(desk.names);
    ASSERT_EQ(reader.usesCache(), cached);
    NameEntry e;
    // This leaves the reader just behind the line of number 15, the point from which each case
    // below backs up.
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(reader.readEntry(e));
    ASSERT_EQ(e.number, "15");
    struct Case {
      int back;
      const char* next;
    };
    // Backing up one line reads 15 again, and ten lines give 16 - 10 = 6. Fifteen reach the first
    // entry, and forty must stop there too rather than run past the start.
    for (Case c : {Case{1, "15"}, Case{10, "6"}, Case{14, "2"}, Case{15, "1"}, Case{40, "1"}}) {
      SCOPED_TRACE(c.back);
      // The place is noted and set again after the case, so that each case counts from the same
      // line.
      long here = reader.position();
      reader.backUpLines(c.back);
      ASSERT_TRUE(reader.readEntry(e));
      EXPECT_EQ(e.number, c.next);
      reader.setPosition(here);
    }
    reader.toEnd();
    // Ten back from the end of 25 entries is the 16th, the top of the full last page that End
    // shows in the paging cases.
    reader.backUpLines(10);
    ASSERT_TRUE(reader.readEntry(e));
    EXPECT_EQ(e.number, "16");
    reader.close();
  }
}

TEST_F(NamesFixture, MissingIndexGivesAnEmptyList) {
  std::remove(platform.path("SAMPLE.NAM").c_str());
  keys.peek().esc();
  EXPECT_EQ(run(""), 0);
  EXPECT_EQ(keys.pages.at(0), "- - - - - - - - - -");
}

// ---------------------------------------------------------------- moving

struct MoveCase {
  const char* what;
  const char* start;
  std::function<void(PeekKeyboard&)> script;  // ends with a peek before the last key
  // One page for each peek in the script, in the same order.
  std::vector<std::string> pages;
};

TEST_F(NamesFixture, PagingScrollingAndFinding) {
  auto downs = [](PeekKeyboard& k, int n) {
    for (int i = 0; i < n; ++i) k.ext(scan::kDown);
  };
  auto ups = [](PeekKeyboard& k, int n) {
    for (int i = 0; i < n; ++i) k.ext(scan::kUp);
  };
  const std::vector<MoveCase> cases = {
      {"paging",
       "",
       [](PeekKeyboard& k) {
         // PgUp from the short third page leads to entry 6, twenty entries back from the end of
         // the 25, and not to 11. End then shows the last ten entries as a full page, unlike the
         // page PgDn reaches.
         k.peek().ext(scan::kPgDn).peek().ext(scan::kPgDn).peek().ext(scan::kPgUp).peek().ext(scan::kEnd);
         k.ext(scan::kEnd).peek().ext(scan::kHome).ext(scan::kHome).peek().esc();
       },
       {kPage1, kPage2, kPage3, "6 7 8 9 10 11 12 13 14 15", "16 17 18 19 20 21 22 23 24 40", kPage1}},
      {"PgDn past the end and back",
       "",
       [](PeekKeyboard& k) {
         // The third PgDn leaves an empty page. PgUp from there gives the same page as from the
         // third one, since both stand at the end of the list.
         k.ext(scan::kPgDn).ext(scan::kPgDn).ext(scan::kPgDn).peek().ext(scan::kPgUp).peek().esc();
       },
       {"- - - - - - - - - -", "6 7 8 9 10 11 12 13 14 15"}},
      {"scrolling at the edges",
       "",
       [&](PeekKeyboard& k) {
         // Nine steps take the cursor from the top row to the bottom one without moving the list.
         // Only the tenth scrolls.
         downs(k, 9);
         k.peek().ext(scan::kDown).peek();
         downs(k, 1);  // still on the bottom row: one more
         k.peek();
         // Nine steps up again only move the cursor. The next two scroll back to the first entry,
         // and the last Up finds nothing above it and changes nothing.
         ups(k, 9);
         k.peek().ext(scan::kUp).peek().ext(scan::kUp).peek().ext(scan::kUp).peek().esc();
       },
       {kPage1, "2 3 4 5 6 7 8 9 10 11", "3 4 5 6 7 8 9 10 11 12", "3 4 5 6 7 8 9 10 11 12",
        "2 3 4 5 6 7 8 9 10 11", kPage1, kPage1}},
      {"opens at number 12",
       "12",
       [](PeekKeyboard& k) { k.peek().esc(); },
       {"12 13 14 15 16 17 18 19 20 21"}},
      {"opens at the first entry with an empty start", "", [](PeekKeyboard& k) { k.peek().esc(); }, {kPage1}},
      {"find a pattern, then find next",
       "",
       [](PeekKeyboard& k) {
         // The pattern is typed in small letters and finds SMITH JOHN by the beginnings of both
         // words. The entry found becomes the top row.
         k.fkey(3).type("smi jo").enter().peek();
         // Enter alone takes the proposed pattern, and the search goes on behind the last match,
         // so it reaches 23 and not 12 again.
         k.fkey(3).enter().peek();                // the pattern is proposed again
         k.fkey(3).enter().enter().peek().esc();  // nothing after 23: "No matches"
       },
       {"12 13 14 15 16 17 18 19 20 21", "23 24 40 - - - - - - -", "- - - - - - - - - -"}},
      {"find a number from anywhere",
       "",
       [](PeekKeyboard& k) {
         k.ext(scan::kPgDn).ext(scan::kPgDn).fkey(3).type("5").enter().peek();
         // Unlike a name pattern, a number is found again even when it already stands on the top
         // row.
         k.fkey(3).type("5").enter().peek().esc();
       },
       {"5 6 7 8 9 10 11 12 13 14", "5 6 7 8 9 10 11 12 13 14"}},
      {"find nothing, then PgDn brings the list back",
       "",
       [](PeekKeyboard& k) { k.fkey(3).type("zzz").enter().enter().peek().ext(scan::kPgDn).peek().esc(); },
       {"- - - - - - - - - -", kPage1}},
      {"Esc at FIND keeps the page",
       "",
       [](PeekKeyboard& k) { k.ext(scan::kPgDn).fkey(3).type("smi").esc().peek().esc(); },
       {kPage2}},
      {"F5, F6 and F7 start over",
       "12",
       [](PeekKeyboard& k) {
         // The start at 12 and each PgDn take the list off its first page, so that every one of
         // the three keys has something to bring back.
         k.fkey(5).peek().ext(scan::kPgDn).fkey(6).peek().ext(scan::kPgDn).fkey(7).peek().esc();
       },
       {kPage1, kPage1, kPage1}},
      {"Enter on the bottom row keeps the page",
       "",
       [&](PeekKeyboard& k) {
         // Three Enters pass through the three fields of the bottom row. Leaving the last of them
         // must not scroll the list as Down would.
         downs(k, 9);
         k.enter().enter().enter().peek().esc();
       },
       {kPage1}},
      {"F1 and other keys keep the page",
       "12",
       [](PeekKeyboard& k) { k.fkey(1).esc().fkey(2).fkey(4).peek().esc(); },
       {"12 13 14 15 16 17 18 19 20 21"}},
  };
  for (bool cached : {true, false}) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (cached ? " (cache)" : " (file)"));
      useCache(cached);
      // The keyboard is shared by the cases, so the pages of the case before have to go before the
      // lists are compared.
      keys.pages.clear();
      keys.shots.clear();
      c.script(keys);
      EXPECT_EQ(run(c.start), 0);
      EXPECT_EQ(keys.pages, c.pages);
      // Moving and finding must neither write the index nor count a change.
      EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
      EXPECT_EQ(desk.changeCount, 0);
    }
  }
}

// F1 shows NAMES.HLP over the window and gives the same page back.
TEST_F(NamesFixture, F1ShowsTheNamesHelp) {
  platform.writeFile("NAMES.HLP", "HELP FOR THE NAMES LIST\r\n");
  // The first look comes while the help is open. The first Esc closes it, the second look sees the
  // list again, and the last Esc closes the window.
  keys.fkey(1).peek().esc().peek().esc();
  run("12");
  ASSERT_EQ(keys.shots.size(), 2u);
  EXPECT_NE(keys.text(0).find("HELP FOR THE NAMES LIST"), std::string::npos);
  EXPECT_EQ(keys.text(1).find("HELP FOR THE NAMES LIST"), std::string::npos);
  EXPECT_EQ(keys.pages.at(1), "12 13 14 15 16 17 18 19 20 21");
}

TEST_F(NamesFixture, FailedSearchSaysSo) {
  // The look is taken before the Enter that answers the message. The pattern typed as zzz is shown
  // in capitals.
  keys.fkey(3).type("zzz").enter().peek().enter().esc();
  run("");
  ASSERT_EQ(keys.shots.size(), 1u);
  EXPECT_NE(keys.text(0).find("No matches for:"), std::string::npos);
  EXPECT_NE(keys.text(0).find("ZZZ"), std::string::npos);
  EXPECT_NE(keys.text(0).find("Type <ENTER> to continue"), std::string::npos);
}

// ---------------------------------------------------------------- selecting

TEST_F(NamesFixture, SelectReturnsTheNumberOnTheCursorRow) {
  struct Case {
    const char* what;
    const char* start;
    std::function<void(PeekKeyboard&)> script;
    // The value 0 stands both for Esc and for a row without a number, so the caller sees no
    // difference between the two.
    std::uint16_t result;
  };
  const std::vector<Case> cases = {
      {"top row", "12", [](PeekKeyboard& k) { k.fkey(10); }, 12},
      {"second row, birth date field", "12", [](PeekKeyboard& k) { k.enter().ext(scan::kDown).fkey(10); },
       13},
      {"number 40 on the last row", "", [](PeekKeyboard& k) { k.ext(scan::kEnd).ext(scan::kEnd).fkey(10); },
       40},
      {"an empty row", "", [](PeekKeyboard& k) { k.fkey(9).fkey(10); }, 0},
      {"Esc", "12", [](PeekKeyboard& k) { k.esc(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script(keys);
    EXPECT_EQ(run(c.start), c.result);
  }
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
}

// ---------------------------------------------------------------- saving

using test::replaceLine;

TEST_F(NamesFixture, EditedBirthDateSavedAtThePromptAndShownAgain) {
  // On 12's row: Enter to BORN, a new date, PgDn: "Save changes?" with Y.
  keys.enter().type("2 JAN 1900").ext(scan::kPgDn).peek().enter().peek().esc();
  EXPECT_EQ(run("12"), 0);
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"),
            replaceLine(kIndex, "SMITH JOHN|12|1 JAN 1900|A", "SMITH JOHN|12|2 JAN 1900|A"));
  // One edit counts twice here, because rowsEdited adds to the count each time it finds an edit,
  // and this path looks before the prompt and again for the save. Saving with F8 counts once.
  EXPECT_EQ(desk.changeCount, 2);
  ASSERT_EQ(keys.shots.size(), 2u);
  EXPECT_NE(keys.text(0).find("Save changes?"), std::string::npos);
  EXPECT_EQ(keys.shots[0].rowText(11, 39, 39), "Y");  // the proposed answer
  // After a save the PgDn that raised the prompt is not carried out. The list shows the same page
  // again with the new date.
  EXPECT_EQ(keys.pages[1], "12 13 14 15 16 17 18 19 20 21");
  EXPECT_EQ(keys.shots[1].rowText(7, 49, 59), "2 JAN 1900_");
  EXPECT_FALSE(platform.fileExists("NAME.TMP"));
}

TEST_F(NamesFixture, AnswerOtherThanYDropsTheEditAndActsOnTheKey) {
  keys.enter().type("2 JAN 1900").ext(scan::kPgDn).type("n").enter().peek().esc();
  EXPECT_EQ(run("12"), 0);
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
  // With the answer N the PgDn does take effect: the page of 12 to 21 is followed by the one that
  // starts at 22.
  EXPECT_EQ(keys.pages.at(0), "22 23 24 40 - - - - - -");
}

TEST_F(NamesFixture, EscAtThePromptKeepsTheProposedYes) {
  keys.enter().type("2 JAN 1900").ext(scan::kPgDn).esc().peek().esc();
  run("12");
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"),
            replaceLine(kIndex, "SMITH JOHN|12|1 JAN 1900|A", "SMITH JOHN|12|2 JAN 1900|A"));
}

TEST_F(NamesFixture, EscAfterEditsWritesNothingAndAsksNothing) {
  // No key is queued for a prompt. If one came up, the script would not bring the window to its
  // end.
  keys.type("SMYTHE JOHN").enter().type("1999").esc();
  EXPECT_EQ(run("12"), 0);
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
  EXPECT_EQ(desk.changeCount, 0);
}

TEST_F(NamesFixture, F8SavesNameAndGroupEditsInTheirPlaces) {
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cache" : "file");
    useCache(cached);
    // The former pass has changed the file, so each pass puts the starting index back. The same
    // holds for the count and the noted pages.
    platform.writeFile("SAMPLE.NAM", kIndex);
    desk.changeCount = 0;
    keys.pages.clear();
    // Row of 13: a new name and group; row of 15: a new group only.
    keys.ext(scan::kDown).type("SMITH MARIE").enter().enter().type("C");
    // The cursor is in the group field of 13, and Down keeps the column, so two steps lead to the
    // group field of 15.
    keys.ext(scan::kDown).ext(scan::kDown).type("D").fkey(8).peek().esc();
    EXPECT_EQ(run("12"), 0);
    std::string expected = replaceLine(kIndex, "SMITH MARY|13||B", "SMITH MARIE|13||C");
    expected = replaceLine(expected, "MOORE MAX|15||", "MOORE MAX|15||D");
    EXPECT_EQ(platform.readFile("SAMPLE.NAM"), expected);
    // Two rows were edited but saved together, which counts as one change.
    EXPECT_EQ(desk.changeCount, 1);
    EXPECT_EQ(keys.pages.at(0), "12 13 14 15 16 17 18 19 20 21");
    // A cached text that still held the old name would bring it back on the screen. The cache may
    // be empty or loaded anew, but not left as it was.
    EXPECT_FALSE(desk.names.cache().loaded() &&
                 desk.names.cache().text.find("SMITH MARY") != std::string::npos);
  }
}

TEST_F(NamesFixture, F8WithNothingChangedWritesNothing) {
  keys.fkey(8).peek().esc();
  run("12");
  // A rewrite goes through NAME.TMP and a rename, so an empty list of renames shows that the index
  // was not replaced by an equal copy.
  EXPECT_TRUE(platform.dos.renames.empty());
  EXPECT_EQ(keys.pages.at(0), "12 13 14 15 16 17 18 19 20 21");
}

TEST_F(NamesFixture, AddBrownAnnGivesTheNextNumberAndShowsHer) {
  for (bool viaPrompt : {false, true}) {
    SCOPED_TRACE(viaPrompt ? "PgDn and Y" : "F8");
    platform.writeFile("SAMPLE.NAM", kIndex);
    desk.changeCount = 0;
    // The desk is shared by both passes. The number given in the first is forgotten here, so that
    // the second also gets 41.
    desk.names.lastAssignedNumber = 0;
    keys.pages.clear();
    keys.fkey(9).peek().type("BROWN ANN").enter().type("1 MAY 1900").enter().type("B");
    if (viaPrompt) {
      keys.ext(scan::kPgDn).enter();
    } else {
      keys.fkey(8);
    }
    keys.peek().fkey(10);
    // The highest number in the index is 40, so the new person gets 41. F10 on the new row returns
    // it, which shows that the row received its number when it was saved.
    EXPECT_EQ(run(""), 41);
    EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex + "BROWN ANN|41|1 MAY 1900|B\r\n");
    EXPECT_EQ(desk.changeCount, 1);
    EXPECT_EQ(keys.pages.at(0), "- - - - - - - - - -");
    EXPECT_EQ(keys.pages.at(1), "41 - - - - - - - - -");
  }
}

// Blanking the name of 12 and saving deletes 12 from every data file and
// from the index; the person form, which showed 12, becomes blank.
TEST_F(NamesFixture, BlankedNameDeletesThePerson) {
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cache" : "file");
    useCache(cached);
    platform.writeFile("SAMPLE.NAM", kIndex);
    platform.writeFile("SAMPLE.GEN",
                       "12|1 JAN 1900||||||||||||||||||||||\r\n"
                       "13|||||12||||||||||||||||||\r\n");
    platform.writeFile("SAMPLE.BIO", "\r\n|12\r\nText.\r\n\r\n|\r\n");
    platform.writeFile("SAMPLE.ADR", "12|JOHN|||||\r\n13|MARY|||||\r\n");
    // The form has to hold the same number as the deleted row, otherwise it would be left alone,
    // as a later test checks.
    desk.person.number = "12";
    desk.person.name = "SMITH JOHN";
    desk.changeCount = 0;
    keys.pages.clear();
    // A single blank typed over the name counts as an empty name. On a row that has a number, that
    // means deletion.
    keys.type(" ").enter().fkey(8).peek().esc();
    EXPECT_EQ(run("12"), 0);
    EXPECT_EQ(platform.readFile("SAMPLE.NAM"), replaceLine(kIndex, "SMITH JOHN|12|1 JAN 1900|A\r\n", ""));
    // The line of 12 is gone. In the line of 13, which referred to 12, only the number is taken
    // out and the separators stay, so the later fields keep their places.
    EXPECT_EQ(platform.readFile("SAMPLE.GEN"), "13|||||||||||||||||||||||\r\n");
    EXPECT_EQ(platform.readFile("SAMPLE.BIO"), "\r\n");
    EXPECT_EQ(platform.readFile("SAMPLE.ADR"), "13|MARY|||||\r\n");
    EXPECT_EQ(desk.person.number, "");
    EXPECT_EQ(desk.person.name, "");
    EXPECT_EQ(desk.changeCount, 1);
    EXPECT_EQ(keys.pages.at(0), "13 14 15 16 17 18 19 20 21 22");
    EXPECT_FALSE(platform.fileExists("DELETE1.TMP"));
  }
}

// A kill -9 at every write and rename of a deletion, then KINDESK's start:
// the set is as it was (the kill came before the deletion was recorded) or
// as after the whole deletion, name index included, and then the user is
// told in one line.
TEST_F(NamesFixture, AKillAtAnyStepOfADeletionIsFinishedAtTheNextStart) {
  const std::map<std::string, std::string> before = {
      {"SAMPLE.NAM", kIndex},
      {"SAMPLE.GEN", "12|1 JAN 1900||||||||||||||||||||||\r\n13|||||12||||||||||||||||||\r\n"},
      {"SAMPLE.BIO", "\r\n|12\r\nText.\r\n\r\n|\r\n"},
      {"SAMPLE.REF", "|12\r\nA source.\r\n|\r\n|13\r\nAnother.\r\n|\r\n"},
      {"SAMPLE.ADR", "12|JOHN|||||\r\n13|MARY|||||\r\n"}};
  const std::map<std::string, std::string> after = {
      {"SAMPLE.NAM", replaceLine(kIndex, "SMITH JOHN|12|1 JAN 1900|A\r\n", "")},
      {"SAMPLE.GEN", "13|||||||||||||||||||||||\r\n"},
      {"SAMPLE.BIO", "\r\n"},
      {"SAMPLE.REF", "|13\r\nAnother.\r\n|\r\n"},
      {"SAMPLE.ADR", "13|MARY|||||\r\n"}};
  // The files are compared byte for byte and as a set. One old file among new ones fails both
  // comparisons, which is how a half-finished deletion shows.
  const auto holds = [&](const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files)
      if (platform.readFile(name) != bytes) return false;
    return true;
  };
  std::string told;
  // Collects whatever is on the screen during a pause, so the start's message can be checked
  // without a key being read.
  platform.clock.duringPause = [&] { told += platform.video.screenText(); };
  int recorded = 0;
  // The loop has no upper limit. It ends when n is larger than the number of steps, for then the
  // deletion runs to its end without a kill.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    for (const auto& [name, bytes] : before) platform.writeFile(name, bytes);
    // Both caches may still hold text from the round before, while the files have just been set
    // back.
    desk.names.releaseNameCache();
    desk.personFile.releasePersonCache();
    // A kill can leave some of these keys unread. They are read off after the call, or the next
    // round would begin with them.
    keys.type(" ").enter().fkey(8).esc();
    const bool killed =
        test::killedAtStep(platform.dos, n, [&] { namesWindow(desk.namesWindowContext(), "12"); });
    while (keys.pending() > 0) keys.readEvent();
    // The run without a kill is the model for the others: the files are as after the deletion and
    // no journal is left.
    if (!killed) {
      EXPECT_TRUE(holds(after));
      EXPECT_FALSE(platform.fileExists("SAMPLE.JNL"));
      break;
    }
    told.clear();
    // True means that the start found a recorded deletion and finished it. Otherwise the kill came
    // too early, so the old files must be untouched and nothing may be said.
    if (test::startAfterKill("SAMPLE.JNL")) {
      ++recorded;
      EXPECT_TRUE(holds(after));
      EXPECT_NE(told.find("INTERRUPTED DELETION OF PERSON 12 FINISHED"), std::string::npos) << told;
    } else {
      EXPECT_TRUE(holds(before));
      EXPECT_EQ(told, "");
    }
    EXPECT_FALSE(platform.fileExists("SAMPLE.JNL"));
    for (const char* temp : {"DELETE1.TMP", "NAME.TMP"}) EXPECT_FALSE(platform.fileExists(temp)) << temp;
  }
  // Without this lower bound the test would also pass if no kill ever fell after the recording.
  EXPECT_GE(recorded, 5) << "a kill before each of the five replacements";
}

TEST_F(NamesFixture, DeletingAnotherPersonLeavesTheFormAlone) {
  desk.person.number = "7";
  desk.person.name = "GREEN GUS";
  keys.ext(scan::kDown).type(" ").enter().fkey(8).esc();
  run("12");
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), replaceLine(kIndex, "SMITH MARY|13||B\r\n", ""));
  EXPECT_EQ(desk.person.number, "7");
  EXPECT_EQ(desk.person.name, "GREEN GUS");
}

TEST_F(NamesFixture, NoSpaceForNameTmpLeavesTheIndex) {
  // 100 bytes are less than the index needs, so the rewrite cannot be made.
  platform.dos.setFreeBytes(100, 512);
  keys.enter().type("2 JAN 1900").fkey(8).enter().esc();  // Enter answers the continue prompt
  run("12");
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
  EXPECT_FALSE(platform.fileExists("NAME.TMP"));
}

// The disk fills while NAME.TMP is written: the index keeps its old bytes,
// the cut-short NAME.TMP is gone, and the user is told, each line of the
// message from column 1.
TEST_F(NamesFixture, DiskFullWhileWritingNameTmpKeepsTheIndex) {
  // Writing fails after 40 bytes, which is less than the index, so NAME.TMP is begun but cannot be
  // completed.
  platform.dos.writeBudget = 40;
  keys.enter().type("2 JAN 1900").fkey(8).peek().enter().esc();
  run("12");
  platform.dos.writeBudget = -1;
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
  EXPECT_FALSE(platform.fileExists("NAME.TMP"));
  ASSERT_EQ(keys.shots.size(), 1u);
  int found = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = keys.shots[0].rowText(row);
    for (const char* line : {"TEMPORARY FILE CREATION ERROR!", "UNABLE TO WRITE NAME.TMP"}) {
      if (text.find(line) == std::string::npos) continue;
      ++found;
      // rfind with position 0 looks only at the start of the row, so 0 means that the row begins
      // with the message line.
      EXPECT_EQ(text.rfind(line, 0), 0u) << text;
    }
  }
  // Each of the two message lines has to be on the screen exactly once.
  EXPECT_EQ(found, 2);
}

// An index whose last entry has no line end keeps that entry when rewritten.
TEST_F(NamesFixture, RewriteKeepsALastEntryWithoutLineEnd) {
  platform.writeFile("SAMPLE.NAM", "SMITH JOHN|12|1 JAN 1900|A\r\nSMITH MARY|13||B");
  // The state is filled by hand and saveEditedRows called directly, without running the window.
  // Number 13 stands in no row, so it can only come from the old file, and it gains the line end
  // it lacked.
  NamesWindowState w(desk.namesWindowContext());
  w.rows[0].number = "12";
  w.rows[0].name = "SMITH JON";
  w.rows[0].birthDate = "1900";
  w.rows[0].group = "A";
  saveEditedRows(w);
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), "SMITH JON|12|1900|A\r\nSMITH MARY|13||B\r\n");
}

// Lines of two, or five and more, fields are one entry each: an edit of
// another entry keeps every line it does not touch byte for byte.
TEST_F(NamesFixture, OddLinesSurviveAnEditByteForByte) {
  const std::string odd =
      "TWO|7\r\n"
      "MANY|8|D|G|X|Y|Z\r\n"
      "SMITH JOHN|12|1 JAN 1900|A\r\n"
      "JUNK\r\n"
      "\r\n"
      "LONG NUMBER|1234567||\r\n"
      "LAST|13||B";
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cache" : "file");
    platform.writeFile("SAMPLE.NAM", odd);
    // Called after the file is written, so that no text from the pass before remains in the cache.
    useCache(cached);
    NameListReader reader;
    reader.open(desk.names);
    NameEntry e;
    std::string numbers;
    while (reader.readEntry(e)) numbers += e.number + "/" + e.group + " ";
    reader.close();
    // The reader passes over JUNK and the empty line, which have no number, cuts 1234567 to its
    // five-character field, and takes the fourth field as the group whatever follows it. None of
    // this may reach the file, where these lines stay whole.
    EXPECT_EQ(numbers, "7/ 8/G 12/A 12345/ 13/B ");

    keys.enter().type("2 JAN 1900").fkey(8).esc();
    run("12");
    EXPECT_EQ(platform.readFile("SAMPLE.NAM"),
              "TWO|7\r\n"
              "MANY|8|D|G|X|Y|Z\r\n"
              "SMITH JOHN|12|2 JAN 1900|A\r\n"
              "JUNK\r\n"
              "\r\n"
              "LONG NUMBER|1234567||\r\n"
              "LAST|13||B\r\n");
  }
}

TEST_F(NamesFixture, NameTmpThatCannotBeCreatedIsTold) {
  // A folder of that name makes creating the file fail, a different case from a disk that fills
  // while it is written.
  std::filesystem::create_directory(platform.path("NAME.TMP"));
  keys.enter().type("2 JAN 1900").fkey(8).peek().enter().esc();
  run("12");
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), kIndex);
  ASSERT_EQ(keys.shots.size(), 1u);
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += keys.shots[0].rowText(row) + "\n";
  EXPECT_NE(screen.find("UNABLE TO CREATE NAME.TMP"), std::string::npos) << screen;
}

// Data after a Ctrl+Z would be lost by the rewrite: it is refused and told.
TEST_F(NamesFixture, IndexWithACtrlZInsideIsNotRewritten) {
  // The escape ends before the H, which is not a hexadecimal digit, so this is one Ctrl+Z byte
  // followed by a line.
  const std::string bytes = std::string(kIndex) + "\x1aHIDDEN|99||\r\n";
  platform.writeFile("SAMPLE.NAM", bytes);
  keys.enter().type("2 JAN 1900").fkey(8).esc();
  std::string alert;
  // This alert is shown for a pause and does not wait for a key, so a peek could not catch it. The
  // clock reads the screen at the start of the pause instead.
  struct Looking : platform::TestClock {
    std::string* seen;
    const platform::VideoBuffer* video;
    void sleepMilliseconds(int ms) override {
      for (int row = 1; row <= 25; ++row) *seen += video->rowText(row) + "\n";
      TestClock::sleepMilliseconds(ms);
    }
  } clock;
  clock.seen = &alert;
  clock.video = &platform.video;
  platform::installClock(&clock);
  run("12");
  // The local clock ends with this test, so the platform's own is installed again before that.
  platform::installClock(&platform.clock);
  EXPECT_EQ(platform.readFile("SAMPLE.NAM"), bytes);
  EXPECT_NE(alert.find("SAMPLE.NAM"), std::string::npos) << alert;
  // The place is counted from 0. The Ctrl+Z directly follows the index, so its offset equals the
  // length of kIndex.
  EXPECT_NE(alert.find("byte " + std::to_string(std::string(kIndex).size())), std::string::npos) << alert;
}

TEST_F(NamesFixture, RowsEditedCountsAChangeEachTimeItFindsOne) {
  NamesWindowState w(desk.namesWindowContext());
  w.nextRow = 7;
  showListRow(w, "A", "1", "", "");
  // An empty row as F9 leaves it: with no number and no name it counts neither as edited nor as
  // added.
  showListRow(w, "", "", "", "");
  EXPECT_EQ(rowsEdited(w), 0);
  EXPECT_EQ(rowsAdded(w), 0);
  w.rows[1].name = "NEW";
  EXPECT_EQ(rowsAdded(w), 1);
  EXPECT_EQ(rowsEdited(w), 0);  // a row without a number is added, not edited
  w.rows[0].group = "Z";
  EXPECT_EQ(rowsEdited(w), 1);
  EXPECT_EQ(rowsEdited(w), 1);
  // Two calls found the same edit and each added one. The count therefore tells that something
  // changed, not how many edits were made.
  EXPECT_EQ(desk.changeCount, 2);
}

}  // namespace
}  // namespace rw
