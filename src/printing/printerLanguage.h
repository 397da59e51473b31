// What each printer type can do: its escape sequences, whether it has the
// shading and box-drawing characters, how it draws a form field and a
// picture frame, and which graphics language its pictures use.
#pragma once
#include <cstdint>
#include <string_view>

namespace rw::printing {

enum class PrinterLanguage { Plain, Epson, Pcl, Pdf };

enum class FormFieldStyle { Underscores, Shaded, Underlined, PlainText, Highlighted };

struct PrinterType {
  PrinterLanguage language = PrinterLanguage::Plain;
  // Backspace and the shading characters 176..178 are dropped, and box
  // characters become ASCII look-alikes.
  bool plainCharacters = false;
  FormFieldStyle formField = FormFieldStyle::PlainText;
  std::uint8_t shading = 0;      // for FormFieldStyle::Shaded
  bool doubleLineFrame = false;  // picture frames in box characters
};

// The printer type named by the setup's one-character value ("0".."5",
// "5" being PDF pages); any other value gets plain text with every
// character passed through.
PrinterType printerTypeOf(std::string_view value);

enum class Emphasis { Bold, Underline, Italic };

// The escape sequence (after ESC) that turns an emphasis on or off; empty
// for a language without escape sequences. For PDF they are the page
// renderer's own marks (pdfMarks.h).
std::string_view emphasisSequence(PrinterLanguage language, Emphasis what, bool on);

// Box-drawing characters of code page 437 as the ASCII character of the
// same shape; every other character unchanged.
std::uint8_t plainBoxCharacter(std::uint8_t ch);

inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kFormFeed = 12;

}  // namespace rw::printing
