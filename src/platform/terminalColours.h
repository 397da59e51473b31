// How a cell's CGA attribute is drawn on a terminal, by how many colours
// the terminal has. Terminals of 16 or 256 colours take the 16 PC colours
// as they are; one of 8 (screen, tmux's and screen's default, linux, plain
// xterm) draws them with its 8 base colours and a bright foreground as
// bold; one without colours reads the attribute as a monochrome adapter
// does (reverse, bold, underline).
#pragma once
#include <cstdint>
#include <vector>

namespace rw::platform {

enum class ColourDepth { Monochrome, Eight, Sixteen, Palette256 };

// From the terminal's colours and colour pairs (curses' COLORS and
// COLOR_PAIRS): the deepest form the pairs suffice for.
ColourDepth colourDepthFor(int colours, int pairs);

// A colour pair to set up: its number and the terminal colours.
struct ColourPair {
  short pair;
  short fg, bg;
};
// Every pair the renderer uses at that depth; none in monochrome.
std::vector<ColourPair> colourPairs(ColourDepth depth);

// How one attribute is drawn: the pair (0 in monochrome) and the
// attributes on it. blank: the character is not shown (black on black on
// the monochrome adapter).
struct CellLook {
  short pair = 0;
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool blank = false;
  bool operator==(const CellLook&) const = default;
};
CellLook cellLook(std::uint8_t attr, ColourDepth depth);

}  // namespace rw::platform
