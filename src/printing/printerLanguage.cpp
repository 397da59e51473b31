/*
 * Answers from fixed tables what a printer type can do, which sequence switches an emphasis, and
 * which ASCII character stands in for a box character. The functions keep no state and can be
 * called in any order.
 */
#include "printing/printerLanguage.h"

#include <array>

#include "printing/pdfMarks.h"

namespace rw::printing {

PrinterType printerTypeOf(std::string_view value) {
  using L = PrinterLanguage;
  using F = FormFieldStyle;
  // Types "0" to "5": language, plain characters, form field, shading, frame.
  static constexpr PrinterType kTypes[] = {
      {L::Plain, true, F::Underscores, 0, false}, {L::Epson, false, F::Shaded, 176, true},
      {L::Pcl, false, F::Shaded, 177, true},      {L::Epson, true, F::Underlined, 0, false},
      {L::Pcl, true, F::Underlined, 0, false},    {L::Pdf, false, F::Highlighted, 0, true},
  };
  // Length and range are tested before the digit becomes an index, so an empty value or "10" falls
  // through to the default type.
  if (value.size() == 1 && value[0] >= '0' && value[0] <= '5') return kTypes[value[0] - '0'];
  return {};
}

std::string_view emphasisSequence(PrinterLanguage language, Emphasis what, bool on) {
  // Rows: bold, underline, italic; columns: on, off.
  static constexpr std::array<std::array<std::string_view, 2>, 3> epson{
      {{"G", "H"}, {"-1", "-0"}, {"4", "5"}}};
  static constexpr std::array<std::array<std::string_view, 2>, 3> pcl{
      {{"(s3B", "(s0B"}, {"&d0D", "&d@"}, {"(s1S", "(s0S"}}};
  // The enum value is the row, so the order of Emphasis, of both tables here and of pdfMarks must
  // stay the same.
  const auto row = static_cast<std::size_t>(what);
  const std::size_t col = on ? 0 : 1;
  switch (language) {
    case PrinterLanguage::Epson:
      return epson[row][col];
    case PrinterLanguage::Pcl:
      return pcl[row][col];
    case PrinterLanguage::Pdf:
      return pdfMarks[row][col];
    case PrinterLanguage::Plain:
      break;
  }
  return {};
}

// Single, double and mixed lines share one character, and a tee loses its branch: 195 becomes |
// and 194 becomes -. Opposite corners look alike, so 218 and 217 both give a slash.
std::uint8_t plainBoxCharacter(std::uint8_t ch) {
  switch (ch) {
    case 179:
    case 180:
    case 181:
    case 182:
    case 185:
    case 186:
    case 195:
    case 198:
    case 199:
    case 204:
      return '|';
    case 193:
    case 194:
    case 196:
    case 202:
    case 203:
    case 205:
    case 207:
    case 208:
    case 209:
    case 210:
      return '-';
    case 197:
    case 206:
    case 215:
    case 216:
      return '+';
    case 188:
    case 189:
    case 190:
    case 201:
    case 213:
    case 214:
    case 217:
    case 218:
      return '/';
    case 183:
    case 184:
    case 187:
    case 191:
    case 192:
    case 200:
    case 211:
    case 212:
      return '\\';
    default:
      return ch;
  }
}

}  // namespace rw::printing
