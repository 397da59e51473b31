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
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

// The renderer's xterm-256 colours for the 16 CGA colours.
constexpr std::array<int, 16> kPalette = {16,  19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};

struct PaneCell {
  std::string glyph;  // one UTF-8 character
  int fg = -1, bg = -1;
  bool blink = false;
};

// The cells of a `capture-pane -e` text. Attribute changes carry over from
// line to line; tmux leaves out trailing blanks, so a row may be shorter
// than 80 cells.
std::vector<std::vector<PaneCell>> parsePane(const std::string& text) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell pen;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      const std::size_t end = text.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> params;
      std::string digits;
      for (std::size_t k = i + 2; k <= end; ++k) {
        if (text[k] == ';' || text[k] == 'm') {
          params.push_back(digits.empty() ? 0 : std::stoi(digits));
          digits.clear();
        } else {
          digits += text[k];
        }
      }
      for (std::size_t k = 0; k < params.size(); ++k) {
        const int p = params[k];
        if (p == 0) {
          pen = PaneCell{};
        } else if (p == 5) {
          pen.blink = true;
        } else if (p == 25) {
          pen.blink = false;
        } else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
          (p == 38 ? pen.fg : pen.bg) = params[k + 2];
          k += 2;
        } else if (p == 39) {
          pen.fg = -1;
        } else if (p == 49) {
          pen.bg = -1;
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    PaneCell cell = pen;
    cell.glyph = text.substr(i, len);
    rows.back().push_back(cell);
    i += len;
  }
  return rows;
}

std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class KindeskTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("rw-kindesk-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    // Base name, printer type, five item headings (written in lower case
    // here: they are shown upper case), new-lines, date format, monochrome,
    // output device.
    write("KINCFG.DAT",
          "FAMILY\r\n0\r\nBirth order\r\nOCCUPATION\r\n\r\n\r\nMILITARY SERVICE\r\nN\r\nN\r\nN\r\nLPT2\r\n");
    write("FAMILY.NAM", "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\n");
    write("FAMILY.GEN", "3|5 MAY 1870||||||||||||||||||||||\r\n");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }
  // KINDESK under a recorder of its exit status (tmux does not always
  // report the status of a pane that has ended).
  std::vector<std::string> program() const {
    return {TmuxSession::binDirectory() + "/exitStatusRecorder", statusFile().string(),
            TmuxSession::binDirectory() + "/kindesk"};
  }
  std::filesystem::path statusFile() const { return dir / "exit.status"; }
  int exitStatus(int timeoutMs = 10000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(statusFile());
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  std::filesystem::path dir;
};

// Person form text as painted at start-up, with this configuration.
const char* const kScreen[25] = {
    " [FAMILY]                     GENEALOGICAL INFORMATION                   <LPT2>",
    "",
    "         NAME ______________________________   NUMBER _____",
    "",
    "     PLACE OF BIRTH ________________________   DATE OF BIRTH ___________",
    "     PLACE OF DEATH ________________________   DATE OF DEATH ___________",
    "       MOTHER ______________________________   NUMBER _____",
    "       FATHER ______________________________   NUMBER _____",
    "    SPOUSE #1 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "    SPOUSE #2 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "    SPOUSE #3 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "    SPOUSE #4 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "                                 BIRTH ORDER   _______________________________",
    "                                  OCCUPATION   _______________________________",
    "                                               _______________________________",
    "                                               _______________________________",
    "                            MILITARY SERVICE   _______________________________",
    "",
    "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
    " F1     │F2     │F3     │F4     │F5     │F6     │F7     │F8     │F9     │F10",
    " HELP   │NAMES  │SEARCH │GROUP  │MOTHER │FATHER │TREE   │SAVE   │BIO    │REF",
};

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
    EXPECT_EQ(got, kScreen[r]) << "row " << r + 1;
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
  EXPECT_EQ(fileBytes(dir / "FAMILY.NAM"), "SMITH TOM|3|5 MAY 1870|A\r\nBROWN ANN|4||\r\nWHITE ROSE|5||\r\n")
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
  EXPECT_EQ(fileBytes(dir / "FAMILY.GEN"),
            "3|5 MAY 1870||||||||||||||||||||||\r\n"
            "5|3 JUN 1950|YORK|||3|4|||||||||||||||||\r\n");
  EXPECT_EQ(fileBytes(dir / "FAMILY.NAM"),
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
  EXPECT_EQ(fileBytes(dir / "FAMILY.GEN"),
            "3|5 MAY 1870||||||||||||||||||||||\r\n5|3 JUN 1950|YORK|||3|4|||||||||||||||||\r\n");
}

// F3 on the SAMPLE set: a surname typed in small letters, its pages with the
// matches in red, Enter to the end, Esc, and the form as it was.
TEST_F(KindeskTerminal, SearchTheSampleSetFromThePersonForm) {
  const std::string share = platform::shareDirectory();
  for (const char* name :
       {"KINCFG.DAT", "SAMPLE.DAT", "SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"})
    std::filesystem::copy_file(std::filesystem::path(share) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  const std::string sampleFiles = fileBytes(dir / "SAMPLE.NAM") + fileBytes(dir / "SAMPLE.GEN");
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
  EXPECT_EQ(fileBytes(dir / "SAMPLE.NAM") + fileBytes(dir / "SAMPLE.GEN"), sampleFiles);
}

}  // namespace
}  // namespace rw::test
