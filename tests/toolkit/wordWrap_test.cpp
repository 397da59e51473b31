/*
 * Checks how a line that outgrows its width is split into a part that stays and a part that moves
 * on, and where the cursor goes. Each case runs one call at width 10 and compares all four
 * results.
 */
#include "toolkit/wordWrap.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

struct WrapCase {
  const char* name;
  std::string text;
  int cursor;
  std::string kept, moved;
  bool cursorMoved;
  int wantCursor;
};

class WrapCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapCases, LastWordGoesOn) {
  const WrapCase& c = GetParam();
  const WrappedLine w = wrapOverflow(c.text, c.cursor, 10);
  EXPECT_EQ(w.kept, c.kept);
  EXPECT_EQ(w.moved, c.moved);
  EXPECT_EQ(w.cursorMoved, c.cursorMoved);
  // When the cursor moves, it counts from the start of the moved part: "three child" with cursor
  // 11 loses "three" and the space, so 11 - 6 = 5.
  EXPECT_EQ(w.cursor, c.wantCursor);
  EXPECT_LE(w.kept.size(), 10u);
  // Nothing typed is lost: only the one space at the break goes.
  const std::size_t gone = c.text.size() - w.kept.size() - w.moved.size();
  EXPECT_LE(gone, 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Width10, WrapCases, ::testing::Values(
    WrapCase{"TypedAtTheEndOfAWord", "three chil", 10, "three chil", "", false, 10},
    WrapCase{"WordTypedPastTheEnd", "three child", 11, "three", "child", true, 5},
    WrapCase{"SpaceTypedPastTheEnd", "three chil ", 11, "three chil", "", true, 0},
    WrapCase{"PushedOffWhileTypingEarlier", "threeX child", 6, "threeX", "child", false, 6},
    WrapCase{"CursorAtTheBreakStays", "abc defghij", 3, "abc", "defghij", false, 3},
    WrapCase{"CursorJustAfterTheSpaceMoves", "abc defghij", 4, "abc", "defghij", true, 0},
    WrapCase{"OneLongWordBreaksAtTheWidth", "abcdefghijk", 11, "abcdefghij", "k", true, 1},
    WrapCase{"OnlyALeadingSpaceBreaksAtTheWidth", " bcdefghijk", 11, " bcdefghij", "k", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace rw
