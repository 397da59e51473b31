/*
 * Splits one name index line into a NameEntry and builds such a line again. Both readers run one
 * template and pass in only their own field reader and line skipper, so the file and the cached
 * text are judged by the same rules.
 */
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
  FieldDelimiter d = readOne(entry.name, kNameFieldSize);
  if (d == FieldDelimiter::bar) {
    r.fields = 2;
    d = readOne(entry.number, kNumberFieldSize);
  } else {
    // The caller may reuse entry, so a field this line lacks must not keep the last line's value.
    // Once d is no bar the later tests fail too: Ann|12 gives fields 2 and empties birthDate and
    // group.
    entry.number.clear();
  }
  if (d == FieldDelimiter::bar) {
    r.fields = 3;
    d = readOne(entry.birthDate, kDateFieldSize);
  } else {
    entry.birthDate.clear();
  }
  if (d == FieldDelimiter::bar) {
    r.fields = 4;
    d = readOne(entry.group, kGroupFieldSize);
  } else {
    entry.group.clear();
  }
  // Takes over what ended the line, so lastLine also holds for a line with a fifth field.
  if (d == FieldDelimiter::bar) d = skipLine();
  r.lastLine = d == FieldDelimiter::end;
  // One bar makes an entry even without a name: |5 has fields 2.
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
  appendFieldValue(line, entry.name, kNameLen);
  line.push_back('|');
  appendFieldValue(line, entry.number, kNumberLen);
  line.push_back('|');
  appendFieldValue(line, entry.birthDate, kDateLen);
  line.push_back('|');
  appendFieldValue(line, entry.group, kGroupLen);
  return line;
}

}  // namespace rw
