// Pictures in a printed document: a PCX file as Epson bit-image or PCL
// raster graphics, or, where no picture can be printed, an empty frame of
// the asked size to paste a photograph into.
#pragma once
#include <string>
#include <string_view>

#include "printing/documentPrinter.h"

namespace rw::printing {

// Prints what a picture line (starting with "[") asks for, and its caption.
// name and number head a continued page (documents pass empty texts).
void pictureDirective(DocumentPrinter& printer, std::string_view line, std::string_view name,
                      std::string_view number);

// The picture itself; the text lines it took (0 for a picture shorter than
// a line), or kNothingPrinted (no graphics for this printer type or on the
// screen, no such file, not PCX), when the caller draws the frame instead.
inline constexpr int kNothingPrinted = -1;
int printPcxPicture(DocumentPrinter& printer, double width, double height, const std::string& fileName,
                    std::string_view name, std::string_view number, double choice);

// An empty frame; with columns or rows 0 the rest of the page is left blank.
void drawPictureFrame(DocumentPrinter& printer, int columns, int rows, std::string_view name,
                      std::string_view number);

// Dots per inch and page geometry of a picture on a printer type.
struct PictureGeometry {
  int dotsPerInch = 0;  // 0: this printer type prints no pictures
  int pageWidth = 0;    // dots
  int maxWidth = 0;     // dots
  int maxHeight = 0;    // dots
};
PictureGeometry pictureGeometry(PrinterLanguage language, double width, double height, double choice);

}  // namespace rw::printing
