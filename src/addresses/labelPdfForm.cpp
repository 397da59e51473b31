/*
 * Places mailing labels on PDF pages, turning the sheets' millimetres into points, 72 to the inch.
 * placedLabels takes the addresses in the order labelAddresses gives them, and labelPlace finds
 * the page, column and row.
 */
#include "addresses/labelPdfForm.h"

#include <algorithm>

namespace rw::addresses {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace

const LabelSheet& labelSheetFor(const platform::PaperSize& paper) {
  // Letter is 612 points wide; the 1 point of slack lets a slightly rounded width still count as
  // letter.
  return paper.width < sheetPaper(kLetterLabels).width - 1 ? kA4Labels : kLetterLabels;
}

platform::PaperSize sheetPaper(const LabelSheet& sheet) {
  return {sheet.pageWidth * kPointsPerMm, sheet.pageHeight * kPointsPerMm};
}

std::vector<printing::PlacedLabel> placedLabels(const BookView& view, int start, const LabelSheet& sheet) {
  start = std::clamp(start, 1, sheet.labels());
  std::vector<printing::PlacedLabel> out;
  int n = 0;
  for (const AddressLine* a : labelAddresses(view)) {
    const LabelPlace p = labelPlace(sheet, start, n++);
    printing::PlacedLabel l;
    l.page = p.sheet;
    // Label 5 of the letter sheet is in column 1, so x is (4.7625 + 69.85) mm, or 211.5 points.
    l.x = (sheet.left + p.column * sheet.pitchX) * kPointsPerMm;
    l.y = (sheet.top + p.row * sheet.pitchY) * kPointsPerMm;
    l.width = sheet.labelWidth * kPointsPerMm;
    l.height = sheet.labelHeight * kPointsPerMm;
    l.lines = labelLines(*a);
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace rw::addresses
