// PCX pictures as the printer reads them: the 128-byte header and the
// run-length coded scan lines, the first colour plane printed as black and
// white. Whatever a file holds, nothing is read or written beyond the
// 400-byte line buffer.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/dosFile.h"

namespace rw::printing {

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kScanLineBytes = 400;  // 3200 dots
using ScanLine = std::array<std::uint8_t, kScanLineBytes>;

struct PcxHeader {
  int width = 0;   // pixels
  int height = 0;  // rows
  int planes = 0;
  int bytesPerLine = 0;  // per plane
};

// The header of an open file; nothing when the file is shorter than a header
// or is not PCX (manufacturer byte 10), or its picture has no pixels.
std::optional<PcxHeader> readPcxHeader(platform::DosFile& file);

class PcxReader {
 public:
  PcxReader(platform::DosFile& file, int bytesPerLine) : file_(file), bytesPerLine_(bytesPerLine) {}

  // Decodes one scan line into line, inverted (a printed 1 is a dot, a PCX
  // 1 is white). Bytes from the 400th on are counted but not kept; past
  // the end of the file the line is blank. Returns the bytes decoded.
  int decodeLine(ScanLine& line);

 private:
  int nextByte();
  platform::DosFile& file_;
  int bytesPerLine_;
  bool atEnd_ = false;
};

}  // namespace rw::printing
