#include "entry/savePerson.h"

#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/settings.h"
#include "store/tempFiles.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

using platform::DosFile;

// Copies the rest of a line, up to and including its newline. A last line
// without one gets it, so the line written after it stays a line of its own.
bool copyRestOfLine(DosFile& in, DosFile& out) {
  for (int c = in.getc();; c = in.getc()) {
    if (c == -1) return out.putc('\n');
    if (!out.putc(c)) return false;
    if (c == '\n') return true;
  }
}

void skipRestOfLine(DosFile& in) {
  for (int c = in.getc(); c != -1 && c != '\n'; c = in.getc()) {
  }
}

// Every line of the .GEN file whose number is not the person's. A line is
// read as a line even when it is damaged (no bar at all), so that it never
// swallows the line after it.
bool copyOtherRecords(DosFile& in, DosFile& out, const std::string& number) {
  for (;;) {
    std::string field;
    const int d = readField(field, 6, in);
    if (d == kFieldEnd) {
      // A fragment without bar or newline at the very end is kept as a line.
      if (!field.empty() && field != number) return out.puts(field) && out.putc('\n');
      return true;
    }
    if (field == number) {
      if (d == kFieldBar) skipRestOfLine(in);
      continue;
    }
    if (d == kFieldNewline) {
      if (!out.puts(field) || !out.putc('\n')) return false;
      continue;
    }
    if (!out.puts(field) || !out.putc('|') || !copyRestOfLine(in, out)) return false;
  }
}

// Whether the text ends with a newline (or is empty). A Ctrl+Z that ends a
// file from DOS is not text: appending drops it, so the byte before counts.
bool endsWithNewline(const std::string& dataFile) {
  auto f = DosFile::open(dataFile, "rb");
  if (!f) return true;
  long size = f->size();
  if (size > 0 && f->seek(size - 1) && f->getc() == 0x1A) --size;
  if (size <= 0) return true;
  if (!f->seek(size - 1)) return true;
  return f->getc() == '\n';
}

// The new-person path: the record is simply added at the end, after a
// newline of its own when the last line lacks one, so the two never merge.
bool appendRecord(const std::string& dataFile, const std::string& line) {
  const bool needNewline = !endsWithNewline(dataFile);
  auto f = DosFile::open(dataFile, "a");
  if (!f) return false;
  bool ok = (!needNewline || f->putc('\n')) && f->puts(line);
  return f->close() && ok;
}

// The stored-person path: the whole new file, the person's line last, goes
// into GEN.TMP and replaces the data file in one step, so the old record is
// never gone before the new one is there.
bool rewriteWithRecord(DosFile& old, const std::string& dataFile, const std::string& number,
                       const std::string& line) {
  auto tmp = createTempFile("GEN.TMP", dataFile);
  if (!tmp) return false;
  bool ok = copyOtherRecords(old, *tmp, number) && tmp->puts(line);
  ok = tmp->close() && ok;
  tmp.reset();
  if (!ok) {
    platform::dos().remove("GEN.TMP");
    return false;
  }
  return replaceFile("GEN.TMP", dataFile) == 1;
}

// One .NAM line as four fields. A line cut short leaves the missing fields
// empty; surplus fields after the group are dropped.
enum class NameLine { Entry, LastEntry, Blank, End };
NameLine readNameLine(DosFile& in, std::string& name, std::string& number, std::string& birth,
                      std::string& group) {
  name.clear();
  number.clear();
  birth.clear();
  group.clear();
  std::string* fields[] = {&name, &number, &birth, &group};
  const int sizes[] = {31, 6, 12, 2};
  for (int k = 0; k < 4; ++k) {
    const int d = readField(*fields[k], sizes[k], in);
    if (d == kFieldEnd) return k > 0 || !name.empty() ? NameLine::LastEntry : NameLine::End;
    if (d == kFieldNewline) return k == 0 && name.empty() ? NameLine::Blank : NameLine::Entry;
  }
  skipRestOfLine(in);
  return NameLine::Entry;
}

void rewriteBirthDate(Desk& desk) {
  const Settings& s = settings();
  auto in = DosFile::open(s.nameFile, "r");
  if (!in) return;
  auto tmp = createTempFile("NAME.TMP", s.nameFile);
  if (!tmp) return;
  NameIndex& names = desk.names;
  bool ok = true;
  std::string name, number;
  for (NameLine kind = NameLine::Entry; ok && kind != NameLine::LastEntry;) {
    kind = readNameLine(*in, name, number, names.entryBirthDate, names.entryGroup);
    if (kind == NameLine::End) break;
    if (kind == NameLine::Blank) {
      ok = tmp->putc('\n');
      continue;
    }
    if (number == desk.person.number) names.entryBirthDate = desk.person.birthDate;
    ok = tmp->printf("%s|%s|%s|%s\n", name.c_str(), number.c_str(), names.entryBirthDate.c_str(),
                     names.entryGroup.c_str());
  }
  in.reset();
  ok = tmp->close() && ok;
  tmp.reset();
  if (!ok) {
    platform::dos().remove("NAME.TMP");
    return;
  }
  replaceFile("NAME.TMP", s.nameFile);
  names.releaseNameCache();
}

}  // namespace

int savePerson(Desk& desk) {
  PersonRecord& p = desk.person;
  if (p.number.empty()) return 0;
  ++desk.changeCount;

  const Settings& s = settings();
  const std::string line = formatPersonLine(p) + "\n";
  std::unique_ptr<DosFile> old;
  if (desk.personOnFile) old = DosFile::open(s.personFile, "r");
  const bool written =
      old ? rewriteWithRecord(*old, s.personFile, p.number, line) : appendRecord(s.personFile, line);
  old.reset();
  desk.personFile.releasePersonCache();
  if (!written) {
    alertBox(p.name, "(#" + p.number + ")", "PERSON NOT SAVED!", "The data file could not be written",
             AlertWait::ThreeSeconds);
    return -1;
  }
  desk.personOnFile = true;

  std::string name = p.name, number = p.number;
  desk.names.matchNameNumber(name, number);
  if (desk.names.entryBirthDate != p.birthDate) rewriteBirthDate(desk);

  p.number.clear();
  p.name.clear();
  desk.names.lastAssignedNumber = 0;
  return 1;
}

}  // namespace rw
