#include "printing/labelPdf.h"

#include <algorithm>

#include "platform/cp437.h"
#include "printing/vectorSurface.h"

namespace rw::printing {
namespace {

constexpr double kFontSize = 10;  // points
constexpr double kLineHeight = 12;
// The text stands this far inside the label's edges, where a printer that
// places the sheet a little off still prints it on the label.
constexpr double kInsetX = 9, kInsetY = 7;

void drawLabel(cairo_t* cr, PangoLayout* layout, const PlacedLabel& label) {
  const int width = static_cast<int>((label.width - 2 * kInsetX) * PANGO_SCALE);
  pango_layout_set_width(layout, std::max(width, 1));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
  cairo_save(cr);
  cairo_rectangle(cr, label.x, label.y, label.width, label.height);
  cairo_clip(cr);
  double y = label.y + kInsetY;
  for (const std::string& line : label.lines) {
    if (y + kLineHeight > label.y + label.height) break;
    const std::string text = platform::cp437ToUtf8(line);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    // One line only: what does not fit is cut, not wrapped onto the next.
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    cairo_move_to(cr, label.x + kInsetX,
                  y + static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
    if (first) pango_cairo_show_layout_line(cr, first);
    y += kLineHeight;
  }
  cairo_restore(cr);
}

}  // namespace

PdfResult labelsAsPdf(const std::vector<PlacedLabel>& labels, const platform::PaperSize& paper) {
  int pages = 1;
  for (const PlacedLabel& l : labels) pages = std::max(pages, l.page + 1);
  VectorSurface surface(VectorFormat::pdf, paper.width, paper.height);
  cairo_t* cr = surface.cr();
  PangoLayout* layout = surface.layout();
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, kFontSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int page = 0; page < pages; ++page) {
    for (const PlacedLabel& l : labels)
      if (l.page == page) drawLabel(cr, layout, l);
    cairo_show_page(cr);
  }
  return finished(surface);
}

}  // namespace rw::printing
