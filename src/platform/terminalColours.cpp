#include "platform/terminalColours.h"

#include <array>

namespace rw::platform {
namespace {

// CGA colour index -> xterm 256-colour index nearest to the CGA RGB value.
constexpr std::array<short, 16> kXterm256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                             240, 63, 83, 87, 203, 207, 227, 231};
// CGA colour index -> ANSI colour index (CGA has blue at 1, ANSI has red).
constexpr std::array<short, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Pair 0 is the terminal's own default colours and cannot be set, and a
// terminal of 8 colours usually offers exactly 64 pairs: black on black is
// the combination left without one. Its cells are drawn in light grey on
// black, the text of 0x08 (dark grey) dimmed and that of 0x00 not at all.
constexpr short kGreyOnBlack = 7;

short sixteenPair(int fg, int bg) { return static_cast<short>(1 + fg + bg * 16); }
short eightPair(int fg, int bg) { return static_cast<short>((fg & 7) + bg * 8); }

}  // namespace

ColourDepth colourDepthFor(int colours, int pairs) {
  if (colours >= 256 && pairs >= 129) return ColourDepth::Palette256;
  if (colours >= 16 && pairs >= 129) return ColourDepth::Sixteen;
  if (colours >= 8 && pairs >= 64) return ColourDepth::Eight;
  return ColourDepth::Monochrome;
}

std::vector<ColourPair> colourPairs(ColourDepth depth) {
  std::vector<ColourPair> pairs;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) switch (depth) {
        case ColourDepth::Palette256:
          pairs.push_back({sixteenPair(fg, bg), kXterm256[fg], kXterm256[bg]});
          break;
        case ColourDepth::Sixteen:
          pairs.push_back({sixteenPair(fg, bg), kAnsi[fg], kAnsi[bg]});
          break;
        case ColourDepth::Eight:
          if (fg < 8 && eightPair(fg, bg) != 0) pairs.push_back({eightPair(fg, bg), kAnsi[fg], kAnsi[bg]});
          break;
        case ColourDepth::Monochrome:
          break;
      }
  return pairs;
}

CellLook cellLook(std::uint8_t attr, ColourDepth depth) {
  CellLook look;
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  look.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Palette256:
    case ColourDepth::Sixteen:
      look.pair = sixteenPair(fg, bg);
      break;
    case ColourDepth::Eight:
      look.pair = eightPair(fg, bg);
      look.bold = fg >= 8;
      if (look.pair == 0) {
        look.pair = kGreyOnBlack;
        look.bold = false;
        look.dim = fg == 8;
        look.blank = fg == 0;
      }
      break;
    case ColourDepth::Monochrome:
      look.reverse = bg == 7;
      look.bold = (fg & 8) != 0;
      look.underline = (attr & 0x77) == 0x01;
      look.blank = (attr & 0x77) == 0x00;
      break;
  }
  return look;
}

}  // namespace rw::platform
