/*
 * Passes over the rest of a line, in an open file or in cached text, and filters values before
 * they go into a line.
 */
#include "store/lineFields.h"

#include <cstring>

#include "platform/fieldReader.h"

namespace rw {

FieldDelimiter skipRestOfLine(platform::DosFile& file) {
  for (;;) {
    const int c = file.getc();
    if (c < 0) return FieldDelimiter::end;
    if (c == '\n') return FieldDelimiter::newline;
  }
}

FieldDelimiter skipCachedLine(FileCache& cache) {
  if (cache.text.empty()) {
    cache.position = 0;
    return FieldDelimiter::end;
  }
  // The loaded text holds no 0 byte but its last, so memchr up to there is exact.
  const std::size_t end = cache.text.size() - 1;
  // A position on or past the final 0 byte is set to it, so repeated calls keep reporting the end.
  if (cache.position >= end) {
    cache.position = end;
    return FieldDelimiter::end;
  }
  const char* base = cache.text.data();
  const void* nl = std::memchr(base + cache.position, '\n', end - cache.position);
  if (!nl) {
    cache.position = end;
    return FieldDelimiter::end;
  }
  cache.position = static_cast<std::size_t>(static_cast<const char*>(nl) - base) + 1;
  return FieldDelimiter::newline;
}

void appendFieldValue(std::string& line, std::string_view value, int max) {
  int kept = 0;
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == '|') continue;
    // Counted after the filter, so dropped characters use up no room: with max 3, "a|bcd" gives
    // "abc".
    if (kept++ == max) break;
    line.push_back(ch);
  }
}

}  // namespace rw
