/*
 * Draws a finished chart layout into the bytes of a PDF or SVG. drawChart chooses the surface
 * size, scale and tiling from the paper and the format, then for each page it keeps writes the
 * corner text, moves the origin and has drawBoxes draw the whole chart through a clip. One cairo
 * context and one Pango layout serve all pages, so a helper that changes their state has to put it
 * back. For an SVG the words are added to the bytes after the surface is finished.
 */
#include "reports/chartDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "printing/vectorSurface.h"

namespace rw::reports {
namespace {

// In points, like the box sizes of the layout; 36 is half an inch.
constexpr double kMargin = 36;
constexpr double kHeader = 40;  // room for the title above the chart
constexpr double kTextInset = 5, kLineHeight = 11;

struct Rgb {
  double r, g, b;
};

Rgb fillOf(const ChartBox& box, ChartColours colours) {
  static constexpr Rgb kGenerations[] = {{1, 0.96, 0.8}, {0.85, 0.92, 1}, {0.87, 1, 0.87},
                                         {1, 0.88, 0.9}, {0.93, 0.88, 1}, {1, 0.93, 0.84}};
  switch (colours) {
    case ChartColours::byLine:
      switch (box.side) {
        case ChartSide::fathers:
          return {0.85, 0.92, 1};
        case ChartSide::mothers:
          return {1, 0.88, 0.9};
        case ChartSide::descendant:
          return {0.87, 1, 0.87};
        case ChartSide::self:
          return {1, 0.96, 0.8};
      }
      break;
    case ChartColours::byGeneration:
      // Descendants have negative generations, so two up and two down share a colour. Beyond the
      // table the colours repeat: generation 7 takes entry 7 % 6 = 1.
      return kGenerations[static_cast<std::size_t>(std::abs(box.generation)) % std::size(kGenerations)];
    case ChartColours::none:
      break;
  }
  return {1, 1, 1};
}

// Draws one line with its top left corner, not its baseline, at x, y, in the current source
// colour. The font and words of the shared layout are replaced, while the width and ellipsis set
// by the caller stay in force.
void text(cairo_t* cr, PangoLayout* layout, const std::string& cp437, double x, double y, bool bold,
          double size) {
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  // Pango's layout keeps its own copy of the description, so this one can be freed at once.
  pango_font_description_free(font);
  const std::string utf8 = platform::cp437ToUtf8(cp437);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

// Works in the chart's own coordinates; the caller has already set the origin, scale and clip.
// Links go first so that the filled boxes cover the ends of the lines.
void drawBoxes(cairo_t* cr, PangoLayout* layout, const ChartLayout& chart, ChartColours colours) {
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  for (const ChartLink& l : chart.links) {
    const ChartBox& a = chart.boxes[l.upper];
    // With the parent at y 0 and the child at 98 this is (0 + 58 + 98) / 2 = 78, the middle of the
    // 40 point gap.
    const ChartBox& b = chart.boxes[l.lower];
    // Down from the parent's box, across, and down into the child's.
    const double midY = (a.y + kBoxHeight + b.y) / 2;
    cairo_move_to(cr, a.x + kBoxWidth / 2, a.y + kBoxHeight);
    cairo_line_to(cr, a.x + kBoxWidth / 2, midY);
    cairo_line_to(cr, b.x + kBoxWidth / 2, midY);
    cairo_line_to(cr, b.x + kBoxWidth / 2, b.y);
    cairo_stroke(cr);
  }
  pango_layout_set_width(layout, static_cast<int>((kBoxWidth - 2 * kTextInset) * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  for (const ChartBox& box : chart.boxes) {
    const Rgb fill = fillOf(box, colours);
    cairo_rectangle(cr, box.x, box.y, kBoxWidth, kBoxHeight);
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    // Keeps the rectangle as the current path, which the stroke below needs for the outline.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_stroke(cr);
    // A cairo clip can only shrink, so without this save and its restore the next box would be cut
    // to nothing by this one's clip.
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, kBoxWidth, kBoxHeight);
    cairo_clip(cr);
    double y = box.y + 3;
    // Stops at the first line that would pass the bottom edge. Lines start 3, 16, 27 and 38 points
    // down; a fifth would run from 49 to 60 in a box of 58, so four are drawn.
    for (std::size_t k = 0; k < box.lines.size() && y + kLineHeight <= box.y + kBoxHeight; ++k) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      text(cr, layout, box.lines[k], box.x + kTextInset, y, k == 0, 9);
      y += kLineHeight + (k == 0 ? 2 : 0);
    }
    cairo_restore(cr);
  }
  // The next page's corner text uses the same layout and would otherwise be cut to a box's width.
  pango_layout_set_width(layout, -1);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
}

void drawCorner(cairo_t* cr, PangoLayout* layout, const ChartLayout& chart, const std::string& date) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  text(cr, layout, chart.title, kMargin, kMargin - 18, true, 11);
  text(cr, layout, "SET " + chart.setName + "   " + date, kMargin, kMargin - 4, false, 8);
}

std::string xmlText(const std::string& cp437) {
  std::string out;
  // Escaping byte by byte after the conversion works because these four characters are ASCII,
  // which does not occur inside a longer UTF-8 sequence.
  for (char c : platform::cp437ToUtf8(cp437)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The boxes' words for readers and search in an SVG: an invisible rectangle
// over each box, with its lines as its <title>.
std::string svgTitles(const ChartLayout& chart, double dx, double dy, double scale) {
  // Repeats the translation and scale of the drawing, so that the rectangles lie exactly over the
  // boxes.
  std::string out = "<g id=\"chart-text\" transform=\"translate(" + std::to_string(dx) + " " +
                    std::to_string(dy) + ") scale(" + std::to_string(scale) + ")\">\n";
  out += "<title>" + xmlText(chart.title) + "</title>\n";
  for (const ChartBox& box : chart.boxes) {
    std::string words;
    for (const std::string& l : box.lines) words += (words.empty() ? "" : "\n") + xmlText(l);
    // All the lines go in, even those that had no room in the drawn box. With no fill, the
    // rectangle needs pointer-events="all" to answer the pointer and show its title.
    out += "<rect x=\"" + std::to_string(box.x) + "\" y=\"" + std::to_string(box.y) + "\" width=\"" +
           std::to_string(kBoxWidth) + "\" height=\"" + std::to_string(kBoxHeight) +
           "\" fill=\"none\" pointer-events=\"all\"><title>" + words + "</title></rect>\n";
  }
  return out + "</g>\n";
}

bool tileHasBoxes(const ChartLayout& chart, double x, double y, double w, double h) {
  for (const ChartBox& b : chart.boxes)
    if (b.x < x + w && b.x + kBoxWidth > x && b.y < y + h && b.y + kBoxHeight > y) return true;
  return false;
}

}  // namespace

ChartDrawing drawChart(const ChartLayout& chart, ChartFormat format, ChartPaging paging,
                       const platform::PaperSize& paper, ChartColours colours, const std::string& date) {
  ChartDrawing result;
  // Charts are wider than tall: the paper across.
  const double pageW = std::max(paper.width, paper.height), pageH = std::min(paper.width, paper.height);
  // Paper of 842 by 595 leaves 842 - 72 = 770 across and 595 - 72 - 40 = 483 down.
  const double usableW = pageW - 2 * kMargin, usableH = pageH - 2 * kMargin - kHeader;
  double scale = 1;
  int across = 1, down = 1;
  double surfaceW = pageW, surfaceH = pageH;
  if (paging == ChartPaging::fit || format == ChartFormat::svg) {
    // Guards the divisions against an empty extent. The 1.0 in the list keeps a small chart at its
    // own size instead of enlarging it.
    if (chart.width > 0 && chart.height > 0)
      scale = std::min({1.0, usableW / chart.width, usableH / chart.height});
    if (format == ChartFormat::svg) {
      // An SVG is one picture of the chart's own size.
      scale = 1;
      surfaceW = chart.width + 2 * kMargin;
      surfaceH = chart.height + 2 * kMargin + kHeader;
    }
  } else {
    // A chart 1600 wide on 770 usable points needs 2.08 pages, so 3 columns; an extent of 0 still
    // gives one.
    across = std::max(1, static_cast<int>(std::ceil(chart.width / usableW)));
    down = std::max(1, static_cast<int>(std::ceil(chart.height / usableH)));
  }
  printing::VectorSurface surface(
      format == ChartFormat::pdf ? printing::VectorFormat::pdf : printing::VectorFormat::svg, surfaceW,
      surfaceH, platform::cp437ToUtf8(chart.title));
  cairo_t* cr = surface.cr();
  PangoLayout* layout = surface.layout();
  const double originX = kMargin, originY = kMargin + kHeader;
  for (int row = 0; row < down; ++row)
    for (int col = 0; col < across; ++col) {
      const bool tiled = across * down > 1;
      // A tile that no box reaches is blank paper: it is left out, and
      // each page says its row and column on the wall.
      if (tiled && !tileHasBoxes(chart, col * usableW, row * usableH, usableW, usableH)) continue;
      drawCorner(cr, layout, chart,
                 date + (tiled ? "   ROW " + std::to_string(row + 1) + " OF " + std::to_string(down) +
                                     ", COLUMN " + std::to_string(col + 1) + " OF " + std::to_string(across)
                               : ""));
      cairo_save(cr);
      // Set before the origin moves, so it stays fixed on the page and cuts off what belongs to
      // neighbouring tiles. The extra point leaves room for the outline of a box on the bottom
      // edge.
      cairo_rectangle(cr, kMargin, originY, surfaceW - 2 * kMargin, surfaceH - originY - kMargin + 1);
      cairo_clip(cr);
      // Translating before scaling keeps the offsets in page points. For column 1 with 770 usable,
      // 36 - 770 = -734 brings chart x 770 to the left margin.
      cairo_translate(cr, originX - col * usableW, originY - row * usableH);
      cairo_scale(cr, scale, scale);
      drawBoxes(cr, layout, chart, colours);
      cairo_restore(cr);
      cairo_show_page(cr);
      // Counts pages really shown, which may be fewer than across * down.
      ++result.pages;
    }
  if (!surface.finish()) {
    result.problem = "the chart could not be drawn: " + surface.problem();
    return result;
  }
  result.bytes = std::move(surface.bytes());
  if (format == ChartFormat::svg) {
    // The last closing tag is the picture's own, so the titles land inside it. Without one, the
    // bytes stay as cairo wrote them.
    const auto end = result.bytes.rfind("</svg>");
    if (end != std::string::npos) result.bytes.insert(end, svgTitles(chart, originX, originY, scale));
  }
  result.ok = true;
  return result;
}

}  // namespace rw::reports
