// The marks that the document printer writes for printer type 5 between
// the text it prints: ESC, "[", and a letter. The PDF renderer reads them
// back as the styles, form fields and pictures of its pages; a document
// cannot forge one, since the document printer writes no ESC of its own
// and drops none of a document's, but reads ESC as a character to show.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace rw::printing {

inline constexpr char kPdfMarkLead = '[';

// Rows: bold, underline, italic; columns: on, off (after ESC).
inline constexpr std::array<std::array<std::string_view, 2>, 3> pdfMarks{
    {{"[B", "[b"}, {"[U", "[u"}, {"[I", "[i"}}};
inline constexpr std::string_view kPdfFieldOn = "[F";
inline constexpr std::string_view kPdfFieldOff = "[f";
// A picture: "[P", then width and height in dots, dots per inch and the
// text lines it takes, each as 4 bytes little-endian, then height rows of
// (width + 7) / 8 bytes, a bit 1 a black dot, the top row first.
inline constexpr std::string_view kPdfPicture = "[P";

}  // namespace rw::printing
