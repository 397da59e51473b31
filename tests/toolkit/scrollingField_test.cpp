// The scrolling field on the video buffer: what it keeps, what it shows.
#include "toolkit/scrollingField.h"

#include "toolkitFixture.h"

namespace rw::testing {
namespace {

namespace scan = platform::scan;

using platform::KeyEvent;
// A zero first member marks an extended key known by its scan code; Enter, Esc and Backspace are
// ordinary characters.
const KeyEvent kEnter{13, 0}, kEsc{27, 0}, kBs{8, 0}, kDel{0, scan::kDel}, kLeft{0, scan::kLeft},
    kRight{0, scan::kRight};
const KeyEvent kHome{0, scan::kHome}, kEnd{0, scan::kEnd}, kF2{0, scan::kF2};
constexpr int kCol = 20, kRow = 11, kWidth = 10;

// The keys must include the one that ends editing, and result is the code that key gives: 0 for
// Enter, otherwise its own code. An insert value of 0 does not mean overtyping: a character typed
// as the first key replaces the whole offer, but after a cursor key it is inserted. In
// MovesAndDeletes, "abcdef" shrinks to "bcde", the cursor ends up after the 'b', and "Z" gives
// "bZcde".
struct ScrollCase {
  const char* name;
  std::string initial;
  int insert;
  std::vector<KeyEvent> keys;
  KeyCode result;
  std::string value;
  unsigned bells = 0;
};

std::vector<KeyEvent> text(const std::string& s) {
  std::vector<KeyEvent> out;
  for (char c : s) out.push_back({static_cast<std::uint8_t>(c), 0});
  return out;
}
// Joins typed text and special keys into one script; the left operand is a copy, so it can be
// extended and returned.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ScrollCases : public ToolkitTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollCases, ValueAndKey) {
  const ScrollCase& c = GetParam();
  editorState().insertMode = c.insert;
  for (const auto& e : c.keys) keys.press(e);
  std::string value = c.initial;
  gotoXY(kCol, kRow);
  // The limit of 30 is separate from the ten cells shown: a 24-character path is kept whole, and
  // the 31st 'x' is dropped with a bell.
  EXPECT_EQ(editScrollingField(value, 30, kWidth), c.result);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(video.bellCount(), c.bells);
  // An empty queue shows that the last key ended the editing and none before it did.
  EXPECT_EQ(keys.pending(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, ScrollCases, ::testing::Values(
    ScrollCase{"LongerThanTheCellsIsKeptWhole", "", 0, text("/home/me/trees/smith.ged") + std::vector{kEnter}, 0,
               "/home/me/trees/smith.ged"},
    ScrollCase{"FirstCharacterReplacesTheOffer", "SAMPLE.GED", 0, text("X.GED") + std::vector{kEnter}, 0, "X.GED"},
    ScrollCase{"EnterKeepsTheOffer", "SAMPLE.GED", 0, {kEnter}, 0, "SAMPLE.GED"},
    ScrollCase{"InsertModeTypesIntoTheOffer", "A.GED", 1, text("B") + std::vector{kEnter}, 0, "BA.GED"},
    ScrollCase{"EndThenAppend", "tree", 0, std::vector{kEnd} + text("/x.ged") + std::vector{kEnter}, 0,
               "tree/x.ged"},
    ScrollCase{"MovesAndDeletes", "abcdef", 0,
               std::vector{kEnd, kBs, kHome, kDel, kRight, kRight, kLeft} + text("Z") + std::vector{kEnter}, 0,
               "bZcde"},
    ScrollCase{"BarIsRefused", "", 0, text("a|b") + std::vector{kEnter}, 0, "ab"},
    ScrollCase{"BackspaceAtTheStartRings", "", 0, std::vector{kBs} + text("a") + std::vector{kEnter}, 0, "a", 1},
    ScrollCase{"PastTheLimitRings", "", 0, text(std::string(31, 'x')) + std::vector{kEnter}, 0,
               std::string(30, 'x'), 1},
    ScrollCase{"FunctionKeyEndsIt", "a", 0, std::vector{kEnd} + text("b") + std::vector{kF2}, key::F2, "ab"},
    ScrollCase{"EscEndsIt", "a", 0, {kEsc}, key::Esc, "a"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The cells show the part of the text around the cursor, never more than
// the width; leaving shows the start again.
TEST_F(ToolkitTest, TextScrollsWithinItsCells) {
  // Must be set before editing starts, because each shot records the watched row at the moment of
  // the read.
  keys.watchRow = kRow;
  for (const auto& e : text("0123456789abcdef")) keys.press(e);
  keys.press(kHome);
  keys.press(kEnter);
  std::string value;
  gotoXY(kCol, kRow);
  editScrollingField(value, 30, kWidth);
  // Sixteen characters, Home and Enter make 18 reads. A shot is taken before its key acts, so shot
  // 16 shows the full text and shot 17 the effect of Home.
  ASSERT_EQ(keys.shots.size(), 18u);
  // Before the Home: the last nine characters and the cursor cell after them.
  const std::string& typed = keys.shots[16].row;
  EXPECT_EQ(typed.substr(kCol - 1, kWidth), "789abcdef_");
  EXPECT_EQ(keys.shots[16].col, kCol + kWidth - 1);
  // After it: the start, the cursor on the first cell.
  EXPECT_EQ(keys.shots[17].row.substr(kCol - 1, kWidth), "0123456789");
  EXPECT_EQ(keys.shots[17].col, kCol);
  EXPECT_EQ(cells(kCol, kRow, kWidth), "0123456789");
  // A default cell here means that nothing was ever drawn beyond the width, even while scrolling.
  EXPECT_EQ(video.cell(kCol + kWidth, kRow), platform::Cell{}) << "nothing past the cells";
  EXPECT_TRUE(allAttr(kCol, kRow, kCol + kWidth - 1, kRow, 0x47));
}

}  // namespace
}  // namespace rw::testing
