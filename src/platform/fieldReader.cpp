#include "platform/fieldReader.h"

namespace rw {

FieldDelimiter readField(std::string& buffer, int size, platform::DosFile& file) {
  buffer.clear();
  // The file reads on past the capacity, so that the next read starts at
  // the next field; stray control bytes and 255 never reach a value.
  const std::size_t capacity = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
  return delimiterOf(file.scanField(buffer, capacity, true));
}

}  // namespace rw
