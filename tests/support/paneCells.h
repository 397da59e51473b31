// A tmux capture with escapes (capture-pane -e) read back into cells with
// their colours, for the end-to-end tests that check what the user sees.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace rw::test {

// One screen cell as captured: its character (UTF-8), its colours as xterm
// 256-colour indexes (-1 for the terminal's default; 0 to 7 are the base
// colours of an 8-colour terminal), blink, bold and dim.
struct PaneCell {
  std::string glyph = " ";
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool dim = false;
};
using Pane = std::vector<std::vector<PaneCell>>;

// Follows the SGR sequences tmux emits; attributes carry over from line to
// line. tmux leaves out trailing blanks, so a row may be shorter than 80.
Pane parsePane(const std::string& capture);
// Cells col..col+len-1 (1-based) of a row, as text; missing cells are blank.
std::string rowText(const Pane& pane, int row, int col, int len);
// One cell (1-based); a missing one is blank in the default colours.
PaneCell cellAt(const Pane& pane, int col, int row);

// The renderer's xterm 256-colour index of each of the 16 CGA colours.
inline constexpr std::array<int, 16> kPalette = {16,  19, 34, 37, 124, 127, 130, 248,
                                                 240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace rw::test
