#include "printing/picturePrinter.h"

#include <algorithm>
#include <vector>

#include "printing/pcxReader.h"
#include "printing/pictureLine.h"
#include "printing/printedPages.h"
#include "printing/rasterBands.h"
#include "toolkit/fieldEditor.h"

namespace rw::printing {
namespace {

constexpr int kPageTextLines = 50;  // a picture or frame must end above this line
constexpr int kBlankToLine = 54;
constexpr int kScreenPageLines = 20;
constexpr int kFrameMaxRows = 52;
constexpr int kFrameMaxColumns = 69;
constexpr double kMaxWidthInches = 7;
constexpr double kMaxHeightInches = 9;

void sendAll(DocumentPrinter& printer, const std::string& bytes) {
  for (char c : bytes) printer.sendPrinterByte(static_cast<std::uint8_t>(c));
}

void blanks(OutputStream& out, int count) {
  if (count > 0) out.write(std::string(static_cast<std::size_t>(count), ' '));
}

// A frame line ends; on the screen each one also takes part in the
// screen's 20-line pages, so that a tall frame waits for the user.
void frameNewline(DocumentPrinter& printer) {
  printer.output().put('\n');
  ++printer.lineCount;
  // Once the user has asked to stop, the frame is finished without prompts.
  if (printer.outputIsScreen() && printer.lineCount >= kScreenPageLines && editorState().escapeCount == 0)
    printer.pageBreak();
}

// Printer type 5: the picture goes to the page renderer whole, as an image
// of its own dots at its resolution. The text lines it takes.
int pdfPicture(DocumentPrinter& printer, platform::DosFile& file, const PcxHeader& header, int rows, int from,
               int n, int width, int dotsPerInch) {
  width = std::min(width, n * 8);
  const int rowBytes = (width + 7) / 8;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows));
  PcxReader reader(file, header.bytesPerLine);
  ScanLine line;
  for (int r = 0; r < rows; ++r) {
    reader.decodeLine(line);
    std::copy_n(line.begin() + from, rowBytes, bits.begin() + static_cast<std::ptrdiff_t>(r) * rowBytes);
    for (int plane = 1; plane < header.planes; ++plane) reader.decodeLine(line);
  }
  const int linesPerRow = dotsPerInch / 6;
  // The lines the PCL types count for the same picture, so that the pages
  // break where theirs do.
  const int lines = (rows + kBandRows - 1) / kBandRows * kBandRows / linesPerRow;
  const std::string mark = pictureMark(width, rows, dotsPerInch, lines, bits);
  for (char c : mark) printer.output().putRaw(static_cast<std::uint8_t>(c));
  return lines;
}

}  // namespace

PictureGeometry pictureGeometry(PrinterLanguage language, double width, double height, double choice) {
  PictureGeometry g;
  const bool low = choice == 1;
  switch (language) {
    case PrinterLanguage::Pcl:
    case PrinterLanguage::Pdf:
      g.dotsPerInch = low ? 150 : 300;
      g.pageWidth = 8 * g.dotsPerInch;
      break;
    case PrinterLanguage::Epson:
      g.dotsPerInch = low ? 120 : 240;
      g.pageWidth = 8 * g.dotsPerInch + g.dotsPerInch / 2;
      break;
    case PrinterLanguage::Plain:
      return g;
  }
  if (width == 0 || height == 0) {
    width = kMaxWidthInches;
    height = kMaxHeightInches;
  }
  width = std::min(width, kMaxWidthInches);
  height = std::min(height, kMaxHeightInches);
  g.maxWidth = static_cast<int>(width * g.dotsPerInch);
  g.maxHeight = static_cast<int>(height * g.dotsPerInch);
  return g;
}

