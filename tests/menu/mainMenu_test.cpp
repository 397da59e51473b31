// The main menu on the video buffer: its image, the entries and their exit
// statuses, and the first run.
#include "menu/mainMenu.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "menu/setupScreen.h"
#include "menuFixture.h"
#include "store/changeJournal.h"
#include "support/randomContent.h"

namespace rw::testing {
namespace {

// Runs menu::mainMenu on a scripted keyboard and compares what it paints, returns and saves. A
// test writes its files, queues the keys and sets keys.beforeRead before the call, as mainMenu
// comes back once the script reaches an entry that ends it. The hook gets the number of keys read
// so far, so n == 2 sees the screen just before the third key. Flags set in the hook are checked
// after the return. menuCell gives the expected image, MainMenuTest isolates the share folder, and
// the first-run tests pass START.
struct Expected {
  std::uint8_t ch;
  // A text-mode attribute: the high hex digit is the background and the low one the foreground, so
  // 0x1F is white on blue.
  std::uint8_t attr;
};

// The menu screen cell by cell, from the rows and columns of its layout.
Expected menuCell(int c, int r) {
  // Columns run from 1 to 80 and rows from 1 to 25. The checks go from the outside in and rely on
  // the ones before: past this line r is 2 to 23 and c is 4 to 77.
  if (r == 1 || r >= 24 || c <= 3 || c >= 78) return {' ', 0x00};
  // The sides come before the top and bottom edges, so a corner such as column 4 of row 2 is the
  // full block 219, not a half block.
  if (c == 4 || c == 77) return {219, 0x71};
  if (r == 2) return {223, 0x71};
  if (r == 23) return {220, 0x71};
  // Tells whether column c falls inside s when s starts at column from, and if so puts that
  // character in out. On false out is untouched, so calls can be chained with ||. ROOTWEAVE from
  // column 36 covers 36 to 44, and column 40 gives s[4], the W.
  auto within = [&](std::string_view s, int from, std::uint8_t a, Expected& out) {
    if (c < from || c >= from + static_cast<int>(s.size())) return false;
    out = {static_cast<std::uint8_t>(s[c - from]), a};
    return true;
  };
  Expected e{};
  if (r == 3 && within("ROOTWEAVE", 36, 0x70, e)) return e;
  if (r == 22 && within("ENTER SELECTION:", 31, 0x70, e)) return e;
  // The two-column entry field as the menu paints it. While the editor waits there it shows
  // underscores in 0x74, so a test that looks at that moment has to replace these two cells.
  if (r == 22 && (c == 48 || c == 49)) return {' ', 0x40};
  // Rows 4 and 5 end here as plain panel, so a caller that expects banner text there must lay it
  // over this result.
  if (r < 6 || r > 20 || c < 16 || c > 65) return {' ', 0x71};
  // The outer box.
  if (r == 6) return {static_cast<std::uint8_t>(c == 16 ? 201 : c == 65 ? 187 : 205), 0x1F};
  if (r == 20) return {static_cast<std::uint8_t>(c == 16 ? 200 : c == 65 ? 188 : 205), 0x1F};
  if (c == 16 || c == 65) return {186, 0x1F};
  // One blank column on each side keeps the boxes apart. It is tested before the title, so the red
  // bar of row 7 spans columns 18 to 63 only.
  if (c == 17 || c == 64) return {' ', 0x1F};
  if (r == 7) return within("MAIN MENU", 36, 0x4F, e) ? e : Expected{' ', 0x4F};
  // The inner box and its items.
  if (r == 8) return {static_cast<std::uint8_t>(c == 18 ? 201 : c == 63 ? 187 : 205), 0x1F};
  if (r == 19) return {static_cast<std::uint8_t>(c == 18 ? 200 : c == 63 ? 188 : 205), 0x1F};
  // The divider above the letter entries joins the double sides with the mixed pieces 199 and 182,
  // so it must be tested before the plain sides.
  if (r == 16) return {static_cast<std::uint8_t>(c == 18 ? 199 : c == 63 ? 182 : 196), 0x1F};
  if (c == 18 || c == 63) return {186, 0x1F};
  const char* items[] = {"1 DATA ENTRY", "2 PRINT UTILITIES", "3 MISCELLANEOUS UTILITIES", "4 ADDRESS BOOK"};
  if (r >= 10 && r <= 13) {
    // Row 10 is item 0 and row 13 is item 3. The digit and its blank stand at columns 31 and 32,
    // the words from 33 on in light grey.
    const std::string_view item = items[r - 10];
    if (within(item.substr(0, 2), 31, 0x1F, e)) return e;
    if (within(item.substr(2), 33, 0x17, e)) return e;
    // The padding right of the words keeps 0x17 up to column 62, however short the item is.
    return {' ', static_cast<std::uint8_t>(c >= 33 ? 0x17 : 0x1F)};
  }
  // Unlike in rows 10 to 13, the padding beside these words falls through to 0x1F. S stands at
  // column 34 and CHANGE SETUP fills 36 to 47.
  if (r == 17 && (within("S ", 34, 0x1F, e) || within("CHANGE SETUP", 36, 0x17, e))) return e;
  if (r == 18 && (within("Q ", 33, 0x1F, e) || within("QUIT ROOTWEAVE", 35, 0x17, e))) return e;
  return {' ', 0x1F};
}

class MainMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The installed share folder of these tests: empty unless a test fills it.
    const char* old = std::getenv("ROOTWEAVE_SHARE");
    // Copied at once, because the setenv below may invalidate the text that getenv points to.
    oldShare = old ? old : "";
    std::filesystem::create_directories(shareDir());
    ::setenv("ROOTWEAVE_SHARE", shareDir().c_str(), 1);
  }
  void TearDown() override {
    // An unset variable and an empty one both leave oldShare empty, so both end up unset.
    if (oldShare.empty())
      ::unsetenv("ROOTWEAVE_SHARE");
    else
      ::setenv("ROOTWEAVE_SHARE", oldShare.c_str(), 1);
    MenuTest::TearDown();
  }
  std::string shareDir() const { return tp.dir() + "/share"; }
  // Wants the title and the prompt together, at the columns menuCell gives them, so a partly
  // painted menu does not count.
  bool menuShown() const { return text(7, 36, 44) == "MAIN MENU" && text(22, 31, 46) == "ENTER SELECTION:"; }
  bool setupShown() const { return text(1, 32, 48) == "SETUP INFORMATION"; }

