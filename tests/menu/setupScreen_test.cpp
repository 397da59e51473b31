// The setup screen on the video buffer: what is typed, what is saved byte
// for byte, the ways out, and the list of data file sets.
#include "menu/setupScreen.h"

#include <filesystem>
#include <map>
#include <random>

#include "menuFixture.h"
#include "platform/fileLock.h"
#include "platform/keyboard.h"
#include "support/randomContent.h"

namespace rw::testing {
namespace {

using platform::scan::kDown;
using platform::scan::kEnd;
using platform::scan::kPgDn;
using platform::scan::kPgUp;

// KINCFG.DAT and SAMPLE.DAT of a fresh folder after the setup is accepted.
const std::string kFreshConfig = configBytes(
    {"SAMPLE", "0", "CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", "", "N", "Y", "N", "LPT1"});

// Each test queues its whole key script first and then calls setupScreen(), which runs to its end
// on those keys. What has to be seen halfway is checked in keys.beforeRead, whose argument is the
// number of keys read so far: 0 is the freshly drawn screen, and 6 after "smith" and one more key.
class SetupTest : public MenuTest {
 protected:
  // Enter on every field down to the answer, and on the answer.
  void acceptAll(int fromField = 1) {
    // Fields count from 1 (the file name) to 12 (the answer). From 1 this queues 12 Enters, from 5
    // it queues 8; the last one falls on the answer and, with Y standing there, saves.
    for (int k = fromField; k <= 12; ++k) keys.enter();
  }
  // The last column is inclusive, so field(39, 9, 31) reads columns 39 to 69, the full width of a
  // long field with its trailing underscores.
  std::string field(int col, int row, int width) const { return text(row, col, col + width - 1); }
  // The folder is taken relative to the temporary folder of the test, so "." is that folder
  // itself. Names go to disk exactly as given, with their case and odd bytes.
  void makeSets(const std::string& folder, const std::vector<std::string>& names) {
    std::filesystem::create_directories(tp.dir() + "/" + folder);
    for (const auto& n : names) writeFile(folder + "/" + n, "X|1||\r\n");
  }
};

TEST_F(SetupTest, ScreenImageAndValues) {
  bool looked = false;
  // The checks run inside the callback because the screen is gone or changed once setupScreen()
  // returns. The flag looked proves that they ran; without it a callback that is never called
  // would pass.
  keys.beforeRead = [&](std::size_t n) {
    if (n != 0) return;
    looked = true;
    EXPECT_EQ(text(1, 32, 48), "SETUP INFORMATION");
    EXPECT_EQ(video.cell(32, 1).attr, 0x0F);
    EXPECT_EQ(video.cell(8, 2).ch, 201);
    EXPECT_EQ(video.cell(72, 24).ch, 188);
    EXPECT_EQ(video.cell(8, 8).ch, 199);
    EXPECT_EQ(video.cell(40, 8).ch, 196);
    EXPECT_EQ(video.cell(72, 8).ch, 182);
    EXPECT_EQ(video.cell(30, 15).attr, 0x1F);
    EXPECT_EQ(video.cell(5, 15).attr, 0x0F) << "outside the box";
    EXPECT_EQ(text(3, 11, 42), "Existing ROOTWEAVE data files...");
    EXPECT_EQ(text(9, 11, 69), "FILE NAME FOR DATA FILES....SAMPLE_________________________");
    EXPECT_EQ(text(10, 11, 69), "USA DATE FORMAT (MONTH-DAY-YEAR)?.........................Y");
    EXPECT_EQ(text(14, 12, 63), "Type 1 - Epson campatible (Most dot-matrix printers)");
    EXPECT_EQ(text(16, 11, 69), "PRINTER TYPE (See instructions for additioanl types)......0");
    EXPECT_EQ(text(19, 12, 69), "ITEM #1 HEADING............CAUSE OF DEATH_________________");
    EXPECT_EQ(text(23, 12, 69), "ITEM #5 HEADING............_______________________________");
    EXPECT_EQ(text(25, 27, 55), "IS THE INFORMATION CORRECT? Y");
    // A shown value has 0x47, the field being edited 0x74, while the bare image has 0x4F in the
    // same cells. The three differ on purpose here, and other tests tell values from image by
    // them.
    EXPECT_EQ(video.cell(55, 25).attr, 0x47) << "a value shown";
    EXPECT_EQ(video.cell(60, 23).attr, 0x47);
    EXPECT_EQ(video.cell(39, 9).attr, 0x74) << "the first field under the editor";
    EXPECT_EQ(video.cursorCol(), 39);
    EXPECT_EQ(video.cursorRow(), 9);
  };
  keys.esc();
  menu::setupScreen();
  EXPECT_TRUE(looked);
}

// The setup image cell by cell, from the rows and columns of its layout.
TEST(SetupImage, EveryCell) {
  struct Line {
    int col;
    const char* text;
  };
  const std::map<int, Line> labels = {
      {1, {32, "SETUP INFORMATION"}},
      {9, {11, "FILE NAME FOR DATA FILES...."}},
      {10, {11, "USA DATE FORMAT (MONTH-DAY-YEAR)?........................."}},
      {11, {11, "FORCE MONOCHROME DISPLAY MODE?............................"}},
      {12, {11, "PRINTOUT DESTINATION........"}},
      {13, {12, "Type 0 - No frills (Should work for any printer)"}},
      {14, {12, "Type 1 - Epson campatible (Most dot-matrix printers)"}},
      {15, {12, "Type 2 - HP-PCL compatible (Most lasers and ink jets)"}},
      {16, {11, "PRINTER TYPE (See instructions for additioanl types)......"}},
      {17, {11, "DOES YOUR PRINTER AUTOMATICALLY ADD NEW-LINES?............"}},
      {18, {11, "MISCELLANEOUS INFORMATION TO INCLUDE WITH GENEALOGICAL DATA"}},
      {19, {12, "ITEM #1 HEADING............"}},
      {20, {12, "ITEM #2 HEADING............"}},
      {21, {12, "ITEM #3 HEADING............"}},
      {22, {12, "ITEM #4 HEADING............"}},
      {23, {12, "ITEM #5 HEADING............"}},
      {25, {27, "IS THE INFORMATION CORRECT? "}},
  };
  // Field cells: row -> first and last column of the underscores.
  const std::map<int, std::pair<int, int>> fields = {
      {9, {39, 69}},  {10, {69, 69}}, {11, {69, 69}}, {12, {39, 69}}, {16, {69, 69}}, {17, {69, 69}},
      {19, {39, 69}}, {20, {39, 69}}, {21, {39, 69}}, {22, {39, 69}}, {23, {39, 69}}, {25, {55, 55}},
  };
  const ScreenImage& img = menu::setupImage();
  // 25 rows of 80 cells, with two bytes for a cell: 25 * 80 * 2 = 4000. An ASSERT, as the loop
  // below would index past the end of a shorter image.
  ASSERT_EQ(img.bytes.size(), 4000u);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool inBox = r >= 2 && r <= 24 && c >= 8 && c <= 72;
      std::uint8_t ch = ' ', attr = inBox ? 0x1F : 0x0F;
      if (r == 2 || r == 24 || r == 8) {
        // Rows 2 and 24 are the double-lined frame (205) and row 8 is the single-lined divider
        // (196). The corners and the joints at columns 8 and 72 are set after the line and replace
        // its ends.
        if (c >= 8 && c <= 72) ch = r == 8 ? 196 : 205;
        if (c == 8) ch = r == 2 ? 201 : r == 24 ? 200 : 199;
        if (c == 72) ch = r == 2 ? 187 : r == 24 ? 188 : 182;
      } else if (inBox && (c == 8 || c == 72)) {
        ch = 186;
      }
      if (auto l = labels.find(r); l != labels.end()) {
        // The label's last column is from + len - 1. The 28 characters at column 11 of row 9 end
        // at 38, right before the field at 39.
        const int from = l->second.col, len = static_cast<int>(std::string_view(l->second.text).size());
        if (c >= from && c < from + len) ch = static_cast<std::uint8_t>(l->second.text[c - from]);
      }
      if (auto f = fields.find(r); f != fields.end() && c >= f->second.first && c <= f->second.second) {
        ch = '_';
        attr = 0x4F;
      }
      // The character comes first, then its attribute. Column 55 of row 25 gives (24 * 80 + 54) *
      // 2 = 3948, with the attribute at 3949.
      const std::size_t i = (static_cast<std::size_t>(r - 1) * 80 + (c - 1)) * 2;
      EXPECT_EQ(img.bytes[i], ch) << "col " << c << " row " << r;
      EXPECT_EQ(img.bytes[i + 1], attr) << "col " << c << " row " << r;
    }
}

TEST_F(SetupTest, SmithTypedIsSavedAsSmith) {
  bool shown = false;
  keys.beforeRead = [&](std::size_t n) {
    // Six keys read are the five letters and the Enter that leaves the field. Five letters and 26
    // underscores fill the 31 columns.
    if (n == 6) shown = field(39, 9, 31) == "SMITH" + std::string(26, '_');
  };
  keys.type("smith");
  acceptAll();
  menu::setupScreen();
  EXPECT_TRUE(shown) << "the field shows SMITH";
  EXPECT_EQ(readFile("KINCFG.DAT"), configBytes({"SMITH", "0", "CAUSE OF DEATH", "OCCUPATION",
                                                 "CHURCH AFFILIATION", "", "", "N", "Y", "N", "LPT1"}));
  // The set's own file has seven lines: the five headings, a flag that is empty for a new set, and
  // the date format. The headings and the date format thus stand in both files.
  EXPECT_EQ(readFile("SMITH.DAT"),
            configBytes({"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", "", "", "Y"}));
  EXPECT_EQ(settings().baseName, "SMITH");
  EXPECT_EQ(settings().personFile, "SMITH.GEN");
  EXPECT_EQ(settings().nameFile, "SMITH.NAM");
  EXPECT_FALSE(tp.fileExists("SMITH.NAM")) << "a new name creates no data file";
  // No .$$$ file may be left beside the saved ones.
  EXPECT_FALSE(tp.fileExists("SMITH.$$$"));
  EXPECT_FALSE(tp.fileExists("KINCFG.$$$"));
}

// One row of the table: the suffix of the test's name, the keys typed, and the base name expected
// in the configuration and before .DAT. The suffix may hold only letters, digits and underscores,
// as GoogleTest demands.
struct NameCase {
  const char* name;
  std::string typed;  // code page 437
  std::string saved;
};

class SavedNames : public SetupTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SavedNames, AsTheFileNameSays) {
  keys.type(GetParam().typed);
  acceptAll();
  menu::setupScreen();
  // The two extra bytes are the line end. For "A" the first three bytes must be "A\r\n", so a
  // longer name such as "A_B" cannot pass.
  EXPECT_EQ(readFile("KINCFG.DAT").substr(0, GetParam().saved.size() + 2), GetParam().saved + "\r\n");
  EXPECT_TRUE(tp.fileExists(GetParam().saved + ".DAT"));
}

