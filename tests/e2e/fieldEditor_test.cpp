// The field editor and the alert box in a real terminal: keys go in
// through tmux, the pane comes back with its characters and colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/paneCells.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

std::string demoPath() { return TmuxSession::binDirectory() + "/fieldDemo"; }

// xterm 256-colour indexes of the CGA colours used here.
constexpr int kRed = kPalette[4], kLightGrey = kPalette[7], kYellow = kPalette[14];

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
