// Where mailing labels stand on a sheet: the one description of the label
// sheets, for the text form printed now and for a form that places labels
// at their measured positions on the page.
#pragma once

namespace rw::addresses {

struct LabelSheet {
  const char* name;
  int columns, rows;
  // Millimetres from the page's top left corner: the first label's corner,
  // the size of a label and the distance from one label to the next.
  double pageWidth, pageHeight, left, top, labelWidth, labelHeight, pitchX, pitchY;
  int labels() const { return columns * rows; }
};

// 2 5/8 x 1 inch labels, 3 across and 10 down, on US letter.
inline constexpr LabelSheet kLetterLabels{
    "US LETTER 2 5/8 X 1 IN", 3, 10, 215.9, 279.4, 4.7625, 12.7, 66.675, 25.4, 69.85, 25.4};
// 70 x 38.1 mm labels, 3 across and 7 down, on A4.
inline constexpr LabelSheet kA4Labels{
    "A4 70 X 38.1 MM", 3, 7, 210.0, 297.0, 0.0, 15.15, 70.0, 38.1, 70.0, 38.1};

// The text form: 3 across and 10 down, as on the letter sheet at 10
// characters and 6 lines to the inch. A label is 26 characters wide with a
// gap of one, and 6 lines high, its text on the first 5.
inline constexpr LabelSheet kTextLabels = kLetterLabels;
inline constexpr int kTextLabelChars = 26, kTextLabelPitchChars = 27, kTextLabelLines = 6,
                     kTextLabelTextLines = 5;

// The place of the n-th label printed (0 first) when printing starts at
// label start (1 = top left, counted across, then down) of the first sheet.
struct LabelPlace {
  int sheet, column, row;
};
inline LabelPlace labelPlace(const LabelSheet& s, int start, int n) {
  const int at = (start - 1) + n;
  return {at / s.labels(), at % s.labels() % s.columns, at % s.labels() / s.columns};
}

}  // namespace rw::addresses
