// KINDESK in a real terminal: the person form as the user sees it, and the
// road of a new person from typing the name to the bytes on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "support/childRun.h"
#include "support/paneCells.h"
#include "support/personFormText.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

class KindeskTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Base name, printer type, five item headings (written in lower case
    // here: they are shown upper case), new-lines, date format, monochrome,
    // output device.
    write("KINCFG.DAT",
          "FAMILY\r\n0\r\nBirth order\r\nOCCUPATION\r\n\r\n\r\nMILITARY SERVICE\r\nN\r\nN\r\nN\r\nLPT2\r\n");
    write("FAMILY.NAM", "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\n");
    write("FAMILY.GEN", "3|5 MAY 1870||||||||||||||||||||||\r\n");
  }
  void write(const std::string& name, const std::string& bytes) { folder.writeFile(name, bytes); }
  // KINDESK under a recorder of its exit status.
  std::vector<std::string> program(const std::string& statusName = "exit.status") const {
    return TmuxSession::recordingStatus(statusFile(statusName).string(),
                                        {TmuxSession::binDirectory() + "/kindesk"});
  }
  std::filesystem::path statusFile(const std::string& statusName = "exit.status") const {
    return dir / statusName;
  }
  int exitStatus(int timeoutMs = 10000, const std::string& statusName = "exit.status") const {
    return TmuxSession::recordedStatus(statusFile(statusName).string(), timeoutMs);
  }

  TestPlatform folder;  // for its private folder
  std::filesystem::path dir{folder.dir()};
};

