#include "store/nameLine.h"

#include "platform/fieldReader.h"
#include "store/lineFields.h"

namespace rw {
namespace {

// The one rule of both readers: field after field while bars separate them,
// at most four, then the rest of the line passed over.
template <class ReadField, class SkipLine>
[[gnu::always_inline]] inline NameLineRead readLine(NameEntry& entry, ReadField readOne, SkipLine skipLine) {
  NameLineRead r;
  r.fields = 1;
  int d = readOne(entry.name, kEntryNameSize);
  if (d == kFieldBar) {
    r.fields = 2;
    d = readOne(entry.number, kEntryNumberSize);
  } else {
    entry.number.clear();
  }
  if (d == kFieldBar) {
    r.fields = 3;
    d = readOne(entry.birthDate, kEntryBirthSize);
  } else {
    entry.birthDate.clear();
  }
  if (d == kFieldBar) {
    r.fields = 4;
    d = readOne(entry.group, kEntryGroupSize);
  } else {
    entry.group.clear();
  }
  if (d == kFieldBar) d = skipLine();
  r.lastLine = d == kFieldEnd;
  if (r.fields == 1 && entry.name.empty()) {
    r.kind = r.lastLine ? NameLine::end : NameLine::blank;
  } else {
    r.kind = NameLine::entry;
  }
  return r;
}

}  // namespace

NameLineRead readNameLine(platform::DosFile& file, NameEntry& entry) {
  return readLine(
      entry, [&](std::string& buffer, int size) { return readField(buffer, size, file); },
      [&] { return skipRestOfLine(file); });
}

NameLineRead readCachedNameLine(FileCache& cache, NameEntry& entry) {
  return readLine(
      entry, [&](std::string& buffer, int size) { return readCachedField(cache, buffer, size); },
      [&] { return skipCachedLine(cache); });
}

std::string formatNameLine(const NameEntry& entry) {
  std::string line;
  line.reserve(64);
  appendFieldValue(line, entry.name, kEntryNameSize - 1);
  line.push_back('|');
  appendFieldValue(line, entry.number, kEntryNumberSize - 1);
  line.push_back('|');
  appendFieldValue(line, entry.birthDate, kEntryBirthSize - 1);
  line.push_back('|');
  appendFieldValue(line, entry.group, kEntryGroupSize - 1);
  return line;
}

}  // namespace rw
