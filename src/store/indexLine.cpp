/*
 * Reads one name index line straight from an open file, taking a further field only while a bar
 * ended the one before, so a short line never borrows from the next.
 */
#include "store/indexLine.h"

#include "platform/fieldReader.h"

namespace rw {
namespace {

constexpr int kNameSize = 31, kNumberSize = 6, kBirthSize = 12, kGroupSize = 2;

int skipRestOfLine(platform::DosFile& file) {
  for (;;) {
    const int c = file.getc();
    if (c < 0) return kFieldEnd;
    if (c == '\n') return kFieldNewline;
  }
}

}  // namespace

IndexLineRead readIndexLine(platform::DosFile& file, NameEntry& entry) {
  int d = readField(entry.name, kNameSize, file);
  if (d == kFieldEnd) {
    entry.number.clear();
    return entry.name.empty() ? IndexLineRead::end : IndexLineRead::noNumber;
  }
  if (d == kFieldNewline) {
    entry.number.clear();
    return IndexLineRead::noNumber;
  }
  d = readField(entry.number, kNumberSize, file);
  entry.birthDate.clear();
  if (d == kFieldBar) {
    d = readField(entry.birthDate, kBirthSize, file);
    if (d == kFieldBar) {
      d = readField(entry.group, kGroupSize, file);
      // Otherwise a fifth field would be read as the next entry's name.
      if (d == kFieldBar) d = skipRestOfLine(file);
    }
  }
  return d == kFieldEnd ? IndexLineRead::last : IndexLineRead::more;
}

}  // namespace rw
