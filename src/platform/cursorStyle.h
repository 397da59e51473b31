// The terminal's cursor for the BIOS cursor shape: hidden, or one of the
// DECSCUSR styles, so that insert and replace mode look different. Short
// shapes (the usual underline) are an underline, a half-height shape a bar,
// a tall one a block; all blink, as the PC's cursor does.
#pragma once
#include <cstdint>
#include <string>

namespace rw::platform {

enum class CursorStyle { Hidden = 0, Block = 1, Underline = 3, Bar = 5 };

// shape is the start and end scan line (start in the high byte); the cell is
// 14 lines high in mode 7 (monochrome), 8 otherwise.
CursorStyle cursorStyleFor(bool visible, std::uint16_t shape, int videoMode);

// The sequence that sets style on this terminal: terminfo's Ss where the
// entry has it, the DECSCUSR sequence for terminal types known to take it
// (xterm and tmux), nothing otherwise. ss is tigetstr("Ss") (null if none).
std::string cursorStyleSequence(CursorStyle style, const char* ss, const std::string& term);

}  // namespace rw::platform
