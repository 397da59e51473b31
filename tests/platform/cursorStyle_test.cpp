#include "platform/cursorStyle.h"

#include <gtest/gtest.h>

namespace rw::platform {
namespace {

TEST(CursorStyle, ShapesOfTheFieldEditorLookDifferent) {
  const struct {
    bool visible;
    std::uint16_t shape;
    int mode;
    CursorStyle style;
  } cases[] = {
      {true, 0x0607, 3, CursorStyle::Underline},  // the usual colour cursor
      {true, 0x0C0D, 7, CursorStyle::Underline},  // the usual monochrome cursor
      {true, 0x0307, 3, CursorStyle::Bar},        // insert mode: half a cell
      {true, 0x060D, 7, CursorStyle::Bar},
      {true, 0x0008, 3, CursorStyle::Block},  // replace mode: the whole cell
      {true, 0x000D, 7, CursorStyle::Block},
      {true, 0x0700, 3, CursorStyle::Block},  // start below end wraps round: the whole cell
      {false, 0x0607, 3, CursorStyle::Hidden},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cursorStyleFor(c.visible, c.shape, c.mode), c.style)
        << std::hex << c.shape << " mode " << c.mode;
}

TEST(CursorStyle, SequenceFromTerminfoOrTheTerminalType) {
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Bar, "\033[%p1%d q", "tmux-256color"), "\033[5 q");
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Block, nullptr, "xterm-256color"), "\033[1 q");
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Underline, nullptr, "tmux"), "\033[3 q");
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Block, nullptr, "linux"), "")
      << "a console that does not take it";
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Block, nullptr, "screen"), "");
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Hidden, "\033[%p1%d q", "xterm"), "");
  // An entry asking for more than the one parameter is not expanded.
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Block, "\033[%p1%d;%p2%d q", "xterm"), "");
  EXPECT_EQ(cursorStyleSequence(CursorStyle::Block, "\033[q", "xterm"), "");
}

}  // namespace
}  // namespace rw::platform