  std::string oldShare;
  RecordingPrinter printer;
};

TEST_F(MainMenuTest, MenuImageWithTheBanner) {
  // The first of the eleven lines shows up in the banner as [FAMILY] and the last as <LPT2>.
  writeFile("KINCFG.DAT", configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT2"}));
  bool looked = false;
  keys.beforeRead = [&](std::size_t n) {
    // Compares only before the first key, while the field is still empty.
    if (n != 0) return;
    looked = true;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        Expected e = menuCell(c, r);
        if (r == 22 && (c == 48 || c == 49)) e = {'_', 0x74};  // the field under the editor
        const platform::Cell got = video.cell(c, r);
        // The column minus the start column is the index into the literal: column 17 gives the F
        // of [FAMILY], column 60 the < of <LPT2>.
        if (r == 5 && c >= 16 && c <= 23) e = {static_cast<std::uint8_t>("[FAMILY]"[c - 16]), 0x70};
        if (r == 5 && c >= 60 && c <= 65) e = {static_cast<std::uint8_t>("<LPT2>"[c - 60]), 0x70};
        if (r == 4 && c >= 34 && c <= 46) e = {static_cast<std::uint8_t>(" Version 9.1 "[c - 34]), 0x70};
        EXPECT_EQ(got.ch, e.ch) << "col " << c << " row " << r;
        EXPECT_EQ(got.attr, e.attr) << "col " << c << " row " << r;
      }
    EXPECT_EQ(video.cursorCol(), 48);
    EXPECT_EQ(video.cursorRow(), 22);
  };
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({}, printer), 0);
  // Without this the test would pass even if the hook had not run and no cell had been compared.
  EXPECT_TRUE(looked);
}

