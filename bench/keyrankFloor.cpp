// The in-memory floor that KEYRANK is measured against: the least a sort of
// a text file in KEYRANK's order can do. Reads the whole file, splits it into
// lines (CR LF or LF), sorts key records (the first eight bytes as a number,
// offset, length) with std::sort on one thread, writes the lines with CR LF.
// No runs, no memory limit, no checks beyond what the order needs.
//
//   keyrankFloor INPUT OUTPUT
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "sort/lineOrder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: keyrankFloor INPUT OUTPUT\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  std::fseek(in, 0, SEEK_END);
  long size = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(size) + 1]);
  if (std::fread(text.get(), 1, static_cast<std::size_t>(size), in) != static_cast<std::size_t>(size)) {
    std::perror(argv[1]);
    return 1;
  }
  std::fclose(in);

  std::vector<rw::sort::LineRef> lines;
  lines.reserve(static_cast<std::size_t>(size) / 32);
  const char* base = text.get();
  const char* end = base + size;
  for (const char* p = base; p < end;) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (nl == nullptr) nl = end;
    std::uint32_t length = static_cast<std::uint32_t>(nl - p);
    if (length > 0 && p[length - 1] == '\r') --length;
    lines.push_back({rw::sort::lineKey(p, length), static_cast<std::uint32_t>(p - base), length});
    p = nl + 1;
  }
  std::sort(lines.begin(), lines.end(), [base](const rw::sort::LineRef& a, const rw::sort::LineRef& b) {
    return rw::sort::compareRefs(a, b, base) < 0;
  });

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::vector<char> buffer(std::size_t(1) << 20);
  std::size_t used = 0;
  for (const auto& l : lines) {
    if (used + l.length + 2 > buffer.size()) {
      std::fwrite(buffer.data(), 1, used, out);
      used = 0;
    }
    std::memcpy(buffer.data() + used, base + l.offset, l.length);
    used += l.length;
    buffer[used++] = '\r';
    buffer[used++] = '\n';
  }
  std::fwrite(buffer.data(), 1, used, out);
  return std::fclose(out) == 0 ? 0 : 1;
}
