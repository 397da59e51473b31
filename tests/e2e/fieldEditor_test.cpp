// The field editor and the alert box in a real terminal: keys go in
// through tmux, the pane comes back with its characters and colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/tmuxSession.h"

namespace rw::test {
namespace {

std::string demoPath() { return TmuxSession::binDirectory() + "/fieldDemo"; }

// One screen cell as captured: its character (UTF-8) and its colours as
// xterm 256-colour indexes (-1 for the terminal's default).
struct PaneCell {
  std::string ch;
  int fg = -1;
  int bg = -1;
};

// Reads a capture with escapes into rows of cells, following the SGR
// colour sequences that tmux emits.
std::vector<std::vector<PaneCell>> parsePane(const std::string& text) {
  std::vector<std::vector<PaneCell>> rows(1);
  int fg = -1, bg = -1;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::vector<int> params;
        std::string body = text.substr(i + 2, end - i - 2);
        std::size_t pos = 0;
        while (pos <= body.size()) {
          std::size_t semi = body.find_first_of(";:", pos);
          if (semi == std::string::npos) semi = body.size();
          params.push_back(semi > pos ? std::stoi(body.substr(pos, semi - pos)) : 0);
          pos = semi + 1;
        }
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0)
            fg = bg = -1;
          else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (p == 38 ? fg : bg) = params[k + 2];
            k += 2;
          } else if (p == 39)
            fg = -1;
          else if (p == 49)
            bg = -1;
          else if (p >= 30 && p <= 37)
            fg = p - 30;
          else if (p >= 40 && p <= 47)
            bg = p - 40;
          else if (p >= 90 && p <= 97)
            fg = p - 90 + 8;
          else if (p >= 100 && p <= 107)
            bg = p - 100 + 8;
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
    rows.back().push_back({text.substr(i, len), fg, bg});
    i += len;
  }
  return rows;
}

// Cells col..col+len-1 (1-based) of a row, as text.
std::string rowText(const std::vector<std::vector<PaneCell>>& pane, int row, int col, int len) {
  std::string s;
  if (row < 1 || row > static_cast<int>(pane.size())) return s;
  const auto& r = pane[row - 1];
  for (int c = col; c < col + len; ++c) s += c <= static_cast<int>(r.size()) ? r[c - 1].ch : " ";
  return s;
}

// One cell (1-based); tmux leaves trailing blanks out, so missing cells
// come back blank in the default colours.
PaneCell cellAt(const std::vector<std::vector<PaneCell>>& pane, int col, int row) {
  if (row < 1 || row > static_cast<int>(pane.size())) return {" "};
  const auto& r = pane[row - 1];
  if (col < 1 || col > static_cast<int>(r.size())) return {" "};
  return r[col - 1];
}

// xterm 256-colour indexes of the CGA colours used here.
constexpr int kRed = 124, kLightGrey = 248, kYellow = 227;