// Between them the rows cover a cut at the first dot, a blank and a byte over 127 turned into
// underscores, and lower case raised.
INSTANTIATE_TEST_SUITE_P(Table, SavedNames,
                         ::testing::Values(NameCase{"Extension", "SMITH.GEN", "SMITH"},
                                           NameCase{"Blank", "my tree", "MY_TREE"},
                                           NameCase{"ByteOver127", "m\x84ller", "M_LLER"},
                                           NameCase{"TwoDots", "a.b.c", "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The name is changed in place: it is cut at the first dot, and blanks, control characters and
// bytes over 127 become underscores, so "A B.C D" ends as "A_B". A name that starts with a dot
// ends empty. Drive and backslashes pass through here. One literal is split before its B because a
// hex escape would take that letter as another digit.
TEST(CleanBaseName, Table) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"SMITH.GEN", "SMITH"},
      {"MY TREE", "MY_TREE"},
      {"D:\\GEN\\FAMILY", "D:\\GEN\\FAMILY"},
      {"A\x84\xFF"
       "B",
       "A__B"},
      {"X\tY\x01", "X_Y_"},
      {".GEN", ""},
      {"SMITH", "SMITH"},
      {"", ""},
      {"A B.C D", "A_B"},
  };
  for (const auto& c : cases) {
    std::string name = c.in;
    menu::cleanBaseName(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

// A set that is already on disk, with headings unlike the defaults, so a test can tell whose
// headings were taken. Its last two lines, "X" and "N", are the flag and the date format.
class ExistingSet : public SetupTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so the base has to be called, and before the files
    // are written.
    SetupTest::SetUp();
    writeFile("FAMILY.NAM", "SMITH TOM|3||\r\n");
    writeFile("FAMILY.DAT", configBytes({"BIRTH ORDER", "MILITARY SERVICE", "", "", "BURIAL", "X", "N"}));
  }
};

// Leaving the name field with the name of an existing set loads that set's headings over the
// defaults on the screen. Accepting the rest then writes them to both files, rather than spoiling
// FAMILY.DAT with the default headings.
TEST_F(ExistingSet, EnterThroughToTheEndSavesItsOwnHeadings) {
  keys.type("family");
  acceptAll();
  menu::setupScreen();
  EXPECT_EQ(readFile("KINCFG.DAT"), configBytes({"FAMILY", "0", "BIRTH ORDER", "MILITARY SERVICE", "", "",
                                                 "BURIAL", "N", "Y", "N", "LPT1"}));
  // The flag is written back as read; the date format stays as on the screen.
  EXPECT_EQ(readFile("FAMILY.DAT"),
            configBytes({"BIRTH ORDER", "MILITARY SERVICE", "", "", "BURIAL", "X", "Y"}));
}

TEST_F(ExistingSet, PgUpShowsItsHeadingsFirst) {
  bool shown = false;
  keys.beforeRead = [&](std::size_t n) {
    // Six letters and PgUp make seven keys read.
    if (n != 7) return;
    shown = field(39, 19, 31) == "BIRTH ORDER" + std::string(20, '_') &&
            field(39, 20, 31) == "MILITARY SERVICE" + std::string(15, '_') &&
            field(39, 21, 31) == std::string(31, '_') && field(39, 23, 31) == "BURIAL" + std::string(25, '_');
    EXPECT_EQ(video.cursorRow(), 9) << "back on the first field";
    EXPECT_FALSE(tp.fileExists("KINCFG.DAT")) << "nothing saved yet";
  };
  keys.type("family").ext(kPgUp);
  // The first paging key only brought up the set's headings. The name is no longer new, so this
  // one leaves and saves.
  keys.ext(kPgDn);
  menu::setupScreen();
  EXPECT_TRUE(shown);
  EXPECT_EQ(readFile("KINCFG.DAT").substr(0, 8), "FAMILY\r\n");
}

// Headings are read from the set when the name changes, not on each save. Reading them again here
// would put BIRTH ORDER back over the EYES just typed.
TEST_F(ExistingSet, SameNameAgainKeepsTheHeadingsOnScreen) {
  writeFile("KINCFG.DAT", configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"}));
  // loadSettings takes FAMILY.DAT's headings; one is changed on the screen.
  for (int k = 0; k < 6; ++k) keys.ext(kDown);
  // Six Downs lead from field 1 to field 7, the heading of item #1. The first letter typed
  // replaces the old value whole, so BIRTH ORDER leaves no tail behind EYES.
  keys.type("EYES");
  keys.esc();
  menu::setupScreen();
  EXPECT_EQ(readFile("FAMILY.DAT"), configBytes({"EYES", "MILITARY SERVICE", "", "", "BURIAL", "X", "N"}));
}

TEST_F(SetupTest, AnswerNPutsYBackAndTheCursorOnTheFirstField) {
  bool checked = false;
  keys.beforeRead = [&](std::size_t n) {
    // Three keys are read by now: End, n and Enter. An answer of N saves nothing and starts again
    // at the top.
    if (n != 3) return;
    checked = true;
    EXPECT_EQ(video.cell(55, 25).ch, 'Y');
    EXPECT_EQ(video.cursorCol(), 39);
    EXPECT_EQ(video.cursorRow(), 9);
    EXPECT_FALSE(tp.fileExists("KINCFG.DAT"));
  };
  keys.ext(kEnd);  // replace mode: End leaves for the last field
  keys.ch('n').enter();
  // The save comes from this Esc. The configuration then equals that of an untouched fresh setup,
  // so the refused answer left no trace.
  keys.esc();
  menu::setupScreen();
  EXPECT_TRUE(checked);
  EXPECT_EQ(readFile("KINCFG.DAT"), kFreshConfig);
}

// Esc on each field saves what was typed there; the answer is never saved.
TEST_F(SetupTest, EscOnAnyFieldSaves) {
  // Field index -> the KINCFG.DAT line (0-based) its value goes to.
  const int lineOf[12] = {0, 8, 9, 10, 1, 7, 2, 3, 4, 5, 6, -1};
  for (int f = 0; f < 12; ++f) {
    // The files saved in the previous round would otherwise be loaded as settings. The f of this
    // statement is a file name and hides the field index only here.
    for (const char* f : {"KINCFG.DAT", "SAMPLE.DAT", "Z.DAT"}) std::filesystem::remove(tp.path(f));
    test::useFreshSettings();
    for (int k = 0; k < f; ++k) keys.ext(kDown);
    keys.ch('z').esc();
    menu::setupScreen();
    std::vector<std::string> lines = {
        "SAMPLE", "0", "CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", "", "N", "Y", "N", "LPT1"};
    // Esc saves the letter even in the fields meant for Y or N. For the answer the entry is -1,
    // and the file must equal the fresh one.
    if (lineOf[f] >= 0) lines[lineOf[f]] = "Z";
    EXPECT_EQ(readFile("KINCFG.DAT"), configBytes(lines)) << "field " << f + 1;
    // Esc ended the screen at once, and no key is left over to leak into the next round.
    EXPECT_EQ(keys.pending(), 0u);
  }
}

TEST_F(SetupTest, EmptiedNameComesBackAsSampleWithTheDefaultHeadings) {
  const std::string config = configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  writeFile("KINCFG.DAT", config);
  bool shown = false;
  keys.beforeRead = [&](std::size_t n) {
    // The blank and PgDn have been read. An emptied name is replaced by SAMPLE and the screen
    // comes back to show it, instead of saving straight away.
    if (n != 2) return;
    shown = field(39, 9, 31) == "SAMPLE" + std::string(25, '_') &&
            field(39, 19, 31) == "CAUSE OF DEATH" + std::string(17, '_') &&
            field(39, 21, 31) == "CHURCH AFFILIATION" + std::string(13, '_') &&
            field(39, 22, 31) == std::string(31, '_');
    EXPECT_EQ(readFile("KINCFG.DAT"), config) << "not saved on the way";
  };
  // As the first key in the field the blank replaces FAMILY, which leaves the name with nothing
  // but a blank.
  keys.ch(' ').ext(kPgDn);
  keys.esc();
  menu::setupScreen();
  EXPECT_TRUE(shown);
  EXPECT_EQ(readFile("KINCFG.DAT").substr(0, 8), "SAMPLE\r\n");
}

TEST_F(SetupTest, PrinterTypeOutsideTheRangeIsWrittenAsTyped) {
  // Four Downs lead from the file name to field 5, the printer type.
  for (int k = 0; k < 4; ++k) keys.ext(kDown);
  keys.ch('7').esc();
  menu::setupScreen();
  EXPECT_EQ(readFile("KINCFG.DAT").substr(0, 11), "SAMPLE\r\n7\r\n");
  // The file keeps the 7 as typed, while the settings in force fall back to type 0. Both halves
  // matter: the file is not corrected, and the program does not run with the odd value.
  EXPECT_EQ(settings().printerType, "0");
}

TEST_F(SetupTest, NineSetsListSixAndThree) {
  makeSets(".", {"A1.NAM", "B2.NAM", "C3.NAM", "D4.NAM", "E5.NAM", "F6.NAM", "G7.NAM", "H8.NAM", "I9.NAM"});
  keys.beforeRead = [&](std::size_t n) {
    if (n != 0) return;
    // A name takes a slot of ten columns, and six slots fill columns 12 to 71. Nine names thus
    // make a row of six and a row of three, and the rest is blank up to the frame.
    EXPECT_EQ(text(5, 12, 71), "A1        B2        C3        D4        E5        F6        ");
    EXPECT_EQ(text(6, 12, 71), "G7        H8        I9" + std::string(38, ' '));
    EXPECT_EQ(text(7, 12, 71), std::string(60, ' '));
    EXPECT_EQ(video.cell(12, 5).attr, 0x1F);
    EXPECT_EQ(video.cell(11, 3).attr, 0x1F);
  };
  keys.esc();
  menu::setupScreen();
}

TEST_F(SetupTest, ListIsSortedWhateverTheDirectorySays) {
  // The extension matches in either case, names are shown in capitals, and two that differ only by
  // case are listed once. NOTES.TXT and B.NAMX must stay out, as the extension has to match in
  // full.
  makeSets(".", {"zed.nam", "Mid.NAM", "ALPHA.NAM", "alpha.nam", "NOTES.TXT", "B.NAMX"});
  keys.beforeRead = [&](std::size_t n) {
    if (n == 0) {
      EXPECT_EQ(text(5, 12, 41), "ALPHA     MID       ZED       ");
    }
  };
  keys.esc();
  menu::setupScreen();
  // The argument is a data file name, not a folder: only its drive or folder part says where to
  // look, and SAMPLE itself need not exist.
  EXPECT_EQ(menu::dataFileSetNames("SAMPLE"), (std::vector<std::string>{"ALPHA", "MID", "ZED"}));
}

// The list shows the sets of the drive the name points to: a mapped drive's
// folder, or with no mapping (the host's rule) the current folder.
TEST_F(SetupTest, NameWithADriveListsThatDrive) {
  makeSets(".", {"HERE.NAM"});
  makeSets("d", {"FAMILY.NAM", "OTHER.NAM"});
  tp.dos.mapDrive('D', tp.dir() + "/d");
  writeFile("KINCFG.DAT", configBytes({"D:FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"}));
  keys.beforeRead = [&](std::size_t n) {
    if (n == 0) {
      EXPECT_EQ(text(5, 12, 41), "FAMILY    OTHER               ");
    }
  };
  keys.esc();
  menu::setupScreen();
  EXPECT_EQ(readFile("KINCFG.DAT").substr(0, 10), "D:FAMILY\r\n") << "the drive letter is kept";
  // From here a drive without a mapping means the current folder, so B: finds HERE.
  tp.dos.setUnmappedDrivesAreCurrent(true);
  EXPECT_EQ(menu::dataFileSetNames("B:FAMILY"), std::vector<std::string>{"HERE"});
  // Asked before the folder is created: a missing folder gives an empty list and no error.
  EXPECT_EQ(menu::dataFileSetNames("sub/X"), std::vector<std::string>{});
  makeSets("sub", {"Y.NAM"});
  EXPECT_EQ(menu::dataFileSetNames("sub/X"), std::vector<std::string>{"Y"});
  EXPECT_EQ(menu::dataFileSetNames("/HERE"), std::vector<std::string>{"HERE"})
      << "the first character is no folder";
}

// A name typed with a folder in it is told and not taken: the screen comes
// back with the name it had, and nothing is written outside the folder.
TEST_F(SetupTest, ANameWithAFolderIsRefused) {
  const char* typed[] = {"\\TMP\\EVIL", "SUB/EVIL", "B:\\EVIL", "C:SUB\\EVIL"};
  // The four names cover a leading backslash, a forward slash, and a drive with and without a
  // backslash after it.
  for (const char* name : typed) {
    test::useFreshSettings();
    std::string alert;
    // The names differ in length, so the alert comes after a different number of keys each time.
    // All screens are gathered and searched afterwards.
    keys.beforeRead = [&](std::size_t) { alert += video.screenText(); };
    keys.type(name);
    acceptAll();   // leaves the screen: the name is refused,
    keys.enter();  // told,
    keys.esc();    // and the screen comes back with the name it had
    menu::setupScreen();
    while (keys.pending()) keys.readEvent();
    EXPECT_NE(alert.find("A DATA FILE SET IS NAMED, NOT PLACED:"), std::string::npos) << name << alert;
    EXPECT_EQ(readFile("KINCFG.DAT").substr(0, 8), "SAMPLE\r\n") << name;
    EXPECT_EQ(settings().baseName, "SAMPLE") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(tp.path("SUB")));
  // A leading backslash must not reach the root of the host's file system either.
  EXPECT_FALSE(std::filesystem::exists("/TMP/EVIL.DAT"));
}

TEST_F(SetupTest, AHundredSetsShowWhatFitsAndNeverTheFormBelow) {
  std::vector<std::string> names;
  // Adding 100 and dropping the first digit keeps two digits: k = 7 gives "107", then "07", so
  // SET07. The files are made from 99 down, so that the order of creation is not already the
  // sorted one.
  for (int k = 99; k >= 0; --k) names.push_back("SET" + std::to_string(100 + k).substr(1) + ".NAM");
  makeSets(".", names);
  keys.beforeRead = [&](std::size_t n) {
    if (n != 0) return;
    EXPECT_EQ(text(5, 12, 21), "SET00     ");
    // Three rows of six slots hold 18 names, SET00 to SET17. The last slot ends at column 71,
    // right before the frame.
    EXPECT_EQ(text(7, 62, 71), "SET17     ");
    EXPECT_EQ(text(3, 44, 60), "(18 OF 100 SHOWN)");
    for (int r = 8; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const std::size_t i = (static_cast<std::size_t>(r - 1) * 80 + (c - 1)) * 2;
        if (r == 9 && c >= 39 && c <= 69) continue;  // the field being edited
        // Cells with 0x47 hold values drawn over the image and cannot be compared with it. All
        // others from row 8 down must still show the image's character.
        if (video.cell(c, r).attr == 0x47 || (r == 9 && c >= 39)) continue;
        EXPECT_EQ(video.cell(c, r).ch, menu::setupImage().bytes[i]) << "col " << c << " row " << r;
      }
    }
    EXPECT_EQ(video.cell(72, 7).ch, 186) << "the box's edge";
  };
  keys.esc();
  menu::setupScreen();
}

// A name longer than ten characters is cut to its slot and leaves no gap before the next. The
// UTF-8 letter of the host's file name becomes one code page 437 byte, 0x9A, the control character
// shows as a question mark, and a file with an empty base name is not listed.
TEST_F(SetupTest, LongAndOddFileNamesStayInTheirSlots) {
  makeSets(".", {"ABCDEFGHIJKLMN.NAM", "M\xC3\x9CLLER.NAM",
                 "A\x01"
                 "B.NAM",
                 ".NAM"});
  keys.beforeRead = [&](std::size_t n) {
    if (n != 0) return;
    EXPECT_EQ(text(5, 12, 51), std::string("A?B       ABCDEFGHIJM\x9ALLER    ") + std::string(10, ' '));
  };
  keys.esc();
  menu::setupScreen();
}

TEST_F(SetupTest, MonochromeListAndImage) {
  // The tenth line, here Y, forces monochrome. The blue 0x1F of list and box must then come out as
  // 0x07.
  writeFile("KINCFG.DAT", configBytes({"SAMPLE", "0", "", "", "", "", "", "N", "N", "Y", "LPT1"}));
  makeSets(".", {"SAMPLE.NAM"});
  keys.beforeRead = [&](std::size_t n) {
    if (n != 0) return;
    EXPECT_EQ(video.cell(12, 5).attr, 0x07);
    EXPECT_EQ(video.cell(11, 3).attr, 0x07);
    EXPECT_EQ(video.cell(20, 15).attr, 0x07) << "the blue box, mapped";
  };
  keys.esc();
  menu::setupScreen();
}

// ---- files that cannot be written, and files of any content ----

TEST_F(SetupTest, FolderThatCannotBeWrittenSavesNothingAndSaysSo) {
  const std::string config = configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  writeFile("KINCFG.DAT", config);
  writeFile("FAMILY.DAT", "OLD\r\n");
  std::string alert;
  keys.beforeRead = [&](std::size_t n) {
    // Five letters and Esc are read, so the screen now shows the alert.
    if (n == 6) alert = video.screenText();
  };
  keys.type("smith").esc();
  keys.enter();  // the alert's answer
  keys.esc();    // the screen stays after the failure; Esc leaves it unsaved
  // With a budget of 0 the writes fail; -1 lifts the limit again. It is set after the test's own
  // files are written.
  tp.dos.writeBudget = 0;
  menu::setupScreen();
  tp.dos.writeBudget = -1;
  EXPECT_NE(alert.find("THE SETUP WAS NOT SAVED!"), std::string::npos) << alert;
  EXPECT_NE(alert.find("KINCFG.DAT"), std::string::npos) << alert;
  EXPECT_NE(alert.find("SMITH.DAT"), std::string::npos) << alert;
  // Neither the old configuration nor the old set may be touched by a save that fails, and no
  // half-made new set may appear.
  EXPECT_EQ(readFile("KINCFG.DAT"), config);
  EXPECT_EQ(readFile("FAMILY.DAT"), "OLD\r\n");
  EXPECT_FALSE(tp.fileExists("SMITH.DAT"));
  EXPECT_EQ(settings().baseName, "FAMILY") << "what is in force is what the files say";
}

// After the failure the screen stays with everything typed and the cursor
// on the file name; once the files can be written, leaving saves it all.
TEST_F(SetupTest, AfterAFailedSaveTheScreenStaysWithWhatWasTyped) {
  const std::string config = configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  writeFile("KINCFG.DAT", config);
  std::string name, heading, hint;
  int col = 0, row = 0;
  keys.beforeRead = [&](std::size_t n) {
    // 24 keys: 5 letters, 9 Enters, 8 letters, Esc and the alert's answer. A key added to the
    // script below moves this number.
    if (n != 24) return;
    name = field(39, 9, 31);
    heading = field(39, 22, 31);
    hint = text(25, 59, 76);
    col = video.cursorCol();
    row = video.cursorRow();
    tp.dos.writeBudget = -1;  // the disk takes the files from now on
  };
  keys.type("smith");
  // Nine Enters lead from field 1 to field 10, the heading of item #4.
  for (int k = 0; k < 9; ++k) keys.enter();
  keys.type("military").esc();  // item #4, then Esc saves: it fails
  keys.enter();                 // the alert's answer
  keys.ext(kPgDn);              // saves again, now that it can
  tp.dos.writeBudget = 0;
  menu::setupScreen();
  tp.dos.writeBudget = -1;
  EXPECT_EQ(name, "SMITH" + std::string(26, '_'));
  EXPECT_EQ(heading, "MILITARY" + std::string(23, '_'));
  EXPECT_EQ(hint, "Esc: leave unsaved");
  EXPECT_EQ(col, 39);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(readFile("KINCFG.DAT"),
            configBytes({"SMITH", "0", "", "", "", "MILITARY", "", "N", "N", "N", "LPT1"}));
  EXPECT_EQ(settings().baseName, "SMITH");
}

// Another program holds the chosen set: nothing is written, and the user is
// told why.
TEST_F(SetupTest, SetInUseIsNotWritten) {
  const std::string config = configBytes({"FAMILY", "0", "", "", "", "", "", "N", "N", "N", "LPT1"});
  writeFile("KINCFG.DAT", config);
  const auto other = platform::FileLock::acquire("SMITH.LCK");
  // Without the lock really held the save would go through and the test would say nothing about
  // sharing, so it stops here.
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  std::string alert;
  keys.beforeRead = [&](std::size_t n) {
    if (n == 6) alert = video.screenText();
  };
  keys.type("smith").esc();
  keys.enter();
  keys.esc();  // leaves the screen that stayed after the failure
  menu::setupScreen();
  EXPECT_NE(alert.find("THE SETUP WAS NOT SAVED!"), std::string::npos) << alert;
  EXPECT_NE(alert.find("SMITH is in use by"), std::string::npos) << alert;
  EXPECT_EQ(readFile("KINCFG.DAT"), config);
  EXPECT_FALSE(tp.fileExists("SMITH.DAT"));
  EXPECT_EQ(settings().baseName, "FAMILY");
}

TEST_F(SetupTest, ConfigurationThatIsAFolderIsReportedAndNothingElseChanges) {
  std::filesystem::create_directories(tp.path("KINCFG.DAT"));
  std::string alert;
  keys.beforeRead = [&](std::size_t) { alert += video.screenText(); };
  keys.type("smith").esc();
  keys.enter();
  keys.enter();
  keys.esc();  // leaves the screen that stayed after the failure
  menu::setupScreen();
  EXPECT_NE(alert.find("THE SETUP WAS NOT SAVED!"), std::string::npos) << alert;
  // The folder must still be there: a save that cleared the way for its file would destroy what
  // the user keeps under that name.
  EXPECT_TRUE(std::filesystem::is_directory(tp.path("KINCFG.DAT")));
  EXPECT_FALSE(tp.fileExists("SMITH.DAT"));
}

TEST_F(SetupTest, ConfigurationFilesOfAnyContent) {
  // The fixed seed starts the generator in the same state on each run, and the round number in the
  // messages tells which content failed.
  std::mt19937 rng(15);
  for (int round = 0; round < 150; ++round) {
    test::useFreshSettings();
    writeFile("KINCFG.DAT", test::randomContent(rng));
    writeFile("SAMPLE.DAT", test::randomContent(rng));
    writeFile("FAMILY.DAT", test::randomContent(rng));
    writeFile("FAMILY.NAM", "");
    // PgUp brings up the set with whatever headings the random FAMILY.DAT yields, and the Esc
    // after it saves them.
    keys.type("family").ext(kPgUp);
    keys.esc();
    for (int k = 0; k < 4; ++k) keys.enter();  // answers to any alert
    // A key script that runs dry throws as well, hence the spare Enters. Those not used are
    // drained before the next round.
    ASSERT_NO_THROW(menu::setupScreen()) << "round " << round;
    while (keys.pending()) keys.readEvent();
    const std::string saved = readFile("KINCFG.DAT");
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = saved.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    // Whatever was read, eleven lines are written. A line end slipping out of a random value into
    // the file would raise the count.
    EXPECT_EQ(lines, 11u) << "round " << round;
    EXPECT_EQ(saved.substr(0, 8), "FAMILY\r\n") << "round " << round;
    // The bar separates the parts of a record in the data files, so one on the screen would mean
    // raw file content got through.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_NE(video.cell(c, r).ch, '|') << "round " << round;
  }
}

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// The PRINTOUT DESTINATION is judged as it is typed: what the printer would
// refuse is said at once, and what was there before goes back.
TEST_F(SetupTest, ADestinationThePrinterWouldRefuseIsSaidAtOnceAndNotKept) {
  struct Case {
    const char* typed;
    const char* says;  // empty: kept without a word
    const char* saved;
  };
  // The refused ones come first: files of the program itself in either case, a folder, a device
  // name with an extension, a malformed name and a port that does not exist. The plain device, a
  // plain file and a port with text after the colon are kept.
  const Case cases[] = {
      {"SAMPLE.NAM", "the name index of the data file set", "LPT1"},
      {"kincfg.dat", "the configuration", "LPT1"},
      {"FOLDER", "it is a folder", "LPT1"},
      {"NUL.TXT", "NUL is a DOS device", "LPT1"},
      {"MY OUT.PRN", "not a DOS file name", "LPT1"},
      {"LPT9", "LPT9 is no printer here", "LPT1"},
      {"NUL", "", "NUL"},
      {"OUT.PRN", "", "OUT.PRN"},
      {"LPT2:OFFICE", "", "LPT2:OFFICE"},
  };
  std::filesystem::create_directories(tp.path("FOLDER"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const char* f : {"KINCFG.DAT", "SAMPLE.DAT"}) std::filesystem::remove(tp.path(f));
    // The name index has to exist with known content, as the last check in the loop shows that
    // naming it as destination did not overwrite it.
    writeFile("SAMPLE.NAM", "SMITH, JOHN|1||\r\n");
    test::useFreshSettings();
    std::string alert;
    keys.beforeRead = [&](std::size_t) {
      const std::string screen = video.screenText();
      // Only a screen with this heading is kept, so an alert still empty at the end means that
      // nothing was said.
      if (screen.find("PRINTOUT DESTINATION REFUSED:") != std::string::npos) alert = screen;
    };
    // Three Enters pass the name, the date format and the monochrome field and stop on the
    // destination.
    keys.enter().enter().enter();
    keys.type(c.typed).enter();
    // After the alert the cursor is still on the destination, with LPT1 back in it, so it takes a
    // second Enter to pass. A destination that is kept needs neither key.
    if (*c.says) keys.enter().enter();  // the alert's answer, then the destination again
    acceptAll(5);
    menu::setupScreen();
    if (*c.says) {
      EXPECT_NE(alert.find(c.says), std::string::npos) << alert;
    } else {
      EXPECT_EQ(alert, "");
    }
    EXPECT_EQ(settings().outputDevice, c.saved);
    EXPECT_EQ(readFile("KINCFG.DAT"), configBytes({"SAMPLE", "0", "CAUSE OF DEATH", "OCCUPATION",
                                                   "CHURCH AFFILIATION", "", "", "N", "Y", "N", c.saved}));
    EXPECT_EQ(readFile("SAMPLE.NAM"), "SMITH, JOHN|1||\r\n");
    EXPECT_EQ(keys.pending(), 0u);
  }
}

TEST_F(SetupTest, ARefusedDestinationFromTheFileBecomesLpt1WhenPassed) {
  writeFile("SAMPLE.NAM", "SMITH, JOHN|1||\r\n");
  writeFile("KINCFG.DAT", configBytes({"SAMPLE", "0", "", "", "", "", "", "N", "Y", "N", "SAMPLE.NAM"}));
  std::string alert;
  keys.beforeRead = [&](std::size_t) {
    const std::string screen = video.screenText();
    if (screen.find("PRINTOUT DESTINATION REFUSED:") != std::string::npos) alert = screen;
  };
  // Nothing is typed here: the value from the file is judged when the field is left, not only when
  // it is changed.
  keys.enter().enter().enter().enter();  // through the destination as it stands
  keys.enter();                          // the alert's answer
  // Starts at 4 because the destination, now LPT1, has to be passed once more.
  acceptAll(4);
  menu::setupScreen();
  EXPECT_NE(alert.find("SAMPLE.NAM"), std::string::npos) << alert;
  EXPECT_EQ(settings().outputDevice, "LPT1");
  EXPECT_EQ(readFile("SAMPLE.NAM"), "SMITH, JOHN|1||\r\n");
}

}  // namespace
}  // namespace rw::testing
