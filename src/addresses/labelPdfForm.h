// The PDF form of the mailing labels: each household's label at the place
// of a label of the standard sheet of the paper in use (US letter 2 5/8 x
// 1 inch, 3 x 10; A4 70 x 38.1 mm, 3 x 7).
#pragma once
#include <vector>

#include "addresses/addressDocuments.h"
#include "addresses/labelSheet.h"
#include "platform/paperSize.h"
#include "printing/labelPdf.h"

namespace rw::addresses {

// The A4 sheet for A4 paper (or any narrower than letter), else the letter sheet.
const LabelSheet& labelSheetFor(const platform::PaperSize& paper);

// The labels placed from label start (1 = top left, across then down; a
// start past the sheet's last label is its last) of the first sheet.
std::vector<printing::PlacedLabel> placedLabels(const BookView& view, int start, const LabelSheet& sheet);

// The sheet's page in points.
platform::PaperSize sheetPaper(const LabelSheet& sheet);

}  // namespace rw::addresses
