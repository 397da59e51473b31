// Labels drawn at measured places on PDF pages (mailing labels on a sheet
// of a standard size), their text kept as text with the font embedded.
#pragma once
#include <string>
#include <vector>

#include "platform/paperSize.h"
#include "printing/pdfRenderer.h"

namespace rw::printing {

struct PlacedLabel {
  int page = 0;
  // Points from the page's top left corner.
  double x = 0, y = 0, width = 0, height = 0;
  std::vector<std::string> lines;  // code page 437
};

// Every label on its page (pages up to the highest one named); a line
// wider than its label is cut at the label's edge.
PdfResult labelsAsPdf(const std::vector<PlacedLabel>& labels, const platform::PaperSize& paper);

}  // namespace rw::printing
