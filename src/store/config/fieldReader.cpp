#include "store/config/fieldReader.h"

namespace rw {

int readField(std::string& buffer, int size, platform::DosFile& file) {
  buffer.clear();
  const std::size_t capacity = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
  for (;;) {
    int c = file.getc();
    if (c < 0) return kFieldEnd;
    if (c == '\n' || c == '|') return c;
    // Keep reading past the capacity so that the next read starts at the
    // next field; stray control bytes and 255 never reach a value.
    if (buffer.size() < capacity && c >= 32 && c != 255) buffer.push_back(static_cast<char>(c));
  }
}

}  // namespace rw
