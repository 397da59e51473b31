// The one field reader of every data file (and of the help files, which is
// why it sits this low): up to a newline or '|', control characters and
// code 255 dropped, at most size - 1 characters kept.
#pragma once
#include <string>

#include "platform/dosFile.h"

namespace rw {

inline constexpr int kFieldNewline = 10;
inline constexpr int kFieldBar = 124;
inline constexpr int kFieldEnd = -1;

// Returns 10 (newline), 124 ('|') or -1 (end of file).
int readField(std::string& buffer, int size, platform::DosFile& file);

}  // namespace rw