// Person form text as painted at start-up, with this configuration: the
// form's rows, then the bottom bar and the key bar.
std::string screenRow(int r) {
  static const char* const kBottom[3] = {
      "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
      " F1     │F2     │F3     │F4     │F5     │F6     │F7     │F8     │F9     │F10",
      " HELP   │NAMES  │SEARCH │GROUP  │MOTHER │FATHER │TREE   │SAVE   │BIO    │REF",
  };
  if (r > 22) return kBottom[r - 23];
  std::string row =
      personFormRow(r, "FAMILY", "LPT2", {"BIRTH ORDER", "OCCUPATION", "", "", "MILITARY SERVICE"});
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The attribute of a cell of the start-up screen (1-based), by the rules of
// the person form: title bar, blue panel with grey edges, red fields, the
// NAME field under the editor, the key bar.
int expectedAttr(int col, int row, bool underscore) {
  if (row == 1) {
    if (col >= 2 && col <= 9) return 0x70;    // [FAMILY]
    if (col >= 74 && col <= 79) return 0x70;  // <LPT2>
    return col <= 30 ? 0x7F : 0x70;
  }
  if (row <= 22) {
    if (col == 1) return row <= 3 ? 0x70 : 0x77;
    if (col == 80) return row == 2 ? 0x70 : 0x77;
    if (row == 2 || (row == 3 && col <= 9)) return 0x10;
    if (row == 3 && col >= 15 && col <= 44) return 0x74;  // being edited
    if (underscore) return 0x47;
    return 0x17;
  }
  if (row == 23) return 0x70;
  return col >= 2 && col <= 79 ? 0x70 : 0x0F;
}

TEST_F(KindeskTerminal, StartUpScreenIsThePersonForm) {
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  ASSERT_TRUE(t.waitFor("MILITARY SERVICE")) << t.capture();

  // Text: every row as the form shows it.
  const std::string text = t.capture();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  ASSERT_GE(lines.size(), 25u) << text;
  for (int r = 0; r < 25; ++r) {
    std::string got = lines[r];
    while (!got.empty() && got.back() == ' ') got.pop_back();
    EXPECT_EQ(got, screenRow(r + 1)) << "row " << r + 1;
  }

  // Colours: every cell tmux reports has the colours of its attribute. The
  // foreground of a blank is not drawn, so it is not compared.
  const auto rows = parsePane(t.captureEscapes());
  ASSERT_GE(rows.size(), 25u);
  int compared = 0;
  for (int r = 1; r <= 25; ++r) {
    const auto& cells = rows[r - 1];
    EXPECT_LE(cells.size(), 80u) << "row " << r;
    for (std::size_t i = 0; i < cells.size() && i < 80; ++i) {
      const int col = static_cast<int>(i) + 1;
      const PaneCell& c = cells[i];
      const int attr = expectedAttr(col, r, c.glyph == "_");
      EXPECT_EQ(c.bg, kPalette[(attr >> 4) & 7]) << "col " << col << " row " << r;
      if (c.glyph != " ") {
        EXPECT_EQ(c.fg, kPalette[attr & 15]) << "col " << col << " row " << r << " " << c.glyph;
      }
      EXPECT_FALSE(c.blink) << "col " << col << " row " << r;
      ++compared;
    }
  }
  EXPECT_GT(compared, 25 * 40) << "most of the screen was compared";

  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
}

TEST_F(KindeskTerminal, NewPersonFromNameToDisk) {
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();

  t.sendText("WHITE ROSE");
  t.sendKeys({"Enter"});
  // The offer: the name and the next free number blink, yellow on red.
  ASSERT_TRUE(t.waitFor("NAME WHITE ROSE" + std::string(23, ' ') + "NUMBER 5\n")) << t.capture();
  {
    const auto rows = parsePane(t.captureEscapes());
    ASSERT_GE(rows.size(), 3u);
    ASSERT_GE(rows[2].size(), 55u) << "the blanks after the number are not reported";
    // The letters W, R, E and the number; blanks carry no blink to show.
    for (int col : {15, 21, 24, 55}) {
      const PaneCell& c = rows[2][col - 1];
      EXPECT_NE(c.glyph, " ") << "col " << col;
      EXPECT_TRUE(c.blink) << "col " << col;
      EXPECT_EQ(c.bg, kPalette[4]) << "col " << col;
      EXPECT_EQ(c.fg, kPalette[14]) << "col " << col;
    }
  }
  t.sendKeys({"Enter"});  // takes the number
  ASSERT_TRUE(t.waitFor("NAME WHITE ROSE____________________   NUMBER 5____")) << t.capture();
  EXPECT_EQ(folder.readFile("FAMILY.NAM"), "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nWHITE ROSE|5||\r\n")
      << "the new name is in the index at once";

  t.sendKeys({"Down"});
  t.sendText("YORK");
  t.sendKeys({"Enter"});
  t.sendText("3 JUN 1950");
  t.sendKeys({"Enter", "Enter", "Enter"});
  t.sendText("BROWN ANN");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("MOTHER BROWN ANN_____________________   NUMBER 4____")) << t.capture();
  t.sendKeys({"Enter"});
  t.sendText("3");  // the father by number
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("FATHER SMITH TOM_____________________   NUMBER 3____")) << t.capture();
  EXPECT_NE(t.capture().find("PLACE OF BIRTH YORK____________________   DATE OF BIRTH 3 JUN 1950_"),
            std::string::npos)
      << t.capture();

  t.sendKeys({"NPage"});
  ASSERT_TRUE(t.waitFor("NAME ______________________________   NUMBER _____")) << t.capture();
  ASSERT_TRUE(t.waitFor("MOTHER ______________________________   NUMBER _____")) << t.capture();
  EXPECT_EQ(folder.readFile("FAMILY.GEN"),
            "3|5 MAY 1870||||||||||||||||||||||\r\n"
            "5|3 JUN 1950|YORK|||3|4|||||||||||||||||\r\n");
  EXPECT_EQ(folder.readFile("FAMILY.NAM"),
            "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nWHITE ROSE|5|3 JUN 1950|\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "GEN.TMP"));
  EXPECT_FALSE(std::filesystem::exists(dir / "NAME.TMP"));

  t.sendKeys({"Escape"});
  // The new name, the difference found at PgDn, and the save.
  EXPECT_EQ(exitStatus(), 3);
}

