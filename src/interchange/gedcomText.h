// Text between the data files (code page 437) and GEDCOM (UTF-8 out; UTF-8,
// ANSEL or ASCII in), and GEDCOM's line limits.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rw::interchange {

// What a GEDCOM file says it is written in.
enum class GedcomCharset {
  utf8,
  ansel,
  ascii,  // ASCII or ANSI / Latin-1: bytes from 128 up read as Latin-1
  ibmpc,  // code page 437 already
};

// Code page 437 to UTF-8, every byte a character but '\n', which stays a line end.
std::string cp437ToUtf8Text(std::string_view cp437);

// A foreign text in code page 437. Characters the code page has are kept
// (é stays é); Latin letters it lacks lose their marks (ł becomes l); anything
// else becomes '?'. Control characters but '\n' are dropped. *lost counts the
// characters that did not come through as they were. Bytes that are not
// valid UTF-8 are read as Latin-1, the usual fault of a mislabelled file.
std::string toCp437(std::string_view text, GedcomCharset charset, int* lost = nullptr);

// A text of the file's character set in UTF-8, letters and their marks
// composed (ANSEL's marks before a letter too).
std::string gedcomTextToUtf8(std::string_view text, GedcomCharset charset);

// A UTF-8 text as a biography keeps its spelling: code page 437 where the
// code page has the character, else its number ("&#x411;" for Cyrillic B),
// so that an export can give the text back letter for letter.
std::string keptSpelling(std::string_view utf8);
// keptSpelling's text as UTF-8 again.
std::string keptSpellingToUtf8(std::string_view kept);

// One GEDCOM line or more for a value: "LEVEL TAG VALUE", split with CONC
// at 200 bytes (never inside a UTF-8 character, never before a space, where
// a reader may drop it) and with CONT at each '\n' of value. Appends to out,
// each line ended by '\n'.
void appendGedcomLine(std::string& out, int level, std::string_view tag, std::string_view value);

// The longest value piece on one line, in bytes.
inline constexpr std::size_t kGedcomValueMax = 200;

}  // namespace rw::interchange
