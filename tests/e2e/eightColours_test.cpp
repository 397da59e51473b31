// The screens under tmux's and screen's default TERM (screen, 8 colours):
// every cell keeps its colour, drawn with the 8 base colours and a bright
// foreground as bold, against the same screen on a 256-colour terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/paneCells.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

// CGA colour index -> the ANSI base colour an 8-colour terminal shows it in.
constexpr int kBaseColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int cgaOf(int xterm256) {
  const auto at = std::find(kPalette.begin(), kPalette.end(), xterm256);
  return at == kPalette.end() ? -1 : static_cast<int>(at - kPalette.begin());
}

class EightColours : public ::testing::Test {
 protected:
  void SetUp() override { folder.copySampleSet(); }
  Pane screenOf(const std::string& program, const std::string& term, const std::string& shows) {
    TmuxSession t({TmuxSession::binDirectory() + "/" + program}, folder.dir(), 80, 25, term);
    EXPECT_TRUE(t.waitFor(shows)) << t.capture();
    return parsePane(t.settledEscapes());
  }
  TestPlatform folder;
};

TEST_F(EightColours, EveryCellKeepsItsColour) {
  struct Case {
    const char* program;
    const char* shows;
  } cases[] = {{"kindesk", "HELP"}, {"kinmenu", "ENTER SELECTION"}};
  int bright = 0;  // bright text drawn, over all the screens
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Pane full = screenOf(c.program, "xterm-256color", c.shows);
    const Pane eight = screenOf(c.program, "screen", c.shows);
    std::vector<int> backgrounds;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        const PaneCell want = cellAt(full, col, row), got = cellAt(eight, col, row);
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        if (want.bg < 0) continue;  // left out of the capture: a trailing blank
        const int bg = cgaOf(want.bg);
        ASSERT_GE(bg, 0) << want.bg;
        ASSERT_LT(bg, 8);
        backgrounds.push_back(bg);
        EXPECT_EQ(got.bg, kBaseColour[bg]);
        EXPECT_EQ(got.glyph, want.glyph);
        // A blank's foreground shows nowhere, and the terminal may drop it.
        if (want.glyph == " ") continue;
        const int fg = cgaOf(want.fg);
        ASSERT_GE(fg, 0) << want.fg;
        if (fg == 0 && bg == 0) continue;  // black on black shows nothing either way
        EXPECT_EQ(got.blink, want.blink);
        if (fg == 8 && bg == 0) {  // dark grey on black: light grey, dimmed
          EXPECT_EQ(got.fg, 7);
          EXPECT_TRUE(got.dim);
          continue;
        }
        EXPECT_EQ(got.fg, kBaseColour[fg & 7]);
        EXPECT_EQ(got.bold, fg >= 8);
        bright += fg >= 8;
      }
    // The screen is in colour: more than one background.
    std::sort(backgrounds.begin(), backgrounds.end());
    EXPECT_GT(std::unique(backgrounds.begin(), backgrounds.end()) - backgrounds.begin(), 1);
  }
  EXPECT_GT(bright, 0);
}

// The setup's FORCE MONOCHROME still wins on a colour terminal: black on
// light grey and light grey on black only.
TEST_F(EightColours, TheSetupsMonochromeStillWins) {
  folder.writeFile(
      "KINCFG.DAT",
      "SAMPLE\r\n0\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\nN\r\nN\r\nY\r\nLPT1\r\n");
  const Pane eight = screenOf("kindesk", "screen", "HELP");
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const PaneCell got = cellAt(eight, col, row);
      if (got.bg < 0) continue;
      SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
      EXPECT_TRUE(got.bg == 7 || got.bg == 0) << got.bg;
      if (got.glyph != " ") {
        EXPECT_EQ(got.fg, 7 - got.bg);
      }
    }
}

}  // namespace
}  // namespace rw::test