TEST_F(KindeskTerminal, WalkingToTheFatherAndBack) {
  write("FAMILY.GEN", "3|5 MAY 1870||||||||||||||||||||||\r\n5|3 JUN 1950|YORK|||3|4|||||||||||||||||\r\n");
  write("FAMILY.NAM", "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nWHITE ROSE|5|3 JUN 1950|\r\n");
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendText("?WHI");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NAME WHITE ROSE")) << t.capture();
  ASSERT_TRUE(t.waitFor("FATHER SMITH TOM")) << t.capture();
  t.sendKeys({"F6"});
  ASSERT_TRUE(t.waitFor("NAME SMITH TOM")) << t.capture();
  ASSERT_TRUE(t.waitFor("DATE OF BIRTH 5 MAY 1870")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << "walking about changes nothing";
  EXPECT_EQ(folder.readFile("FAMILY.GEN"),
            "3|5 MAY 1870||||||||||||||||||||||\r\n5|3 JUN 1950|YORK|||3|4|||||||||||||||||\r\n");
}

// A known name typed over a filled spouse pair takes that person's number:
// no new-person offer, no second entry in the name index, and the save
// writes the new spouse's number.
TEST_F(KindeskTerminal, KnownNameOverAFilledSpouseTakesItsNumber) {
  const std::string names =
      "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nWHITE ROSE|5|3 JUN 1950|\r\n"
      "GREEN JOHN|6||\r\nBLACK JACK|7||\r\n";
  write("FAMILY.NAM", names);
  write("FAMILY.GEN", "3|5 MAY 1870||||||||||||||||||||||\r\n5|3 JUN 1950|YORK|||3|4|6||||||||||||||||\r\n");
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendText("?WHI");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SPOUSE #1 GREEN JOHN____________________   NUMBER 6____")) << t.capture();
  t.sendKeys({"Down", "Down", "Down", "Down", "Down"});
  t.sendText("BLACK JACK");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SPOUSE #1 BLACK JACK____________________   NUMBER 7____")) << t.capture();
  EXPECT_FALSE(t.bellRang()) << "no offer of a new number";
  EXPECT_EQ(folder.readFile("FAMILY.NAM"), names);

  t.sendKeys({"NPage"});
  ASSERT_TRUE(t.waitFor("NAME ______________________________   NUMBER _____")) << t.capture();
  EXPECT_EQ(folder.readFile("FAMILY.GEN"),
            "3|5 MAY 1870||||||||||||||||||||||\r\n5|3 JUN 1950|YORK|||3|4|7||||||||||||||||\r\n");
  EXPECT_EQ(folder.readFile("FAMILY.NAM"), names);
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 2) << "the difference found at PgDn and the save; no new name";
}

