// Deleting a person: every file of the data file set that mentions the
// number is rewritten through DELETE1.TMP, one after the other, so that a
// failure leaves each file either as it was or fully rewritten.
//
// The files are copied as bytes: only the fields and blocks that carry the
// deleted number change, every other byte (over-long fields, control
// characters, short or blank lines, a trailing Ctrl+Z) stays as it was.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entry/namesWindow.h"
#include "platform/dos.h"
#include "platform/dosFile.h"
#include "store/entryFiles.h"
#include "store/settings.h"
#include "store/tempFiles.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"

namespace rw {
namespace {

constexpr const char* kTempName = "DELETE1.TMP";

enum class Outcome { Missing, Done, Failed };

bool readWholeFile(const std::string& name, std::string& bytes) {
  auto file = platform::DosFile::open(name, "rb");
  if (!file) return false;
  bytes.clear();
  const long size = file->size();
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[65536];
  for (;;) {
    std::size_t got = file->read(chunk, sizeof chunk);
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  return !file->error();
}

// Standard output of a DOS program is in text mode: each line end leaves
// as CR LF, so the message starts in column 1 like the space check's own.
void tellFailure(std::string_view what) {
  stdoutPrint("\r\n\r\nTEMPORARY FILE CREATION ERROR!\r\n\r\n");
  stdoutPrint(what);
  stdoutPrint("\r\n\r\n");
  waitForEnter();
  stdoutPrint("\r\n\r\n");
}

// Writes the new content of dataFile through DELETE1.TMP and puts it in
// place. The space is checked once, here (it tells the user itself); the
// temporary file is then opened directly in binary mode, because the
// content is already in disk form (CR LF) and because createTempFile would
// check the space a second time and, on a full disk, show its message and
// the continue prompt twice. Every other failure is told here, so that no
// deletion stops silently.
Outcome replaceWith(const std::string& dataFile, const std::string& content) {
  if (checkDiskSpace(dataFile) != 0) return Outcome::Failed;
  auto out = platform::DosFile::open(kTempName, "wb");
  if (!out) {
    tellFailure("UNABLE TO CREATE DELETE1.TMP");
    return Outcome::Failed;
  }
  bool written = out->write(content.data(), content.size()) == content.size();
  written = out->close() && written;
  out.reset();
  if (!written) {
    platform::dos().remove(kTempName);
    tellFailure("UNABLE TO WRITE DELETE1.TMP");
    return Outcome::Failed;
  }
  return replaceFile(kTempName, dataFile) == 1 ? Outcome::Done : Outcome::Failed;
}

// The part of a file that text-mode readers see ends at the first Ctrl+Z;
// what follows it is carried over untouched.
std::size_t textEnd(const std::string& bytes) {
  std::size_t z = bytes.find('\x1a');
  return z == std::string::npos ? bytes.size() : z;
}

// Calls onLine(body, ending) for each line of bytes[0, end): body without
// its line end, ending the "\r\n" or "\n" (empty for a last line without one).
template <typename F>
void forEachLine(const std::string& bytes, std::size_t end, F onLine) {
  std::size_t pos = 0;
  while (pos < end) {
    std::size_t nl = bytes.find('\n', pos);
    if (nl == std::string::npos || nl >= end) nl = end;
    std::size_t bodyEnd = nl;
    std::size_t lineEnd = nl < end ? nl + 1 : end;
    if (nl < end && bodyEnd > pos && bytes[bodyEnd - 1] == '\r') --bodyEnd;
    onLine(std::string_view(bytes).substr(pos, bodyEnd - pos),
           std::string_view(bytes).substr(bodyEnd, lineEnd - bodyEnd));
    pos = lineEnd;
  }
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  for (;;) {
    std::size_t bar = line.find('|', pos);
    if (bar == std::string_view::npos) {
      fields.push_back(line.substr(pos));
      return fields;
    }
    fields.push_back(line.substr(pos, bar - pos));
    pos = bar + 1;
  }
}

std::string_view firstField(std::string_view line) { return line.substr(0, line.find('|')); }

// .GEN: the person's own lines go; as father, mother or spouse the number
// is cut from every other line, a spouse slot losing its place and date too.
std::string cutPersonRecords(const std::string& bytes, const std::string& number) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t end = textEnd(bytes);
  forEachLine(bytes, end, [&](std::string_view body, std::string_view ending) {
    // Most lines do not hold the number anywhere: no field can equal it.
    if (body.find(number) == std::string_view::npos) {
      out.append(body);
      out.append(ending);
      return;
    }
    std::vector<std::string_view> fields = splitFields(body);
    if (fields[0] == number) return;
    bool changed = false;
    for (std::size_t parent : {5u, 6u}) {
      if (parent < fields.size() && fields[parent] == number) {
        fields[parent] = {};
        changed = true;
      }
    }
    for (std::size_t slot = 7; slot < 19; slot += 3) {
      if (slot < fields.size() && fields[slot] == number) {
        for (std::size_t f = slot; f < slot + 3 && f < fields.size(); ++f) fields[f] = {};
        changed = true;
      }
    }
    if (!changed) {
      out.append(body);
    } else {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) out.push_back('|');
        out.append(fields[f]);
      }
    }
    out.append(ending);
  });
  out.append(bytes, end, std::string::npos);
  return out;
}

// .BIO and .REF: the person's entry blocks are cut out whole, from the
// opening bar to the line end after the closing bar; the empty line that
// stood before a block stays. The blocks are the shared reader's, so that
// deletion, search and editor agree on where a block starts and ends.
std::string cutEntryBlocks(const std::string& name, const std::string& bytes, const std::string& number) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t copied = 0;
  if (auto file = platform::DosFile::open(name, "r")) {
    EntryBlockReader reader(*file);
    EntryBlock block;
    while (reader.next(block)) {
      if (block.number != number) continue;
      const auto start = static_cast<std::size_t>(block.start);
      const auto end = std::min(static_cast<std::size_t>(block.end), bytes.size());
      if (start < copied || start > end) continue;  // the file changed under us: keep its bytes
      out.append(bytes, copied, start - copied);
      copied = end;
    }
  }
  out.append(bytes, copied, std::string::npos);
  return out;
}

// .ADR: every address line of the person goes.
std::string cutAddressLines(const std::string& bytes, const std::string& number) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t end = textEnd(bytes);
  forEachLine(bytes, end, [&](std::string_view body, std::string_view ending) {
    if (firstField(body) == number) return;
    out.append(body);
    out.append(ending);
  });
  out.append(bytes, end, std::string::npos);
  return out;
}

}  // namespace

int deletePerson(Desk& desk, const std::string& number) {
  // An empty number names nobody; comparing it would empty every blank field.
  if (number.empty()) return 0;
  const Settings& s = settings();
  std::string bytes;

  if (readWholeFile(s.personFile, bytes)) {
    Outcome done = replaceWith(s.personFile, cutPersonRecords(bytes, number));
    desk.personFile.releasePersonCache();
    if (done == Outcome::Failed) return -1;
  }

  for (const std::string* entryFile : {&s.biographyFile, &s.referenceFile}) {
    if (!readWholeFile(*entryFile, bytes)) continue;
    if (replaceWith(*entryFile, cutEntryBlocks(*entryFile, bytes, number)) == Outcome::Failed) return -1;
  }

  if (readWholeFile(s.addressFile, bytes)) {
    if (replaceWith(s.addressFile, cutAddressLines(bytes, number)) == Outcome::Failed) return -1;
  }
  return 0;
}

}  // namespace rw