// The tenth configuration line, Y, turns monochrome on. In colour the three cells are 0x4F, 0x17
// and 0x71, as menuCell has them: the red and grey backgrounds become reverse video 0x70, the blue
// one becomes 0x07.
TEST_F(MainMenuTest, MonochromeMapsTheImage) {
  writeFile("KINCFG.DAT", configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "Y", "LPT1"}));
  keys.beforeRead = [&](std::size_t n) {
    if (n != 0) return;
    EXPECT_EQ(video.cell(36, 7).attr, 0x70) << "white on red";
    EXPECT_EQ(video.cell(33, 10).attr, 0x07) << "light grey on blue";
    EXPECT_EQ(video.cell(4, 10).attr, 0x70) << "the grey panel";
  };
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({}, printer), 0);
}

struct EntryCase {
  const char* name;
  std::string typed;
  // What mainMenu returns: 100 plus the item's number, or 0 for quitting. The driver tests script
  // the same numbers as the menu's exit statuses.
  int status;
};

class MenuEntries : public MainMenuTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MenuEntries, ExitStatus) {
  typeLine(GetParam().typed);
  EXPECT_EQ(menu::mainMenu({}, printer), GetParam().status);
  // Enter must have been read too: an entry that fills both columns, such as 1X, still waits for
  // it.
  EXPECT_EQ(keys.pending(), 0u);
}