// F3 on the SAMPLE set: a surname typed in small letters, its pages with the
// matches in red, Enter to the end, Esc, and the form as it was.
TEST_F(KindeskTerminal, SearchTheSampleSetFromThePersonForm) {
  const std::string share = platform::shareDirectory();
  for (const char* name :
       {"KINCFG.DAT", "SAMPLE.DAT", "SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"})
    std::filesystem::copy_file(std::filesystem::path(share) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  const std::string sampleFiles = folder.readFile("SAMPLE.NAM") + folder.readFile("SAMPLE.GEN");
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendText("ASHWORTH JONAS");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NUMBER 1")) << t.capture();
  ASSERT_TRUE(t.waitFor("3 FEB 1821")) << t.capture();
  const std::string formText = t.capture(), formColours = t.captureEscapes();

  t.sendKeys({"F3"});
  ASSERT_TRUE(t.waitFor("SEARCH DATA FILES FOR MATCHING INFORMATION")) << t.capture();
  ASSERT_TRUE(t.waitFor(" HELP   │       │")) << t.capture();
  t.sendText("ashworth");
  ASSERT_TRUE(t.waitFor("ASHWORTH" + std::string(22, '_'))) << "typed in capitals\n" << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("Type <ENTER> to continue...")) << t.capture();

  // The first page: ten names of the index, ASHWORTH in red on grey.
  {
    const std::string page = t.capture();
    EXPECT_NE(page.find("\n        ASHWORTH JONAS (#1)\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n        ASHWORTH SAMUEL (#2)\n"), std::string::npos) << page;
    const auto rows = parsePane(t.captureEscapes());
    ASSERT_GE(rows.size(), 2u);
    ASSERT_GE(rows[1].size(), 27u);
    for (int col = 9; col <= 27; ++col) {
      const PaneCell& c = rows[1][col - 1];
      EXPECT_EQ(c.bg, kPalette[7]) << "col " << col;
      if (c.glyph != " ") {
        EXPECT_EQ(c.fg, kPalette[col <= 16 ? 4 : 0]) << "col " << col << " " << c.glyph;
      }
    }
  }

  // Enter through every page to the prompt again; the later pages hold the
  // biographies, references and addresses of the family.
  std::string all, last = t.capture();
  int pages = 1;
  for (; pages < 30; ++pages) {
    all += last;
    t.sendKeys({"Enter"});
    bool changed = false;
    for (int k = 0; k < 250 && !changed; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::string now = t.capture();
      changed = now != last;
      if (changed) last = now;
    }
    ASSERT_TRUE(changed) << last;
    if (last.find("Search for:") != std::string::npos) break;
    ASSERT_NE(last.find("Type <ENTER> to continue..."), std::string::npos) << last;
  }
  EXPECT_GT(pages, 3) << all;
  EXPECT_NE(all.find(" - Biography:"), std::string::npos) << all;
  EXPECT_NE(all.find(" - Reference:"), std::string::npos) << all;
  EXPECT_NE(all.find(" - LABEL NAME:"), std::string::npos) << all;
  EXPECT_NE(last.find("SEARCH DATA FILES FOR MATCHING INFORMATION"), std::string::npos) << last;

  // The form as before, cell for cell where tmux reports a cell in both
  // (it leaves out trailing blanks as the terminal's history allows).
  auto sameCells = [](const std::string& a, const std::string& b) {
    const auto x = parsePane(a), y = parsePane(b);
    if (x.size() < 25 || y.size() < 25) return false;
    for (std::size_t r = 0; r < 25; ++r)
      for (std::size_t i = 0; i < std::min(x[r].size(), y[r].size()); ++i) {
        const PaneCell &p = x[r][i], &q = y[r][i];
        if (p.glyph != q.glyph || p.bg != q.bg || p.blink != q.blink) return false;
        if (p.glyph != " " && p.fg != q.fg) return false;
      }
    return true;
  };
  t.sendKeys({"Escape"});
  bool back = false;
  for (int k = 0; k < 250 && !back; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    back = t.capture() == formText && sameCells(t.captureEscapes(), formColours);
  }
  EXPECT_TRUE(back) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << "the search only reads";
  EXPECT_EQ(folder.readFile("SAMPLE.NAM") + folder.readFile("SAMPLE.GEN"), sampleFiles);
}

// The lock files deleted, or replaced by fresh files, while a KINDESK runs:
// a second and a third KINDESK on the set are still refused (and would
// otherwise both have offered the same next person number).
TEST_F(KindeskTerminal, DeletedOrReplacedLockFilesDoNotLetASecondKindeskIn) {
  TmuxSession first(program(), dir.string());
  ASSERT_TRUE(first.waitFor("REF")) << first.capture();
  const std::string kindesk = TmuxSession::binDirectory() + "/kindesk";
  const std::string holder = folder.readFile("FAMILY.LCK");
  ASSERT_GE(holder.size(), 3u);

  // Each later KINDESK in a terminal of its own, as a second user starts it.
  const auto refusedStart = [&](const std::string& statusName) {
    const std::string statusFile = (dir / statusName).string();
    TmuxSession other(TmuxSession::recordingStatus(statusFile, {kindesk}), dir.string());
    const int status = TmuxSession::recordedStatus(statusFile);
    return std::make_pair(status, other.captureWithHistory());
  };
  std::filesystem::remove(dir / "FAMILY.LCK");
  std::filesystem::remove(dir / "TMPFILES.LCK");
  const auto [secondStatus, secondPane] = refusedStart("SECOND.STA");
  EXPECT_EQ(secondStatus, 255) << secondPane;
  EXPECT_NE(secondPane.find("KINDESK: "), std::string::npos) << secondPane;

  for (const char* name : {"FAMILY.LCK", "TMPFILES.LCK"}) {
    write("FRESH.TMP", "1\r\n");
    std::filesystem::rename(dir / "FRESH.TMP", dir / name);
  }
  const auto [thirdStatus, thirdPane] = refusedStart("THIRD.STA");
  EXPECT_EQ(thirdStatus, 255) << thirdPane;

  // The first is unharmed: it gives out the next number (one change), and
  // the set is free once it has ended.
  first.sendText("NEWMAN ED");
  first.sendKeys({"Enter"});
  first.sendKeys({"Enter"});
  ASSERT_TRUE(first.waitFor("NUMBER 5")) << first.capture();
  // Before that write it put its lock file back, with its own number.
  for (int k = 0; k < 250 && folder.readFile("FAMILY.LCK") != holder; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(folder.readFile("FAMILY.LCK"), holder);
  first.sendKeys({"PageDown"});
  first.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 1) << first.capture();
  EXPECT_EQ(folder.readFile("FAMILY.NAM"), "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nNEWMAN ED|5||\r\n");
  TmuxSession fourth(program("fourth.status"), dir.string());
  ASSERT_TRUE(fourth.waitFor("REF")) << fourth.capture();
  fourth.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(10000, "fourth.status"), 0) << fourth.capture();
}