int printPcxPicture(DocumentPrinter& printer, double width, double height, const std::string& fileName,
                    std::string_view name, std::string_view number, double choice) {
  const PrinterType type = printer.printerType();
  // The screen gets the frame: raw graphics bytes would only be noise there.
  if (printer.outputIsScreen()) return kNothingPrinted;
  const PictureGeometry g = pictureGeometry(type.language, width, height, choice);
  if (g.dotsPerInch == 0) return kNothingPrinted;

  auto file = platform::DosFile::open(fileName, "rb");
  // A plain name is looked for beside the document too (a document from
  // the installed share folder brings its pictures along).
  if (!file && !printer.documentFolder().empty() && fileName.find(':') == std::string::npos)
    file = platform::DosFile::open(printer.documentFolder() + "/" + fileName, "rb");
  if (!file) return kNothingPrinted;
  const auto header = readPcxHeader(*file);
  if (!header) return kNothingPrinted;
  const int rows = std::min(header->height, g.maxHeight);
  const int lineBytes = header->bytesPerLine;
  const int kept = std::min(lineBytes, kScanLineBytes);  // the rest of a line is cut
  const int limitBytes = (g.maxWidth + 7) / 8;
  // Within its width limit a picture prints whole scan lines (their
  // padding too); a wider one loses equal parts at both sides, to the byte.
  int n = kept;
  int from = 0;
  if (header->width > g.maxWidth) {
    n = std::min(limitBytes, kept);
    from = std::min(lineBytes / 2 - n / 2, kept - n);
  }
  const int linesPerRow = g.dotsPerInch / 6;  // dots in a line of 1/6 inch

  OutputStream& out = printer.output();
  out.write("\n\n");
  printer.lineCount += 2;
  out.flush();
  if (rows / linesPerRow + printer.lineCount > kPageTextLines) {
    printer.pageBreak();
    printer.continuedHeading(name, number, true);
    printer.output().flush();
  }

  if (type.language == PrinterLanguage::Pdf) {
    const int lines = pdfPicture(printer, *file, *header, rows, from, n,
                                 header->width > g.maxWidth ? g.maxWidth : header->width, g.dotsPerInch);
    printer.output().write("\n\n");
    printer.lineCount += 2;
    return lines;
  }

  printer.beginGraphics();
  std::string bytes;
  const bool pcl = type.language == PrinterLanguage::Pcl;
  if (pcl) {
    const int startX = (g.pageWidth - std::min(header->width, g.maxWidth)) / 2 * (300 / g.dotsPerInch);
    pclBegin(bytes, g.dotsPerInch, startX);
    sendAll(printer, bytes);
  }
  PcxReader reader(*file, lineBytes);
  ScanLine line;
  RasterBand band;
  band.bytesPerRow = n;
  int start = 0;
  for (; start < rows; start += kBandRows) {
    band.clear();
    for (int r = 0; r < kBandRows; ++r) {
      reader.decodeLine(line);
      std::copy_n(line.begin() + from, n, band.row(r));
      for (int plane = 1; plane < header->planes; ++plane) reader.decodeLine(line);
    }
    bytes.clear();
    if (pcl)
      pclBand(bytes, band);
    else
      epsonBand(bytes, band, g.dotsPerInch, g.pageWidth);
    sendAll(printer, bytes);
  }
  if (pcl) {
    bytes.clear();
    pclEnd(bytes);
    sendAll(printer, bytes);
  }
  printer.output().write("\n\n");
  printer.lineCount += 2;
  return start / linesPerRow;
}

void drawPictureFrame(DocumentPrinter& printer, int columns, int rows, std::string_view name,
                      std::string_view number) {
  const bool screen = printer.outputIsScreen();
  if (columns == 0 || rows == 0) {
    if (screen) {
      printer.pageBreak();  // the screen's page ends here instead
    } else {
      if (printer.lineCount > 4) {
        printer.pageBreak();
        printer.continuedHeading(name, number, true);
      }
      while (printer.lineCount < kBlankToLine) {
        printer.output().put('\n');
        ++printer.lineCount;
      }
    }
    printer.endOfLineCheck();
    return;
  }
  rows = std::min(rows, kFrameMaxRows);
  columns = std::min(columns, kFrameMaxColumns);
  const int pageEnd = screen ? kScreenPageLines : kPageTextLines;
  if (printer.lineCount + rows > pageEnd) {
    printer.pageBreak();
    printer.continuedHeading(name, number, true);
  }
  const bool boxLines = printer.printerType().doubleLineFrame;
  const char topLeft = static_cast<char>(boxLines ? 201 : ' ');
  const char topRight = static_cast<char>(boxLines ? 187 : ' ');
  const char bottomLeft = static_cast<char>(boxLines ? 200 : ' ');
  const char bottomRight = static_cast<char>(boxLines ? 188 : ' ');
  const char horizontal = static_cast<char>(boxLines ? 205 : '-');
  const char vertical = static_cast<char>(boxLines ? 186 : '|');
  const int indent = (71 - columns) / 2 + 4;
  const std::string across(static_cast<std::size_t>(columns), horizontal);
  const std::string inside(static_cast<std::size_t>(columns), ' ');

  frameNewline(printer);
  frameNewline(printer);
  blanks(printer.output(), indent);
  printer.output().write(std::string(1, topLeft) + across + topRight);
  for (int r = 0; r < rows; ++r) {
    frameNewline(printer);
    blanks(printer.output(), indent);
    printer.output().write(std::string(1, vertical) + inside + vertical);
  }
  frameNewline(printer);
  blanks(printer.output(), indent);
  printer.output().write(std::string(1, bottomLeft) + across + bottomRight);
  frameNewline(printer);
  printer.endOfLineCheck();
}

void pictureDirective(DocumentPrinter& printer, std::string_view line, std::string_view name,
                      std::string_view number) {
  const PictureLine p = scanPictureLine(line);
  int lines = kNothingPrinted;
  if (!p.fileName.empty()) {
    lines = printPcxPicture(printer, p.width, p.height, p.fileName, name, number, p.choice);
    if (lines > 0) printer.lineCount = static_cast<std::uint16_t>(printer.lineCount + lines);
  }
  if (lines == kNothingPrinted) {
    // 10 characters and 6 lines to the inch; sizes beyond the frame's
    // limits are cut before they become whole numbers.
    const int columns = static_cast<int>(std::min(p.width * 10, 1000.0));
    int rows = static_cast<int>(std::min(p.height * 6, 1000.0));
    if (rows == 0) rows = columns;
    drawPictureFrame(printer, columns, rows, name, number);
  }
  if (!p.caption.empty()) {
    blanks(printer.output(), (71 - static_cast<int>(p.caption.size())) / 2 + 5);
    printer.output().write(p.caption);
    printer.output().put('\n');
    ++printer.lineCount;
  }
}

}  // namespace rw::printing