TEST(FieldEditorTerminal, EditsKeysAndAlertBoxInTmux) {
  const std::string work = std::filesystem::temp_directory_path().string();
  TmuxSession t({demoPath()}, work);
  ASSERT_TRUE(t.waitFor("FIELD DEMO")) << t.capture();
  ASSERT_TRUE(t.waitFor("SMITH")) << t.capture();

  // The field being edited: SMITH and underscores, red on light grey.
  auto pane = parsePane(t.captureEscapes());
  EXPECT_EQ(rowText(pane, 5, 20, 20), "SMITH_______________");
  EXPECT_EQ(cellAt(pane, 20, 5).fg, kRed);
  EXPECT_EQ(cellAt(pane, 20, 5).bg, kLightGrey);
  EXPECT_EQ(cellAt(pane, 39, 5).bg, kLightGrey);

  // F3 leaves the field with its code; the value is kept.
  t.sendKeys({"F3"});
  ASSERT_TRUE(t.waitFor("KEYS: 212")) << t.capture();
  EXPECT_TRUE(t.waitFor("VALUE: SMITH|")) << t.capture();

  // Ins turns insert mode on, Del removes the S, B and é are inserted in
  // front, Ctrl+Left is a typed character (209) inside the editor, and
  // Enter ends the edit with 0.
  t.sendKeys({"IC"});
  t.sendKeys({"DC"});
  t.sendText("B");
  t.sendText("é");
  t.sendKeys({"C-Left"});
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("KEYS: 212 0")) << t.capture();
  // The alert box is up now, so read the value from its line 3 too.
  ASSERT_TRUE(t.waitFor("VALUE: Bé╤MITH|")) << t.capture();

  ASSERT_TRUE(t.waitFor("Answer Y or N")) << t.capture();
  pane = parsePane(t.captureEscapes());
  // The field shown after editing: light grey on red, padded with underscores.
  EXPECT_EQ(rowText(pane, 5, 20, 20), "Bé╤MITH_____________");
  EXPECT_EQ(cellAt(pane, 20, 5).fg, kLightGrey);
  EXPECT_EQ(cellAt(pane, 20, 5).bg, kRed);
  // The alert frame in columns 16 to 63 of rows 10 to 15, yellow on red.
  std::string bar;
  for (int i = 0; i < 46; ++i) bar += "═";
  EXPECT_EQ(rowText(pane, 10, 15, 50), " ╔" + bar + "╗ ");
  EXPECT_EQ(rowText(pane, 12, 16, 1), "║");
  EXPECT_EQ(rowText(pane, 12, 63, 1), "║");
  EXPECT_EQ(rowText(pane, 15, 15, 50), " ╚" + bar + "╝ ");
  EXPECT_EQ(rowText(pane, 11, 18, 44), std::string(17, ' ') + "FIELD DEMO" + std::string(17, ' '));
  EXPECT_EQ(rowText(pane, 13, 18, 44), std::string(18, ' ') + "Bé╤MITH" + std::string(19, ' '));
  for (int col : {15, 16, 40, 63}) {
    EXPECT_EQ(cellAt(pane, col, 10).fg, kYellow) << col;
    EXPECT_EQ(cellAt(pane, col, 10).bg, kRed) << col;
  }
  EXPECT_EQ(cellAt(pane, 35, 11).fg, kYellow);
  EXPECT_EQ(cellAt(pane, 35, 11).bg, kRed);

  // Answer Y in the box; the box closes and the screen under it is back.
  t.sendText("Y");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("ALERT: 89")) << t.capture();
  const std::string screen = t.capture();
  EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;
  EXPECT_NE(screen.find("VALUE: Bé╤MITH|"), std::string::npos) << screen;
  t.sendKeys({"Escape"});
  EXPECT_EQ(t.waitForExit(5000), 'Y') << t.capture();
}

TEST(FieldEditorTerminal, ReplaceModeTypingAndBackspace) {
  const std::string work = std::filesystem::temp_directory_path().string();
  TmuxSession t({demoPath()}, work);
  ASSERT_TRUE(t.waitFor("SMITH")) << t.capture();
  // Typing replaces the old value; Backspace back to the start gives it
  // back; Tab leaves the field like Right.
  t.sendText("JO");
  ASSERT_TRUE(t.waitFor("JO__________________")) << t.capture();
  t.sendKeys({"BSpace"});
  t.sendKeys({"BSpace"});
  ASSERT_TRUE(t.waitFor("SMITH_______________")) << t.capture();
  t.sendText("BROWN");
  t.sendKeys({"Tab"});
  ASSERT_TRUE(t.waitFor("KEYS: 28")) << t.capture();
  EXPECT_TRUE(t.waitFor("VALUE: BROWN|")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("Answer Y or N")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("ALERT: 0")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(t.waitForExit(5000), 0) << t.capture();
}

}  // namespace
}  // namespace rw::test
