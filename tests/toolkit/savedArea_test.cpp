/*
 * Fills the screen with a pattern, captures it in a SavedArea, wipes it and compares snapshots
 * cell by cell after the restore. One test covers a rectangle, the other the whole screen with and
 * without the cursor.
 */
#include "toolkit/savedArea.h"

#include "toolkitFixture.h"

namespace rw::testing {
namespace {

class SavedAreaTest : public ToolkitTest {};

TEST_F(SavedAreaTest, RectanglePutBackLeavesTheRestAlone) {
  fillPattern();
  const auto before = snapshot();
  const SavedArea saved(4, 9, 77, 21);
  video.clear(0x1F);
  video.setCell(1, 1, {'X', 0x07});  // outside the rectangle
  saved.restore();
  const auto after = snapshot();
  // The pattern's attributes run from 0x10 to 0x16, so 0x1F outside the rectangle proves that
  // restore wrote nothing there.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const auto i = static_cast<std::size_t>((r - 1) * 80 + (c - 1));
      const bool inside = c >= 4 && c <= 77 && r >= 9 && r <= 21;
      if (inside) {
        EXPECT_EQ(after[i].ch, before[i].ch) << c << "," << r;
        EXPECT_EQ(after[i].attr, before[i].attr) << c << "," << r;
      } else if (c == 1 && r == 1) {
        EXPECT_EQ(after[i].ch, 'X');
      } else {
        EXPECT_EQ(after[i].attr, 0x1F) << c << "," << r;
      }
    }
}

TEST_F(SavedAreaTest, WholeScreenWithCursorOrCellsOnly) {
  fillPattern();
  const auto before = snapshot();
  video.gotoXY(12, 7);
  video.setAttribute(0x4E);
  const std::uint16_t shape = video.cursorShape();
  const SavedArea saved;

  video.clear(0x07);
  video.gotoXY(1, 25);
  video.setAttribute(0x70);
  // Flipping one bit makes the shape differ from the saved one whatever it was.
  video.setCursorShape(static_cast<std::uint16_t>(shape ^ 0x2000));
  saved.restore();
  auto after = snapshot();
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i].ch, before[i].ch) << i;
  EXPECT_EQ(video.cursorCol(), 1);
  EXPECT_EQ(video.attribute(), 0x70);

  // Wiped again, so that restoreWithCursor must bring back the cells itself from the same saved
  // copy.
  video.clear(0x07);
  saved.restoreWithCursor();
  after = snapshot();
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i].attr, before[i].attr) << i;
  EXPECT_EQ(video.cursorCol(), 12);
  EXPECT_EQ(video.cursorRow(), 7);
  EXPECT_EQ(video.attribute(), 0x4E);
  EXPECT_EQ(video.cursorShape(), shape);
}

}  // namespace
}  // namespace rw::testing
