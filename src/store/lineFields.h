// Helpers beside readField and readCachedField for line-shaped records:
// passing over the rest of a line, and keeping a value inside its field
// when it is written.
#pragma once
#include <string>
#include <string_view>

#include "platform/dosFile.h"
#include "store/fileCache.h"

namespace rw {

// Reads past the next newline: FieldDelimiter::newline, or
// FieldDelimiter::end when the file (or text) ended first.
FieldDelimiter skipRestOfLine(platform::DosFile& file);
FieldDelimiter skipCachedLine(FileCache& cache);

// Appends value as a field can hold it on disk: no bar or control
// character (either would shift every later field), at most max characters.
void appendFieldValue(std::string& line, std::string_view value, int max);

}  // namespace rw
