// The key codes the screens see: a typed character is its own code page 437
// byte, an extended key one of the codes below (above the printable range
// where it cannot be mistaken for text).
#pragma once
#include <cstdint>

namespace rw {

using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode Backspace = 8, Tab = 9, LineFeed = 10, Enter = 13, Esc = 27;
inline constexpr KeyCode Right = 28, Left = 29, Up = 30, Down = 31, Bar = 124;
inline constexpr KeyCode Home = 200, End = 201, PgUp = 202, PgDn = 203;
inline constexpr KeyCode CtrlHome = 204, CtrlEnd = 205, Ins = 206, Del = 207;
inline constexpr KeyCode CtrlRight = 208, CtrlLeft = 209;
inline constexpr KeyCode F1 = 210, F2 = 211, F3 = 212, F4 = 213, F5 = 214;
inline constexpr KeyCode F6 = 215, F7 = 216, F8 = 217, F9 = 218, F10 = 219;
inline constexpr KeyCode Other = 255;
// Never read from the keyboard: the field editor's word for a character
// that did not fit a full field whose caller takes the overflow.
inline constexpr KeyCode LineFull = 256;
}  // namespace key

}  // namespace rw
