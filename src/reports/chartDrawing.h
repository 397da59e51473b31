// A chart's layout drawn as vector graphics, by one drawing code for PDF
// and SVG (cairo's two surfaces). Text is text: in the PDF the font is
// embedded with its Unicode map; in the SVG, where cairo draws glyphs as
// outlines, each box also carries its words in a <title>.
#pragma once
#include <string>

#include "platform/paperSize.h"
#include "reports/chartLayout.h"

namespace rw::reports {

enum class ChartFormat { pdf, svg };
enum class ChartPaging { fit, wall };  // one page scaled to fit, or tiled at full size

struct ChartDrawing {
  bool ok = false;
  std::string bytes;
  std::string problem;
  int pages = 0;
};

// date goes in the corner with the title and the set's name.
ChartDrawing drawChart(const ChartLayout& layout, ChartFormat format, ChartPaging paging,
                       const platform::PaperSize& paper, ChartColours colours, const std::string& date);

}  // namespace rw::reports
