/*
 * Reads a terminal capture into a grid of cells in one pass: a pen holds the current colours and
 * attributes, SGR sequences change it, and each printed character is stored as a copy of the pen
 * with its own glyph. A line feed starts a new row but leaves the pen alone. The two lookups read
 * the grid by 1-based positions.
 */
#include "support/paneCells.h"

namespace rw::test {

Pane parsePane(const std::string& text) {
  Pane rows(1);
  PaneCell pen;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      const std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
      // A sequence without a final letter ends the parse; the rows gathered so far are returned.
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::vector<int> params;
        const std::string body = text.substr(i + 2, end - i - 2);
        std::size_t pos = 0;
        // With <=, an empty body still yields one parameter 0, so ESC[m resets the pen as ESC[0m
        // does.
        while (pos <= body.size()) {
          std::size_t semi = body.find_first_of(";:", pos);
          if (semi == std::string::npos) semi = body.size();
          params.push_back(semi > pos ? std::stoi(body.substr(pos, semi - pos)) : 0);
          pos = semi + 1;
        }
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0)
            pen = PaneCell{};
          else if (p == 1)
            pen.bold = true;
          else if (p == 2)
            pen.dim = true;
          else if (p == 22)
            pen.bold = pen.dim = false;
          else if (p == 5)
            pen.blink = true;
          else if (p == 25)
            pen.blink = false;
          else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (p == 38 ? pen.fg : pen.bg) = params[k + 2];
            // Steps over the 5 and the index: in 38;5;1 they would otherwise turn on blink and
            // bold.
            k += 2;
          } else if (p == 39)
            pen.fg = -1;
          else if (p == 49)
            pen.bg = -1;
          else if (p >= 30 && p <= 37)
            pen.fg = p - 30;
          else if (p >= 40 && p <= 47)
            pen.bg = p - 40;
          else if (p >= 90 && p <= 97)
            pen.fg = p - 90 + 8;
          else if (p >= 100 && p <= 107)
            pen.bg = p - 100 + 8;
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    // The UTF-8 lead byte gives the length: 0xE2 means three bytes, kept together as one cell.
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    PaneCell cell = pen;
    cell.glyph = text.substr(i, len);
    rows.back().push_back(cell);
    i += len;
  }
  return rows;
}

std::string rowText(const Pane& pane, int row, int col, int len) {
  std::string s;
  if (row < 1 || row > static_cast<int>(pane.size())) return s;
  const auto& r = pane[row - 1];
  for (int c = col; c < col + len; ++c) s += c <= static_cast<int>(r.size()) ? r[c - 1].glyph : " ";
  return s;
}

// Takes the column first, where rowText takes the row first.
PaneCell cellAt(const Pane& pane, int col, int row) {
  if (row < 1 || row > static_cast<int>(pane.size())) return {};
  const auto& r = pane[row - 1];
  if (col < 1 || col > static_cast<int>(r.size())) return {};
  return r[col - 1];
}

}  // namespace rw::test
