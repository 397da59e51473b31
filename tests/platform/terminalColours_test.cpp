#include "platform/terminalColours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace rw::platform {
namespace {

TEST(TerminalColours, DepthFollowsTheColoursAndThePairsThereAreFor) {
  struct Case {
    int colours, pairs;
    ColourDepth depth;
  } cases[] = {
      {0, 0, ColourDepth::Monochrome},  {-1, -1, ColourDepth::Monochrome},
      {8, 64, ColourDepth::Eight},      {8, 63, ColourDepth::Monochrome},
      {16, 64, ColourDepth::Eight},     {256, 64, ColourDepth::Eight},
      {16, 256, ColourDepth::Sixteen},  {256, 65536, ColourDepth::Palette256},
      {88, 7744, ColourDepth::Sixteen},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colourDepthFor(c.colours, c.pairs), c.depth)
        << c.colours << " colours, " << c.pairs << " pairs";
}

// The pairs of each depth fit the pairs a terminal of that depth has, none
// is set up twice, and every attribute is drawn with one of them.
TEST(TerminalColours, EveryAttributeHasAPairThatIsSetUp) {
  struct Case {
    ColourDepth depth;
    int pairsOffered;
    short colourLimit;
  } cases[] = {
      {ColourDepth::Eight, 64, 8}, {ColourDepth::Sixteen, 129, 16}, {ColourDepth::Palette256, 129, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    std::set<short> setUp;
    for (const ColourPair& p : colourPairs(c.depth)) {
      EXPECT_GT(p.pair, 0);  // pair 0 is the terminal's own and cannot be set
      EXPECT_LT(p.pair, c.pairsOffered);
      EXPECT_TRUE(setUp.insert(p.pair).second) << "pair " << p.pair << " twice";
      EXPECT_LT(p.fg, c.colourLimit);
      EXPECT_LT(p.bg, c.colourLimit);
    }
    for (int attr = 0; attr < 256; ++attr)
      EXPECT_TRUE(setUp.count(cellLook(static_cast<std::uint8_t>(attr), c.depth).pair))
          << "attribute " << attr;
  }
  EXPECT_TRUE(colourPairs(ColourDepth::Monochrome).empty());
}

// What the terminal shows for an attribute: ANSI colours (0 black, 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white) and bold.
TEST(TerminalColours, EightColoursDrawBrightForegroundsAsBold) {
  std::map<short, ColourPair> byNumber;
  for (const ColourPair& p : colourPairs(ColourDepth::Eight)) byNumber[p.pair] = p;
  struct Case {
    std::uint8_t attr;
    short fg, bg;
    bool bold, blink, dim, blank;
  } cases[] = {
      {0x4E, 3, 1, true, false, false, false},   // yellow on red: the alert box
      {0x74, 1, 7, false, false, false, false},  // red on light grey: a field being edited
      {0x47, 7, 1, false, false, false, false},  // light grey on red: a field's value
      {0x1F, 7, 4, true, false, false, false},   // white on blue
      {0x0B, 6, 0, true, false, false, false},   // light cyan on black: a message
      {0x70, 0, 7, false, false, false, false},  // black on light grey: the key bar
      {0x07, 7, 0, false, false, false, false},
      {0x9F, 7, 4, true, true, false, false},   // blinking white on blue
      {0x08, 7, 0, false, false, true, false},  // dark grey on black: no pair of its own
      {0x00, 7, 0, false, false, false, true},  // black on black shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    const CellLook look = cellLook(c.attr, ColourDepth::Eight);
    ASSERT_TRUE(byNumber.count(look.pair));
    EXPECT_EQ(byNumber[look.pair].fg, c.fg);
    EXPECT_EQ(byNumber[look.pair].bg, c.bg);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_EQ(look.dim, c.dim);
    EXPECT_EQ(look.blank, c.blank);
    EXPECT_FALSE(look.reverse);
  }
}

TEST(TerminalColours, SixteenAndTwoHundredFiftySixColoursKeepThePcColours) {
  struct Case {
    ColourDepth depth;
    std::uint8_t attr;
    short fg, bg;
  } cases[] = {
      {ColourDepth::Palette256, 0x4E, 227, 124}, {ColourDepth::Palette256, 0x1F, 231, 19},
      {ColourDepth::Palette256, 0x08, 240, 16},  {ColourDepth::Sixteen, 0x4E, 11, 1},
      {ColourDepth::Sixteen, 0x1F, 15, 4},       {ColourDepth::Sixteen, 0x08, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    std::map<short, ColourPair> byNumber;
    for (const ColourPair& p : colourPairs(c.depth)) byNumber[p.pair] = p;
    const CellLook look = cellLook(c.attr, c.depth);
    EXPECT_EQ(byNumber[look.pair].fg, c.fg);
    EXPECT_EQ(byNumber[look.pair].bg, c.bg);
    EXPECT_FALSE(look.bold);
  }
}

TEST(TerminalColours, WithoutColoursTheAttributeIsReadAsOnAMonochromeAdapter) {
  struct Case {
    std::uint8_t attr;
    CellLook look;
  } cases[] = {
      {0x70, {.reverse = true}}, {0x07, {}},
      {0x0F, {.bold = true}},    {0x01, {.underline = true}},
      {0x00, {.blank = true}},   {0x87, {.blink = true}},
      {0x4E, {.bold = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(cellLook(c.attr, ColourDepth::Monochrome), c.look) << int(c.attr);
}

}  // namespace
}  // namespace rw::platform