// Two KINDESK on one data file set: the second says who has the set and
// does not start; the first goes on unharmed, and once it has ended the set
// is free again.
TEST_F(KindeskTerminal, SecondKindeskOnTheSameSetDoesNotStart) {
  TmuxSession first(program(), dir.string());
  ASSERT_TRUE(first.waitFor("REF")) << first.capture();
  std::string holder = folder.readFile("FAMILY.LCK");
  ASSERT_GE(holder.size(), 3u) << "the lock file names its holder";
  ASSERT_EQ(holder.substr(holder.size() - 2), "\r\n");
  holder.resize(holder.size() - 2);

  TmuxSession second(program("second.status"), dir.string());
  EXPECT_EQ(exitStatus(10000, "second.status"), 255) << "refused, not \"no changes\"" << second.capture();
  const std::string shown = second.captureWithHistory();
  EXPECT_NE(shown.find("KINDESK: The data file set FAMILY is in use by another program (process " + holder +
                       "). Try again when it has finished."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("GENEALOGICAL INFORMATION"), std::string::npos) << "the second never showed the form";

  first.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << first.capture();
  TmuxSession third(program("third.status"), dir.string());
  ASSERT_TRUE(third.waitFor("REF")) << third.capture();
  third.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(10000, "third.status"), 0) << third.capture();
  EXPECT_EQ(folder.readFile("FAMILY.NAM"), "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\n");
}

// A deletion of 5 killed after the person file was cut but before the name
// index was: KINDESK's start finishes it and says so in one line.
TEST_F(KindeskTerminal, StartFinishesADeletionAKilledRunLeftHalfDone) {
  write("FAMILY.GEN", "3|5 MAY 1870||||||||||||||||||||||\r\n");
  write("FAMILY.NAM", "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nWHITE ROSE|5||\r\n");
  write("FAMILY.BIO", "\r\n|5\r\nBorn in York.\r\n\r\n|\r\n");
  write("FAMILY.JNL", "ROOTWEAVE CHANGE|DELETION OF PERSON 5\r\nDELETE|5\r\nEND\r\n");
  write("DELETE1.TMP", "half written");
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("INTERRUPTED DELETION OF PERSON 5 FINISHED")) << t.capture();
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
  EXPECT_EQ(folder.readFile("FAMILY.NAM"), "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\n");
  EXPECT_EQ(folder.readFile("FAMILY.BIO"), "\r\n");
  EXPECT_EQ(folder.readFile("FAMILY.GEN"), "3|5 MAY 1870||||||||||||||||||||||\r\n");
  EXPECT_FALSE(folder.fileExists("FAMILY.JNL"));
  EXPECT_FALSE(folder.fileExists("DELETE1.TMP"));
}

}  // namespace
}  // namespace rw::test
