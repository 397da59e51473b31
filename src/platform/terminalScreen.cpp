// Drawing the video buffer on the terminal: code page 437 to Unicode, the
// CGA colours as the terminal can show them (terminalColours), only changed
// cells redrawn.
#include <curses.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/cursorStyle.h"
#include "platform/terminalColours.h"
#include "platform/terminalState.h"

namespace rw::platform::terminal {

void setUpColours(Session& s) {
  // Set before the early return, so that a terminal without colours still has a valid depth for
  // drawCell.
  s.depth = ColourDepth::Monochrome;
  if (!has_colors() || start_color() != OK) return;
  // COLORS and COLOR_PAIRS hold usable values only after start_color has succeeded.
  s.depth = colourDepthFor(COLORS, COLOR_PAIRS);
  for (const ColourPair& p : colourPairs(s.depth)) init_pair(p.pair, p.fg, p.bg);
}

namespace {

// The order of the tests matters: 0xBA, 0xC4 and 0xCD also lie in the range that gives '+', and
// must be caught as straight lines first. A corner such as 0xC9 falls through to '+'.
wchar_t asciiFallback(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return ch;
  if (ch == 0xB3 || ch == 0xBA || (ch >= 0xB4 && ch <= 0xB9)) return '|';
  if (ch == 0xC4 || ch == 0xCD) return '-';
  if ((ch >= 0xBA && ch <= 0xDA)) return '+';
  if (ch >= 0xB0 && ch <= 0xB2) return '#';
  if (ch >= 0xDB && ch <= 0xDF) return '#';
  return ch == 0 ? ' ' : '?';
}

void drawCell(const Session& s, int col, int row, Cell c) {
  wchar_t text[2] = {0, 0};
  if (s.utf8) {
    char32_t u = cp437ToUnicode(c.ch);
    // A zero here would end the string at once and leave the cell without a character.
    text[0] = u == 0 ? L' ' : static_cast<wchar_t>(u);
  } else {
    text[0] = asciiFallback(c.ch);
  }
  const CellLook look = cellLook(c.attr, s.depth);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.dim) attrs |= A_DIM;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  // Comes after the character is chosen, so it hides the text while the attributes and colour pair
  // still apply.
  if (look.blank) text[0] = L' ';
  cchar_t cc;
  setcchar(&cc, text, attrs, look.pair, nullptr);
  // The buffer counts from 1 and curses from 0. The cell reaches the terminal at the next refresh.
  mvadd_wch(row - 1, col - 1, &cc);
}

}  // namespace

void present(Session& s) {
  if (!s.open || s.suspended) return;
  VideoBuffer& v = video();
  if (v.bellCount() != s.lastBells) {
    // Several bells since the last call sound as one beep. After a change of buffer the counts
    // cannot be compared, so the new count is just taken over.
    if (&v == s.lastVideo && v.bellCount() > s.lastBells) beep();
    s.lastBells = v.bellCount();
  }
  if (LINES < VideoBuffer::kRows || COLS < VideoBuffer::kCols) {
    // The notice is drawn again only when the size has changed, not at each call.
    if (!s.tooSmall || s.smallCols != COLS || s.smallRows != LINES) {
      s.tooSmall = true;
      s.smallCols = COLS;
      s.smallRows = LINES;
      attrset(A_NORMAL);
      erase();
      std::string msg = "ROOTWEAVE needs a terminal of at least 80 x 25; this one is " +
                        std::to_string(COLS) + "x" + std::to_string(LINES);
      // Word-wrapped, since the terminal may be narrower than the text.
      int row = 0;
      std::string line;
      std::size_t i = 0;
      while (i <= msg.size()) {
        std::size_t sp = msg.find(' ', i);
        if (sp == std::string::npos) sp = msg.size();
        std::string word = msg.substr(i, sp - i);
        // The 1 is the joining space. At 20 columns "ROOTWEAVE needs a" has 17 characters, and
        // "terminal" would make it 26, so it starts the next row.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
          mvaddnstr(row++, 0, line.c_str(), COLS);
          line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        i = sp + 1;
      }
      if (!line.empty()) mvaddnstr(row, 0, line.c_str(), COLS);
      curs_set(0);
      s.cursorState = 0;
      ::refresh();
    }
    s.lastVideo = &v;
    return;
  }
  if (s.tooSmall) {
    s.tooSmall = false;
    // The notice has overwritten the screen, so the shadow no longer tells what is there.
    s.shadowValid = false;
    clear();
  }
  // A different buffer may happen to have the same generation number, so its address is compared
  // as well.
  const bool full = !s.shadowValid || &v != s.lastVideo;
  const bool cursorMoved = v.cursorCol() != s.lastCol || v.cursorRow() != s.lastRow;
  // The shape is compared by itself because setting it does not raise the generation.
  if (!full && v.generation() == s.lastGeneration && v.cursorShape() == s.lastShape && !cursorMoved) return;
  for (int r = 1; r <= VideoBuffer::kRows; ++r)
    for (int c = 1; c <= VideoBuffer::kCols; ++c) {
      Cell cell = v.cell(c, r);
      // Row by row from zero: column 1, row 1 is entry 0, and column 80, row 25 is entry 1999.
      Cell& old = s.shadow[(r - 1) * VideoBuffer::kCols + (c - 1)];
      if (full || cell != old) {
        drawCell(s, c, r, cell);
        old = cell;
      }
    }
  s.shadowValid = true;
  s.lastVideo = &v;
  s.lastGeneration = v.generation();
  s.lastShape = v.cursorShape();
  s.lastCol = v.cursorCol();
  s.lastRow = v.cursorRow();
  const CursorStyle style = cursorStyleFor(v.cursorVisible(), v.cursorShape(), v.videoMode());
  if (static_cast<int>(style) != s.cursorState) {
    if (style == CursorStyle::Hidden) {
      curs_set(0);
    } else {
      // The normal form (cnorm): the "very visible" one (cvvis) of the
      // screen and tmux entries does not undo a hidden cursor.
      curs_set(1);
      const std::string seq = cursorStyleSequence(style, s.styleCap, s.term);
      // putp writes through stdio, which curses does not flush for us.
      if (!seq.empty()) {
        putp(seq.c_str());
        std::fflush(stdout);
      }
    }
    s.cursorState = static_cast<int>(style);
  }
  // Must follow the drawing, since each drawn cell moves the curses cursor.
  move(v.cursorRow() - 1, v.cursorCol() - 1);
  ::refresh();
}

void resetCursorStyle(Session& s) {
  if (!s.styleReset.empty()) {
    putp(s.styleReset.c_str());
    std::fflush(stdout);
  }
  // Makes the next present send the cursor style again.
  s.cursorState = -1;
}

// Draws nothing itself; the cleared flags take effect at the next present.
void invalidate(Session& s) {
  s.shadowValid = false;
  s.cursorState = -1;
  s.tooSmall = false;
}

}  // namespace rw::platform::terminal