// 1X counts as 1 and a leading blank is skipped, while 12 names no item (see MenuShownAgain): the
// digits are taken as one number and a letter after them is ignored. After Q the second character
// makes no difference.
INSTANTIATE_TEST_SUITE_P(Table, MenuEntries,
                         ::testing::Values(EntryCase{"One", "1", 101}, EntryCase{"Two", "2", 102},
                                           EntryCase{"Three", "3", 103}, EntryCase{"Four", "4", 104},
                                           EntryCase{"LowerQ", "q", 0}, EntryCase{"UpperQ", "Q", 0},
                                           EntryCase{"OneX", "1X", 101}, EntryCase{"QX", "QX", 0},
                                           EntryCase{"BlankThenThree", " 3", 103}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RepaintCase {
  const char* name;
  std::string typed;
};

class MenuShownAgain : public MainMenuTest, public ::testing::WithParamInterface<RepaintCase> {};

// An entry that names no item paints the menu again and waits for the next.
TEST_P(MenuShownAgain, AfterEntry) {
  // Keys count from 0, so the index of Enter equals the length of the entry: for 12 the keys 1, 2
  // and Enter are 0, 1 and 2, and the next entry begins at 3.
  const std::size_t enter = GetParam().typed.size();
  bool checked = false;
  keys.beforeRead = [&](std::size_t n) {
    if (n == enter) video.setCell(1, 1, {'X', 0x4E});  // a mark the repaint must remove
    if (n == enter + 1) {
      checked = true;
      EXPECT_EQ(video.cell(1, 1).ch, ' ') << "the screen was painted again";
      EXPECT_TRUE(menuShown());
      EXPECT_EQ(text(22, 48, 49), "__") << "an empty entry";
      EXPECT_EQ(video.cursorCol(), 48);
      EXPECT_EQ(video.cursorRow(), 22);
    }
  };
  typeLine(GetParam().typed);
  // Ends the run. The status 104 also shows that nothing of the refused entry was left in front of
  // the 4.
  typeLine("4");
  EXPECT_EQ(menu::mainMenu({}, printer), 104);
  EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuShownAgain,
                         ::testing::Values(RepaintCase{"Twelve", "12"}, RepaintCase{"Zero", "0"},
                                           RepaintCase{"Five", "5"}, RepaintCase{"Letter", "X"},
                                           RepaintCase{"Minus", "-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nine keys are queued, numbered 0 to 8. After the first Enter they form pairs, so a new entry
// begins before keys 1, 3, 5 and 7. The mark set before key 0 must still be there before keys 1 to
// 8, which makes 8 sightings; a repaint in between would wipe it and lower the count.
TEST_F(MainMenuTest, EmptyEnterAndOtherKeysOnlyRestartTheEntry) {
  int marksSeen = 0;
  keys.beforeRead = [&](std::size_t n) {
    if (n == 0) video.setCell(1, 1, {'X', 0x4E});
    if (n >= 1) marksSeen += video.cell(1, 1).ch == 'X';
    if (n % 2 == 1) {
      // A new entry begins: back at the start of the field.
      EXPECT_EQ(video.cursorCol(), 48) << "key " << n;
      EXPECT_EQ(video.cursorRow(), 22) << "key " << n;
    }
  };
  keys.enter();            // empty Enter
  keys.ch('1').esc();      // Esc drops the 1
  keys.ch('1').ext(0x48);  // so does Up
  keys.ch('1').fkey(3);    // and F3
  keys.ch('2').enter();    // 2 alone remains
  EXPECT_EQ(menu::mainMenu({}, printer), 102);
  EXPECT_EQ(marksSeen, 8) << "nothing was painted over the mark";
}

TEST_F(MainMenuTest, SShowsTheSetupAndThenTheMenu) {
  bool sawSetup = false, sawMenu = false;
  keys.beforeRead = [&](std::size_t n) {
    // S and Enter are keys 0 and 1, so the setup waits for key 2, the Esc, and the menu for key 3,
    // the Q.
    if (n == 2) sawSetup = setupShown();
    if (n == 3) sawMenu = menuShown();
  };
  typeLine("S");
  keys.esc();  // leaves the setup, saving
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({}, printer), 0);
  EXPECT_TRUE(sawSetup);
  EXPECT_TRUE(sawMenu);
  // The test writes no KINCFG.DAT itself, so the file comes from the setup's save.
  EXPECT_TRUE(tp.fileExists("KINCFG.DAT"));
}

// A kill -9 at every write and rename of the setup's save, then the menu's
// start: KINCFG.DAT and the chosen set's SMITH.DAT are both as before or
// both as after the save, never one of each, and a save finished at the
// start is told in one line.
TEST_F(MainMenuTest, AKillAtAnyStepOfTheSetupSaveIsFinishedAtTheNextStart) {
  const std::string oldConfig = configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  // Brings folder, settings and keyboard back to the same start, so that step n is the same
  // operation in each round. A journal or SMITH.DAT left by the round before would upset that.
  // Unread keys are drained first, because a killed setup can leave some behind.
  const auto prepare = [&] {
    for (const std::string& f : platform::dos().findFiles("*.*")) platform::dos().remove(f);
    writeFile("KINCFG.DAT", oldConfig);
    writeFile("FAMILY.DAT", "OLD\r\n");
    test::useFreshSettings();
    while (keys.pending() > 0) keys.readEvent();
    keys.type("smith").esc();
  };
  prepare();
  // An undisturbed save yields the two files to compare with. The assertions below make sure that
  // before and after can be told apart.
  menu::setupScreen();
  const std::string newConfig = readFile("KINCFG.DAT"), newSet = readFile("SMITH.DAT");
  ASSERT_NE(newConfig, oldConfig);
  ASSERT_FALSE(newSet.empty());

  std::string told;
  // A message shown during a pause may be painted over before mainMenu returns, so the screen is
  // collected at each pause.
  tp.clock.duringPause = [&] { told += video.screenText(); };
  int recorded = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    prepare();
    // False means that the save ran to its end without reaching step n, so the loop needs no fixed
    // number of steps.
    if (!test::killedAtStep(tp.dos, n, [] { menu::setupScreen(); })) break;
    ChangeJournal journal;
    // Read before mainMenu runs, since the journal must be gone afterwards. With a readable record
    // the start has to carry the save through; without one the old files stand.
    const bool wasRecorded = readChangeJournal("KINCFG.JNL", journal);
    while (keys.pending() > 0) keys.readEvent();
    // A killed program loses its memory, so what the setup put in the settings must not reach the
    // menu.
    test::useFreshSettings();
    told.clear();
    typeLine("Q");
    EXPECT_EQ(menu::mainMenu({}, printer), 0);
    if (wasRecorded) {
      ++recorded;
      EXPECT_EQ(readFile("KINCFG.DAT"), newConfig);
      EXPECT_EQ(readFile("SMITH.DAT"), newSet);
      EXPECT_EQ(settings().baseName, "SMITH");
      EXPECT_NE(told.find("INTERRUPTED SETUP SAVE FINISHED"), std::string::npos) << told;
    } else {
      EXPECT_EQ(readFile("KINCFG.DAT"), oldConfig);
      EXPECT_FALSE(tp.fileExists("SMITH.DAT"));
      EXPECT_EQ(told.find("INTERRUPTED"), std::string::npos) << told;
    }
    EXPECT_FALSE(tp.fileExists("KINCFG.JNL"));
  }
  // Also proves that the recovery branch above was taken at all.
  EXPECT_EQ(recorded, 2) << "a kill before each of the two replacements";
}

TEST_F(MainMenuTest, EscapeCountStartsAtZeroOnEachMenu) {
  // Stands for a count left by an earlier screen; it must be gone before the first key is read.
  editorState().escapeCount = 5;
  keys.beforeRead = [&](std::size_t) { EXPECT_EQ(editorState().escapeCount, 0); };
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({}, printer), 0);
}

// ---- the first run ----

const std::string kQuestion = "Do you want to print some instructions? ";

class FirstRunTest : public MainMenuTest {
 protected:
  // The question is 40 characters long with its final blank, so the preset answer N stands in
  // column 41.
  bool questionShown() const { return text(2, 1, 41) == kQuestion + "N"; }
};

struct FirstRunCase {
  const char* name;
  const char* baseName;
  const char* nameIndex;  // the .NAM file that exists, or ""
  bool setup;             // the setup screen follows the question
};

class FirstRunConditions : public FirstRunTest, public ::testing::WithParamInterface<FirstRunCase> {};

// With INSTRUCT.DOC at hand START always asks; a set of one's own whose
// name index exists keeps its setup (START is how the instructions are
// printed again), SAMPLE and a set not yet begun get the setup screen.
TEST_P(FirstRunConditions, AsksAndShowsTheSetupWhenNotSetUp) {
  const FirstRunCase& c = GetParam();
  std::filesystem::create_directories(tp.dir() + "/b");
  // Drive B is the subfolder b, so the index of B:FAMILY is b/FAMILY.NAM. OwnSetIndexElsewhere
  // puts FAMILY.NAM in the main folder instead and must still get the setup: an index counts only
  // where its set is.
  tp.dos.mapDrive('B', tp.dir() + "/b");
  const std::string config = configBytes({c.baseName, "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  writeFile("KINCFG.DAT", config);
  if (*c.nameIndex) writeFile(c.nameIndex, "SMITH TOM|3||\r\n");
  writeFile("INSTRUCT.DOC", "Read me\r\n");
  bool asked = false, setup = false, menuNext = false;
  keys.beforeRead = [&](std::size_t n) {
    if (n == 0) asked = questionShown();
    if (n == 1) setup = setupShown();
    if (n == 1) menuNext = menuShown();
  };
  keys.enter();              // N, as preset
  if (c.setup) keys.esc();   // the setup screen, saved
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(setup, c.setup) << "N goes straight to the setup screen";
  EXPECT_EQ(menuNext, !c.setup) << "a set-up folder goes on to the menu";
  EXPECT_TRUE(printer.calls.empty());
  if (!c.setup) {
    // Compared only when the setup was skipped, since leaving that screen with Esc saves the
    // configuration.
    EXPECT_EQ(readFile("KINCFG.DAT"), config);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FirstRunConditions,
                         ::testing::Values(FirstRunCase{"SampleWithItsIndex", "SAMPLE", "SAMPLE.NAM", true},
                                           FirstRunCase{"SampleOnADrive", "B:SAMPLE", "b/SAMPLE.NAM", true},
                                           FirstRunCase{"OwnSetOnADrive", "B:FAMILY", "b/FAMILY.NAM", false},
                                           FirstRunCase{"OwnSetOnADriveWithoutIndex", "B:FAMILY", "", true},
                                           FirstRunCase{"OwnSetHere", "FAMILY", "FAMILY.NAM", false},
                                           FirstRunCase{"OwnSetIndexElsewhere", "B:FAMILY", "FAMILY.NAM",
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a set-up folder, Y prints the instructions again and the menu follows,
// the setup untouched.
TEST_F(FirstRunTest, SetUpFolderPrintsTheInstructionsAgain) {
  const std::string config = configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  writeFile("KINCFG.DAT", config);
  writeFile("FAMILY.NAM", "SMITH TOM|3||\r\n");
  writeFile("INSTRUCT.DOC", "Read me\r\n");
  bool menuNext = false;
  keys.beforeRead = [&](std::size_t n) {
    // Y, its Enter and the Enters for the two prompts are keys 0 to 3, so the menu waits for key
    // 4.
    if (n == 4) menuNext = menuShown();
  };
  keys.ch('Y').enter().enter().enter();  // yes; the printer is ready; read them
  typeLine("Q");
  printer.opens = true;
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  // Comparing the whole list fixes the order as well: page numbers are reset before the device
  // opens, and the output is flushed before it is closed.
  EXPECT_EQ(printer.calls,
            (std::vector<std::string>{"pages", "open", "print INSTRUCT.DOC", "flush", "close"}));
  EXPECT_TRUE(menuNext) << "no setup screen";
  EXPECT_EQ(readFile("KINCFG.DAT"), config);
}

TEST_F(FirstRunTest, WithoutInstructionsTheSetupFollowsAtOnce) {
  bool setup = false;
  keys.beforeRead = [&](std::size_t n) {
    // With no INSTRUCT.DOC in either folder there is nothing to ask about, so the setup is up
    // before the very first key.
    if (n == 0) setup = setupShown();
  };
  keys.esc();
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  EXPECT_TRUE(setup);
  EXPECT_TRUE(printer.calls.empty());
}

TEST_F(FirstRunTest, InstructionsOfTheShareFolder) {
  // Only the share folder has the document, so the printer must get its full path and not the bare
  // name.
  test::writeFile(shareDir() + "/INSTRUCT.DOC", "Read me\r\n");
  keys.ch('y').enter();  // yes, forced upper case
  keys.enter();          // the printer is ready
  keys.enter();          // read the instructions
  keys.esc();            // the setup screen
  typeLine("Q");
  printer.opens = true;
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"pages", "open", "print " + shareDir() + "/INSTRUCT.DOC",
                                                     "flush", "close"}));
}

TEST_F(FirstRunTest, YesPrintsThenShowsTheSetup) {
  writeFile("INSTRUCT.DOC", "Read me\r\n");
  bool ready = false, printing = false, setup = false;
  keys.beforeRead = [&](std::size_t n) {
    if (n == 2) ready = video.screenText().find("Make sure your printer is ready") != std::string::npos;
    if (n == 3)
      printing = video.screenText().find("Printing instructions...") != std::string::npos &&
                 video.screenText().find("Read the instructions before you continue") != std::string::npos;
    if (n == 4) setup = setupShown();
  };
  keys.ch('Y').enter().enter().enter().esc();
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(printing);
  EXPECT_TRUE(setup);
  EXPECT_EQ(printer.calls,
            (std::vector<std::string>{"pages", "open", "print INSTRUCT.DOC", "flush", "close"}));
}

TEST_F(FirstRunTest, APrintoutStoppedWithEscIsToldWithTheClosingPrompt) {
  writeFile("INSTRUCT.DOC", "Read me\r\n");
  printer.note = "Printing was stopped: OUT.PRN keeps what was printed until then";
  std::string closing;
  keys.beforeRead = [&](std::size_t n) {
    if (n == 3) closing = video.screenText();
  };
  keys.ch('Y').enter().enter().enter().esc();
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  const std::size_t note = closing.find(printer.note);
  EXPECT_NE(note, std::string::npos) << closing;
  // Both are positions in the same screen text, so the smaller one is read first.
  EXPECT_LT(note, closing.find("Read the instructions before you continue")) << closing;
}

// When the device does not open, nothing is printed, flushed or closed, and the menu follows.
// KINCFG.DAT stays absent, and since the driver passes START for a folder without it, the next run
// can ask again.
TEST_F(FirstRunTest, DeviceThatDoesNotOpenEndsTheFirstRun) {
  writeFile("INSTRUCT.DOC", "Read me\r\n");
  printer.opens = false;
  bool menuNext = false;
  keys.beforeRead = [&](std::size_t n) {
    if (n == 3) menuNext = menuShown();
  };
  keys.ch('Y').enter().enter();
  typeLine("Q");
  EXPECT_EQ(menu::mainMenu({"START"}, printer), 0);
  EXPECT_TRUE(menuNext) << "no setup screen on this run";
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"pages", "open"}));
  EXPECT_FALSE(tp.fileExists("KINCFG.DAT"));
}

TEST_F(FirstRunTest, OnlyAnExactStartRunsIt) {
  writeFile("INSTRUCT.DOC", "Read me\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"start"}, {"START", "START"}, {"START "}, {"X"}, {}}) {
    bool menuFirst = false;
    // The rounds share one keyboard whose count goes on. Each reads Q and Enter, so the second
    // round begins at key 2.
    const std::size_t first = keys.consumed();
    keys.beforeRead = [&](std::size_t n) {
      if (n == first) menuFirst = menuShown();
    };
    typeLine("Q");
    EXPECT_EQ(menu::mainMenu(args, printer), 0);
    EXPECT_TRUE(menuFirst) << args.size();
  }
  EXPECT_FALSE(tp.fileExists("KINCFG.DAT"));
}

// Whatever the configuration holds, the menu and the first run show it and
// end as asked.
TEST_F(FirstRunTest, ConfigurationOfAnyContent) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(41);
  for (int round = 0; round < 150; ++round) {
    writeFile("KINCFG.DAT", test::randomContent(rng));
    writeFile("SAMPLE.DAT", test::randomContent(rng));
    // Esc leaves the setup (twice, when a name that cleans to nothing
    // brings the screen back); Enter answers an alert or is an empty entry.
    // A setup that could not be saved stays: the last Esc leaves it
    // unsaved (or is one more empty entry on the menu).
    keys.esc().esc().enter().enter().esc();
    typeLine("Q");
    int status = -1;
    ASSERT_NO_THROW(status = menu::mainMenu({"START"}, printer)) << "round " << round << "\n"
                                                                 << video.screenText();
    EXPECT_EQ(status, 0) << "round " << round;
    // The seven keys of a round must be used up whichever path it took, or the rest would shift
    // the script of the next round.
    EXPECT_EQ(keys.pending(), 0u) << "round " << round;
    EXPECT_TRUE(menuShown()) << "round " << round;
  }
}

}  // namespace
}  // namespace rw::testing
