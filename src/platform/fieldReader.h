// The one field reader of every data file (and of the help files, which is
// why it sits this low): up to a newline or '|', control characters and
// code 255 dropped, at most size - 1 characters kept.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dosFile.h"

namespace rw {

// What ended a field: its line, a bar before the next field, or the end of
// the file (or text) with nothing after the value.
enum class FieldDelimiter : std::uint8_t { newline, bar, end };

// The delimiter of a byte the file gave, where -1 (or anything that is no
// delimiter) is the end.
constexpr FieldDelimiter delimiterOf(int c) {
  return c == '|' ? FieldDelimiter::bar : c == '\n' ? FieldDelimiter::newline : FieldDelimiter::end;
}

FieldDelimiter readField(std::string& buffer, int size, platform::DosFile& file);

}  // namespace rw
