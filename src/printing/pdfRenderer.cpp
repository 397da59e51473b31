#include "printing/pdfRenderer.h"

#include <algorithm>

#include "platform/cp437.h"
#include "printing/vectorSurface.h"

namespace rw::printing {
namespace {

constexpr double kLineHeight = 12;  // points: 6 lines to the inch
constexpr double kMargin = 36;      // half an inch above and below
constexpr double kBaseline = 9.5;   // below the top of a line
constexpr int kColumns = 80;
constexpr const char* kFont = "DejaVu Sans Mono";

// One run of cells in one style, drawn as one piece of text.
void drawRun(cairo_t* cr, PangoLayout* layout, const std::vector<PageCell>& row, std::size_t from,
             std::size_t to, double x, double y, double cellWidth, double fontSize) {
  const std::uint8_t style = row[from].style;
  std::string cp437;
  for (std::size_t k = from; k < to; ++k) cp437.push_back(static_cast<char>(row[k].ch));
  const std::string text = platform::cp437ToUtf8(cp437);
  if (style & cellStyle::kField) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_rectangle(cr, x, y, cellWidth * static_cast<double>(to - from), kLineHeight);
    cairo_fill(cr);
  }
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFont);
  // In points of the page (pango's plain sizes assume a 96 dpi screen).
  pango_font_description_set_absolute_size(font, fontSize * PANGO_SCALE);
  if (style & (cellStyle::kBold | cellStyle::kField))
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  if (style & cellStyle::kItalic) pango_font_description_set_style(font, PANGO_STYLE_OBLIQUE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  PangoAttrList* attrs = pango_attr_list_new();
  if (style & cellStyle::kUnderline)
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Every style on one baseline, whatever its font's ascent.
  const double baseline = y + kBaseline;
  cairo_move_to(cr, x, baseline - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
  pango_cairo_show_layout(cr, layout);
}

void drawPicture(cairo_t* cr, const PagePicture& p, double pageWidth, double top) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, p.width, p.height);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return;
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  const int rowBytes = (p.width + 7) / 8;
  // cairo keeps A1 pixels in 32-bit words, the leftmost in the low bit on
  // a little-endian machine; our rows have it in the high bit of a byte.
  const bool lowBitFirst = [] {
    const std::uint16_t one = 1;
    return *reinterpret_cast<const std::uint8_t*>(&one) == 1;
  }();
  for (int y = 0; y < p.height; ++y) {
    unsigned char* out = data + static_cast<std::ptrdiff_t>(y) * stride;
    const std::uint8_t* in = p.rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
    for (int b = 0; b < rowBytes; ++b) {
      std::uint8_t v = in[b];
      if (lowBitFirst) {
        std::uint8_t r = 0;
        for (int bit = 0; bit < 8; ++bit)
          if (v & (0x80 >> bit)) r = static_cast<std::uint8_t>(r | (1 << bit));
        v = r;
      }
      out[b] = v;
    }
  }
  cairo_surface_mark_dirty(mask);
  const double scale = 72.0 / p.dotsPerInch;
  const double width = p.width * scale;
  cairo_save(cr);
  cairo_translate(cr, (pageWidth - width) / 2, top);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

}  // namespace

PdfResult finished(VectorSurface& surface) {
  PdfResult result;
  result.ok = surface.finish();
  if (result.ok)
    result.bytes = std::move(surface.bytes());
  else
    result.problem = "The PDF could not be made: " + surface.problem();
  return result;
}

int linesPerPage(const platform::PaperSize& paper) {
  const int lines = static_cast<int>((paper.height - 2 * kMargin) / kLineHeight);
  return lines > 0 ? lines : 1;
}

PdfResult renderPdf(const std::vector<PrintedPage>& pages, const platform::PaperSize& paper) {
  VectorSurface surface(VectorFormat::pdf, paper.width, paper.height);
  cairo_t* cr = surface.cr();
  PangoLayout* layout = surface.layout();
  // 10 characters to the inch where the paper is wide enough for 80 of
  // them and the margins; narrower paper gets a smaller font.
  const double cellWidth = std::min(7.2, (paper.width - 2 * 18) / kColumns);
  const double fontSize = cellWidth / 0.602;  // DejaVu Sans Mono's advance is 0.602 em
  const double left = (paper.width - cellWidth * kColumns) / 2;
  for (const PrintedPage& page : pages) {
    for (std::size_t l = 0; l < page.lines.size(); ++l) {
      const auto& row = page.lines[l];
      const double y = kMargin + kLineHeight * static_cast<double>(l);
      std::size_t from = 0;
      while (from < row.size()) {
        std::size_t to = from + 1;
        while (to < row.size() && row[to].style == row[from].style) ++to;
        // Blanks without a style are only room between words.
        bool blank = row[from].style == 0;
        for (std::size_t k = from; blank && k < to; ++k) blank = row[k].ch == ' ';
        if (!blank)
          drawRun(cr, layout, row, from, to, left + cellWidth * static_cast<double>(from), y, cellWidth,
                  fontSize);
        from = to;
      }
    }
    for (const PagePicture& p : page.pictures)
      drawPicture(cr, p, paper.width, kMargin + kLineHeight * p.line);
    cairo_show_page(cr);
  }
  return finished(surface);
}

PdfResult printoutAsPdf(std::string_view printerBytes, const platform::PaperSize& paper) {
  return renderPdf(readPrintedPages(printerBytes, linesPerPage(paper)), paper);
}

}  // namespace rw::printing
