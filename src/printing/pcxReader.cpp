#include "printing/pcxReader.h"

namespace rw::printing {
namespace {

int le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

constexpr int kRunMax = 63;  // the repeat count that a read past the end gives

}  // namespace

std::optional<PcxHeader> readPcxHeader(platform::DosFile& file) {
  std::uint8_t h[kPcxHeaderBytes];
  if (file.read(h, sizeof h) != sizeof h || h[0] != 10) return std::nullopt;
  const int xmin = le16(h + 4), ymin = le16(h + 6), xmax = le16(h + 8), ymax = le16(h + 10);
  // The picture spans Xmin..Xmax and Ymin..Ymax inclusive.
  if (xmax < xmin || ymax < ymin) return std::nullopt;
  PcxHeader out;
  out.width = xmax - xmin + 1;
  out.height = ymax - ymin + 1;
  out.planes = h[65];
  out.bytesPerLine = le16(h + 66);
  return out;
}

int PcxReader::nextByte() {
  if (atEnd_) return 255;
  const int c = file_.getc();
  if (c >= 0) return c;
  atEnd_ = true;
  return 255;
}

int PcxReader::decodeLine(ScanLine& line) {
  line.fill(0);
  int count = 0;
  while (count < bytesPerLine_) {
    if (atEnd_) {
      // Every further read gives 255 255: runs of 63 blank bytes, and the
      // line is already blank.
      count += (bytesPerLine_ - count + kRunMax - 1) / kRunMax * kRunMax;
      break;
    }
    int value = nextByte();
    int run = 1;
    if (value >= 192) {
      run = value & 63;
      value = nextByte();
    }
    const auto inverted = static_cast<std::uint8_t>(~value);
    for (int k = 0; k < run && count + k < kScanLineBytes; ++k)
      line[static_cast<std::size_t>(count + k)] = inverted;
    count += run;
  }
  return count;
}

}  // namespace rw::printing
