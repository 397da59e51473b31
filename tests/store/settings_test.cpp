/*
 * Pins how a line of a settings file is read and how a whole set of settings goes to and from
 * disk. A table of byte strings first fixes the field reader, on which the loading rules rest: cut
 * lengths, dropped characters, missing lines. The later tests plant KINCFG.DAT and a set's own DAT
 * file in the fixture's folder, call loadSettings or saveSettings, and look at the object behind
 * settings() or at the bytes written. That object is shared between calls, so what a test leaves
 * in it matters to the next step. Drive letters and a full disk are simulated through the
 * fixture's dos object.
 */
#include "store/settings.h"

#include "platform/fieldReader.h"
#include "store/setName.h"
#include "support/delimiterCode.h"
#include "support/settingsFixture.h"
#include "support/toldOutcome.h"
#include "toolkit/toolkitFixture.h"

namespace rw::testing {
namespace {

// What one call must give: the code of the character that ended the field, and the text left in
// the buffer. In the table 124 is the bar, 10 the line feed and -1 the end of the file.
struct FieldRead {
  int delimiter;
  std::string value;
};

// The size counts one place more than the text may fill: 32 keeps 31 characters, 2 keeps one, and
// both 1 and 0 keep none. The reads are consecutive calls on one open file.
struct FieldCase {
  const char* name;
  std::string bytes;
  int size;
  std::vector<FieldRead> reads;
};

// ToolkitTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class ReadFieldCases : public ToolkitTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ReadFieldCases, DelimitersAndValues) {
  const FieldCase& c = GetParam();
  writeFile("FIELDS.TXT", c.bytes);
  auto f = platform::DosFile::open("FIELDS.TXT", "r");
  ASSERT_TRUE(f);
  // Old text in the buffer shows that a read replaces it even when it finds nothing: the first
  // read of the empty file must leave "", not "stale".
  std::string buffer = "stale";
  // Each read goes on where the one before stopped. For 40 Qs and a bar at size 32, the first
  // gives 31 Qs and the second X, so the nine Qs left over were skipped and not handed out as a
  // field.
  for (std::size_t i = 0; i < c.reads.size(); ++i) {
    EXPECT_EQ(delimiterCode(readField(buffer, c.size, *f)), c.reads[i].delimiter) << "read " << i;
    EXPECT_EQ(buffer, c.reads[i].value) << "read " << i;
  }
}

// Must stay above kFieldCases, which copies it while being initialized; globals of one source file
// are set up in the order they are defined.
const std::string k40(40, 'Q');

// clang-format off
const FieldCase kFieldCases[] = {
    {"BarThenNewline", "SMITH|JOHN\r\n", 32, {{124, "SMITH"}, {10, "JOHN"}, {-1, ""}}},
    {"LastFieldWithoutNewline", "A\r\nLAST", 32, {{10, "A"}, {-1, "LAST"}, {-1, ""}}},
    {"SizeTwoKeepsOneCharacter", "YES\r\nNO\r\n", 2, {{10, "Y"}, {10, "N"}}},
    {"SizeOneKeepsNothing", "ABC|D\r\n", 1, {{124, ""}, {10, ""}}},
    {"ZeroSizeKeepsNothing", "ABC\n", 0, {{10, ""}}},
    {"ControlCharactersDropped", std::string("A\tB\rC\x01" "D\x7F" "E\r\n"), 32, {{10, "ABCD\x7F" "E"}}},
    {"Byte255Dropped", "AB\xFF" "C\n", 32, {{10, "ABC"}}},
    {"NulDropped", std::string("A\0B\n", 4), 32, {{10, "AB"}}},
    {"CtrlZEndsFile", "AB\x1A" "CD\r\n", 32, {{-1, "AB"}, {-1, ""}}},
    {"LoneLineFeed", "AB\nCD\n", 32, {{10, "AB"}, {10, "CD"}}},
    {"EmptyLines", "\r\n\r\n", 32, {{10, ""}, {10, ""}, {-1, ""}}},
    {"EmptyFile", "", 32, {{-1, ""}, {-1, ""}}},
    {"OverLongSkipsToDelimiter", k40 + "|X\r\n", 32, {{124, std::string(31, 'Q')}, {10, "X"}}},
    {"HighCodePageKept", "\x84\x94\xFE\xE1\r\n", 32, {{10, "\x84\x94\xFE\xE1"}}},
    {"SpacesKept", "  A B  |\r\n", 32, {{124, "  A B  "}, {10, ""}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, ReadFieldCases, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsTest : public ToolkitTest {
 protected:
  // Tests change the shared settings freely, so each starts from fresh ones, set up once the base
  // fixture is ready.
  void SetUp() override {
    ToolkitTest::SetUp();
    test::useFreshSettings();
  }
};

// Eleven lines whose meaning is their position: base name, printer type, five headings, printer
// adds newlines, USA dates, monochrome, output device. The blank line is the fifth heading;
// without it every later value would move up by one.
const char* kFullConfig =
    "FAMILY\r\n2\r\nCause of death\r\nwork\r\nchurch\r\nhobby\r\n\r\nY\r\nN\r\nY\r\nCOM1\r\n";

// The flag and monochrome are spoiled first, to show that loading without a file resets what was
// in memory instead of leaving it alone.
TEST_F(SettingsTest, DefaultsWhenNoConfiguration) {
  settings().dataSetFlag = "Q";
  settings().monochrome = "";
  loadSettings();
  const Settings& s = settings();
  EXPECT_EQ(s.baseName, "SAMPLE");
  EXPECT_EQ(s.outputDevice, "LPT1");
  EXPECT_EQ(s.itemHeading,
            (std::array<std::string, 5>{"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", ""}));
  EXPECT_EQ(s.printerType, "");
  EXPECT_EQ(s.monochrome, "N");
  EXPECT_EQ(s.dataSetFlag, "");
  EXPECT_EQ(s.personFile, "SAMPLE.GEN");
  EXPECT_EQ(s.nameFile, "SAMPLE.NAM");
  EXPECT_EQ(s.biographyFile, "SAMPLE.BIO");
  EXPECT_EQ(s.referenceFile, "SAMPLE.REF");
  EXPECT_EQ(s.addressFile, "SAMPLE.ADR");
}

TEST_F(SettingsTest, QuillpadStartsWithoutHeadings) {
  Settings q = Settings::forQuillpad();
  EXPECT_EQ(q.itemHeading, (std::array<std::string, 5>{}));
  EXPECT_EQ(q.baseName, "SAMPLE");
  EXPECT_EQ(q.outputDevice, "LPT1");
}

// The file has its headings in mixed case and loading turns them to capitals, so "work" becomes
// "WORK".
TEST_F(SettingsTest, ReadsAllElevenLines) {
  writeFile("KINCFG.DAT", kFullConfig);
  loadSettings();
  const Settings& s = settings();
  EXPECT_EQ(s.baseName, "FAMILY");
  EXPECT_EQ(s.printerType, "2");
  EXPECT_EQ(s.itemHeading, (std::array<std::string, 5>{"CAUSE OF DEATH", "WORK", "CHURCH", "HOBBY", ""}));
  EXPECT_EQ(s.printerAddsNewlines, "Y");
  EXPECT_EQ(s.usaDateFormat, "N");
  EXPECT_EQ(s.monochrome, "Y");
  EXPECT_EQ(s.outputDevice, "COM1");
  EXPECT_EQ(s.personFile, "FAMILY.GEN");
  EXPECT_EQ(s.addressFile, "FAMILY.ADR");
}

// Only saving turns the base name to capitals; after a load the derived file names carry the case
// found in the file.
TEST_F(SettingsTest, BaseNameKeepsItsCaseOnLoading) {
  writeFile("KINCFG.DAT", "family\r\n");
  loadSettings();
  EXPECT_EQ(settings().baseName, "family");
  EXPECT_EQ(settings().nameFile, "family.NAM");
}

TEST_F(SettingsTest, ConfigurationNameMatchesAnyCaseOnDisk) {
  writeFile("kincfg.dat", kFullConfig);
  loadSettings();
  EXPECT_EQ(settings().baseName, "FAMILY");
}

// Just the capitals Y and N are translated, to 1 and 0. A small y, a digit or an empty line comes
// through as it stands.
TEST_F(SettingsTest, PrinterTypeYesNoMapping) {
  const std::pair<const char*, const char*> cases[] = {
      {"Y", "1"}, {"N", "0"}, {"y", "y"}, {"3", "3"}, {"", ""}};
  for (const auto& [inFile, loaded] : cases) {
    writeFile("KINCFG.DAT", std::string("FAMILY\r\n") + inFile + "\r\n");
    loadSettings();
    EXPECT_EQ(settings().printerType, loaded) << inFile;
  }
}

TEST_F(SettingsTest, OnlyYSelectsMonochrome) {
  const std::pair<const char*, const char*> cases[] = {{"", "N"},  {"y", "N"}, {"X", "N"},
                                                       {"N", "N"}, {"Y", "Y"}, {"YES", "Y"}};
  for (const auto& [inFile, loaded] : cases) {
    // The tested text is line ten. "YES" counts as Y because one character is kept, and the rest
    // of that line must be skipped for LPT2 to be read as the device on line eleven.
    writeFile("KINCFG.DAT",
              std::string("F\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n") + inFile + "\r\nLPT2\r\n");
    loadSettings();
    EXPECT_EQ(settings().monochrome, loaded) << inFile;
    EXPECT_EQ(settings().outputDevice, "LPT2");
  }
}

// Once the file exists, a line it lacks gives an empty value, not the default: the device is ""
// and not LPT1. Monochrome is the exception, as anything but Y becomes N. The last line counts
// without a line end.
TEST_F(SettingsTest, ShortFileEmptiesTheMissingValues) {
  writeFile("KINCFG.DAT", "FAMILY\r\n1\r\nbirth");
  loadSettings();
  const Settings& s = settings();
  EXPECT_EQ(s.baseName, "FAMILY");
  EXPECT_EQ(s.printerType, "1");
  EXPECT_EQ(s.itemHeading, (std::array<std::string, 5>{"BIRTH", "", "", "", ""}));
  EXPECT_EQ(s.outputDevice, "");
  EXPECT_EQ(s.monochrome, "N");
}

TEST_F(SettingsTest, OverLongLinesAreCut) {
  writeFile("KINCFG.DAT", std::string(40, 'B') + "\r\n12\r\n" + std::string(35, 'h') + "\r\n");
  loadSettings();
  EXPECT_EQ(settings().baseName, std::string(31, 'B'));
  EXPECT_EQ(settings().printerType, "1");
  EXPECT_EQ(settings().itemHeading[0], std::string(31, 'H'));
  // 31 characters of base name and the four of ".GEN".
  EXPECT_EQ(settings().personFile.size(), 35u);
}

TEST_F(SettingsTest, DataSetFileOverridesHeadingsAndDateFormat) {
  writeFile("KINCFG.DAT", kFullConfig);
  // Five headings, the set's flag, then the USA date format. A blank line here also overrides: the
  // third heading was CHURCH in the configuration and ends up empty.
  writeFile("FAMILY.DAT", "trade\r\nregiment\r\n\r\nship\r\nfarm\r\nX\r\nY\r\n");
  loadSettings();
  const Settings& s = settings();
  EXPECT_EQ(s.itemHeading, (std::array<std::string, 5>{"TRADE", "REGIMENT", "", "SHIP", "FARM"}));
  EXPECT_EQ(s.dataSetFlag, "X");
  EXPECT_EQ(s.usaDateFormat, "Y");
  EXPECT_EQ(s.printerAddsNewlines, "Y") << "not in the data set's file";
}

// A set name with a folder in it would put the set's files outside the data
// folder: it is refused and told, and the set is the default's, as without
// a configuration; the other lines of the file still count.
TEST_F(SettingsTest, ASetNameWithAFolderIsNotUsed) {
  std::filesystem::create_directories(dir / "DATA");
  writeFile("KINCFG.DAT", "DATA\\FAMILY\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nCOM2\r\n");
  // A real file behind the refused name: if loading followed the folder, ALPHA would show up as
  // the first heading.
  writeFile("DATA/FAMILY.DAT", "alpha\r\n");
  const SettingsLoad loaded = loadSettings();
  EXPECT_TRUE(loaded.refused());
  EXPECT_EQ(loaded.refusedBaseName, "DATA\\FAMILY");
  EXPECT_EQ(settings().baseName, "SAMPLE");
  EXPECT_EQ(settings().personFile, "SAMPLE.GEN");
  EXPECT_NE(settings().itemHeading[0], "ALPHA") << "the folder's DAT file is not read";
  EXPECT_EQ(settings().outputDevice, "COM2");

  // A drive letter alone is no folder, so this name is accepted and stays in front of the derived
  // file names.
  writeFile("KINCFG.DAT", "B:FAMILY\r\n");
  EXPECT_FALSE(loadSettings().refused());
  EXPECT_EQ(settings().personFile, "B:FAMILY.GEN");
}

struct SetNameCase {
  const char* name;
  bool isName;
};

// One letter of either case may stand before a colon, and something must follow it: "B:",
// "AB:FAMILY" and "1:FAMILY" fail. Slashes of both kinds, a lone dot, two dots in a row and a tab
// are refused too, while a single dot inside, as in SMITH.OLD, is fine.
TEST(SetNames, ANameWithAtMostADriveLetter) {
  // clang-format off
  const SetNameCase cases[] = {
      {"FAMILY", true},        {"B:FAMILY", true},      {"a:family", true},     {"MY_TREE", true},
      {"SMITH.OLD", true},     {"X", true},             {"\\TMP\\EVIL", false}, {"/tmp/evil", false},
      {"..\\EVIL", false},     {"../EVIL", false},      {"..", false},          {".", false},
      {"A..B", false},         {"B:\\FAMILY", false},   {"B:..", false},        {"C:/X", false},
      {"D:GEN\\FAMILY", false}, {"B:", false},           {"", false},            {"AB:FAMILY", false},
      {"1:FAMILY", false},     {"FAM\tILY", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(isSetName(c.name), c.isName) << c.name;
}

// On A the configuration is looked for on B and the other way round; other drives use the plain
// name in the current folder.
TEST_F(SettingsTest, ConfigurationFileByCurrentDrive) {
  const std::pair<char, const char*> cases[] = {
      {'A', "B:KINCFG.DAT"}, {'B', "A:KINCFG.DAT"}, {'C', "KINCFG.DAT"}, {'D', "KINCFG.DAT"}};
  for (const auto& [drive, name] : cases) {
    dos.setCurrentDrive(drive);
    EXPECT_EQ(configFileName(), name) << drive;
  }
}

TEST_F(SettingsTest, FloppyDrivesReadTheOtherDrive) {
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  dos.mapDrive('A', (dir / "a").string());
  dos.mapDrive('B', (dir / "b").string());
  writeFile("a/KINCFG.DAT", "ONA\r\n");
  writeFile("b/KINCFG.DAT", "ONB\r\n");
  // A third copy for drive C, which is not mapped here and reads from the test's own folder. The
  // three different names tell which copy was loaded.
  writeFile("KINCFG.DAT", "ONC\r\n");

  dos.setCurrentDrive('A');
  loadSettings();
  EXPECT_EQ(settings().baseName, "ONB");
  dos.setCurrentDrive('B');
  loadSettings();
  EXPECT_EQ(settings().baseName, "ONA");
  dos.setCurrentDrive('C');
  loadSettings();
  EXPECT_EQ(settings().baseName, "ONC");
}

// A save that cannot be written whole leaves the old files as they were
// (the configuration used to be truncated and written in place).
TEST_F(SettingsTest, SaveThatFailsLeavesTheOldFiles) {
  const std::string oldConfig = "SMITH\r\n2\r\nCAUSE\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n";
  const std::string oldSet = "CAUSE\r\n\r\n\r\n\r\n\r\n\r\nN\r\n";
  writeFile("KINCFG.DAT", oldConfig);
  writeFile("SMITH.DAT", oldSet);
  Settings& s = settings();
  s.baseName = "SMITH";
  s.itemHeading = {"A LONGER HEADING", "", "", "", ""};
  s.outputDevice = "LPT2";
  // Less than the first heading line of the new set file, which takes 18 bytes with its line end,
  // so no file can be completed.
  dos.writeBudget = 10;  // the disk fills after ten bytes
  (void)test::told(saveSettings().told);
  dos.writeBudget = -1;
  EXPECT_EQ(clock.pauses, 2) << "the user is told of each file";
  EXPECT_EQ(readFile("KINCFG.DAT"), oldConfig);
  EXPECT_EQ(readFile("SMITH.DAT"), oldSet);
  EXPECT_FALSE(std::filesystem::exists(dir / "KINCFG.$$$"));
  EXPECT_FALSE(std::filesystem::exists(dir / "SMITH.$$$"));
  // With the limit lifted, the same settings save without being entered again: the failed attempt
  // did not disturb them in memory.
  saveSettings();
  EXPECT_EQ(readFile("KINCFG.DAT").substr(0, 7), "SMITH\r\n");
  EXPECT_NE(readFile("SMITH.DAT").find("A LONGER HEADING"), std::string::npos);
}

// Headings go out in the case they were entered, but the base name is turned to capitals in the
// file, in the DAT file's name and in memory, and the derived names follow. The USA date format is
// written to both files.
TEST_F(SettingsTest, SaveWritesBothFilesExactly) {
  Settings& s = settings();
  s.baseName = "smith";
  s.printerType = "2";
  s.itemHeading = {"Cause", "WORK", "", "x", ""};
  s.printerAddsNewlines = "N";
  s.usaDateFormat = "Y";
  s.monochrome = "N";
  s.outputDevice = "LPT2";
  s.dataSetFlag = "Z";
  saveSettings();
  EXPECT_EQ(readFile("SMITH.DAT"), "Cause\r\nWORK\r\n\r\nx\r\n\r\nZ\r\nY\r\n");
  EXPECT_EQ(readFile("KINCFG.DAT"), "SMITH\r\n2\r\nCause\r\nWORK\r\n\r\nx\r\n\r\nN\r\nY\r\nN\r\nLPT2\r\n");
  EXPECT_EQ(s.baseName, "SMITH");
  EXPECT_EQ(s.personFile, "SMITH.GEN");
  EXPECT_EQ(s.nameFile, "SMITH.NAM");
  EXPECT_EQ(s.biographyFile, "SMITH.BIO");
  EXPECT_EQ(s.referenceFile, "SMITH.REF");
  EXPECT_EQ(s.addressFile, "SMITH.ADR");
  EXPECT_EQ(s.printerType, "2");
}

// The file gets the text as entered, while memory falls back to "0" for an entry that is not a
// known type: 7 is saved as 7 but held as 0, and 4 stays 4 in both.
TEST_F(SettingsTest, SaveKeepsEnteredPrinterTypeInFileOnly) {
  const std::pair<const char*, const char*> cases[] = {{"7", "0"}, {"", "0"},  {"Y", "0"}, {"4", "4"},
                                                       {"0", "0"}, {"5", "5"}, {"6", "0"}};
  for (const auto& [entered, inMemory] : cases) {
    settings().printerType = entered;
    saveSettings();
    EXPECT_EQ(settings().printerType, inMemory) << entered;
    auto f = platform::DosFile::open("KINCFG.DAT", "r");
    ASSERT_TRUE(f);
    std::string line;
    // The first read only steps over the base name; the second overwrites it with the printer
    // type.
    readField(line, 32, *f);
    readField(line, 32, *f);
    EXPECT_EQ(line, entered);
  }
}

// The paper of PDF pages is a twelfth line, written only when chosen, so
// that a configuration without one stays the 11 lines DOS reads.
TEST_F(SettingsTest, PaperSizeIsAnOptionalTwelfthLine) {
  // Chosen to come back unchanged from a load and a save, so the whole file can be compared. The
  // first pass also leaves a SAMPLE.DAT that later passes read; its blank headings and Y agree
  // with these lines.
  const std::string eleven = "SAMPLE\r\n5\r\n\r\n\r\n\r\n\r\n\r\nN\r\nY\r\nN\r\nOUT\r\n";
  struct Case {
    const char* inFile;  // line 12
    const char* loaded;
    const char* savedAs;  // the file after saving
  } cases[] = {
      {nullptr, "", ""}, {"a4", "A4", "A4\r\n"},  {"Letter", "LETTER", "LETTER\r\n"},
      {"LEGAL", "", ""}, {"A4 AND MORE", "", ""},
  };
  for (const Case& c : cases) {
    writeFile("KINCFG.DAT", eleven + (c.inFile ? std::string(c.inFile) + "\r\n" : ""));
    // Clears the paper of the case before, so that what is seen afterwards comes from the file.
    settings() = Settings{};
    loadSettings();
    EXPECT_EQ(settings().paperSize, c.loaded) << (c.inFile ? c.inFile : "none");
    saveSettings();
    EXPECT_EQ(readFile("KINCFG.DAT"), eleven + c.savedAs) << (c.inFile ? c.inFile : "none");
  }
}

TEST_F(SettingsTest, SaveOnFloppyWritesTheOtherDrive) {
  std::filesystem::create_directories(dir / "b");
  dos.mapDrive('B', (dir / "b").string());
  dos.setCurrentDrive('A');
  // Drive A is the test's own folder. The set's file has no drive in its name and lands there,
  // while the configuration goes across to B.
  dos.mapDrive('A', dir.string());
  saveSettings();
  EXPECT_TRUE(std::filesystem::exists(dir / "b" / "KINCFG.DAT"));
  EXPECT_FALSE(std::filesystem::exists(dir / "KINCFG.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir / "SAMPLE.DAT"));
}

// KINCFG.DAT or <base>.DAT that opens but cannot be read (here a folder of
// that name) is unreadable, not empty: the defaults stay.
TEST_F(SettingsTest, UnreadableFilesKeepTheDefaults) {
  std::filesystem::create_directories(dir / "KINCFG.DAT");
  std::filesystem::create_directories(dir / "SAMPLE.DAT");
  loadSettings();
  const Settings& s = settings();
  EXPECT_EQ(s.baseName, "SAMPLE");
  EXPECT_EQ(s.outputDevice, "LPT1");
  EXPECT_EQ(s.itemHeading[0], "CAUSE OF DEATH");
  EXPECT_EQ(s.nameFile, "SAMPLE.NAM");
  // Called directly, the reader reports failure and leaves the headings of the object it was given
  // untouched.
  Settings other;
  EXPECT_FALSE(readDataSetFile("SAMPLE.DAT", other, true));
  EXPECT_EQ(other.itemHeading[1], "OCCUPATION");
}

// A set in a folder that does not exist cannot be saved, and a KINCFG.DAT
// naming it would leave every program on a set it cannot write: neither
// file is saved.
TEST_F(SettingsTest, SaveWritesNeitherFileWhenOneCannotBeWritten) {
  writeFile("KINCFG.DAT", "OLD\r\n");
  // Set in memory, past the check that loading makes on names. KINCFG.DAT could be written here,
  // yet it must keep its old text because the set's file cannot.
  settings().baseName = "NOSUCH\\FAMILY";
  const SavedSettings saved = saveSettings();
  EXPECT_FALSE(saved.dataSetFile);
  EXPECT_FALSE(saved.configFile);
  EXPECT_FALSE(std::filesystem::exists(dir / "NOSUCH"));
  EXPECT_EQ(readFile("KINCFG.DAT"), "OLD\r\n");
}

// A disk that refuses the writes half way: the old files stay whole.
TEST_F(SettingsTest, SaveOnAFullDiskKeepsBothOldFiles) {
  writeFile("KINCFG.DAT", "OLD\r\n");
  writeFile("OLD.DAT", "HEADING\r\n");
  settings().baseName = "OLD";
  // The five default headings alone take 16+12+20+2+2 = 52 bytes in each file. 10 runs out inside
  // the first file; 60 and 120 leave room for one but not for both, so a finished file must not
  // replace the old one before the other is written too.
  for (long long budget : {0LL, 10LL, 60LL, 120LL}) {
    dos.writeBudget = budget;
    const SavedSettings saved = saveSettings();
    dos.writeBudget = -1;
    EXPECT_FALSE(saved.dataSetFile) << budget;
    EXPECT_FALSE(saved.configFile) << budget;
    EXPECT_EQ(readFile("KINCFG.DAT"), "OLD\r\n") << budget;
    EXPECT_EQ(readFile("OLD.DAT"), "HEADING\r\n") << budget;
    EXPECT_FALSE(std::filesystem::exists(dir / "OLD.$$$")) << budget;
    EXPECT_FALSE(std::filesystem::exists(dir / "KINCFG.$$$")) << budget;
  }
}

// A set may carry the name of a temporary file another program of the
// package is writing in this folder at that moment (GEN.TMP while a set
// named GEN is saved): the setup's own temporary files never take it.
TEST_F(SettingsTest, SaveLeavesTheTemporaryFilesOfOtherProgramsAlone) {
  for (const char* base : {"GEN", "NAME", "GEN1", "DELETE1", "EDIT", "EDIT1", "SORT", "TWOSIDE"}) {
    const std::string temp = std::string(base) + ".TMP";
    writeFile(temp, "ANOTHER PROGRAM'S WORK\r\n");
    settings().baseName = base;
    EXPECT_TRUE(saveSettings().all()) << base;
    EXPECT_EQ(readFile(temp), "ANOTHER PROGRAM'S WORK\r\n") << base;
    EXPECT_EQ(readFile(std::string(base) + ".DAT").substr(0, 16), "CAUSE OF DEATH\r\n") << base;
    // The length is that of the base name and its line end: GEN.TMP has 7 characters, less 2 gives
    // 5, as in "GEN" with CR and LF.
    EXPECT_EQ(readFile("KINCFG.DAT").substr(0, temp.size() - 2), std::string(base) + "\r\n") << base;
  }
}

// The name s refers to the shared object, so after the reset and the load it shows what came from
// disk. Two values change on the way: N is read back as 0, and the headings return in capitals.
TEST_F(SettingsTest, SaveThenLoadRoundTrips) {
  Settings& s = settings();
  s.baseName = "ROUND";
  s.printerType = "N";
  s.itemHeading = {"one", "TWO", "three", "", "five"};
  s.printerAddsNewlines = "Y";
  s.usaDateFormat = "N";
  s.monochrome = "Y";
  s.outputDevice = "OUT.TXT";
  s.dataSetFlag = "1";
  saveSettings();
  settings() = Settings{};
  loadSettings();
  EXPECT_EQ(s.baseName, "ROUND");
  EXPECT_EQ(s.printerType, "0");
  EXPECT_EQ(s.itemHeading, (std::array<std::string, 5>{"ONE", "TWO", "THREE", "", "FIVE"}));
  EXPECT_EQ(s.printerAddsNewlines, "Y");
  EXPECT_EQ(s.usaDateFormat, "N");
  EXPECT_EQ(s.monochrome, "Y");
  EXPECT_EQ(s.outputDevice, "OUT.TXT");
  EXPECT_EQ(s.dataSetFlag, "1");
}

}  // namespace
}  // namespace rw::testing
