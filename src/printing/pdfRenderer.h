// Printed pages drawn as a PDF with cairo and pango: text in a monospaced
// font at 10 characters and 6 lines to the inch, kept as text (the font is
// embedded with its Unicode map, so a reader can search and copy it), and
// pictures as images at their resolution.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/paperSize.h"
#include "printing/printedPages.h"

namespace rw::printing {

// The text lines a page of this paper holds below and above its margins.
int linesPerPage(const platform::PaperSize& paper);

struct PdfResult {
  bool ok = false;
  std::string bytes;    // the PDF file
  std::string problem;  // why there is none, for the user
};

class VectorSurface;
// The PDF of a finished surface, or why there is none.
PdfResult finished(VectorSurface& surface);

PdfResult renderPdf(const std::vector<PrintedPage>& pages, const platform::PaperSize& paper);

// What the document printer wrote for printer type 5, as a PDF.
PdfResult printoutAsPdf(std::string_view printerBytes, const platform::PaperSize& paper);

}  // namespace rw::printing
