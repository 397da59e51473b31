// Deleting a person from the files of the data file set, one file at a
// time through DELETE1.TMP, so that a failure leaves each file either as it
// was or fully rewritten.
//
// The files are copied as bytes: only the fields and blocks that carry the
// deleted number change, every other byte (over-long fields, control
// characters, short or blank lines, a trailing Ctrl+Z) stays as it was.
#include "store/personDeletion.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/dosFile.h"
#include "store/addressBook.h"
#include "store/dataText.h"
#include "store/entryFiles.h"
#include "store/personFields.h"
#include "store/settings.h"

namespace rw {
namespace {

constexpr const char* kTempName = "DELETE1.TMP";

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
    for (const PersonField& f : personFields()) {
      const auto at = static_cast<std::size_t>(f.index - 1);
      if (at >= fields.size() || fields[at] != number) continue;
      // A spouse slot loses its place and date with the number.
      if (f.kind == FieldKind::parentNumber) {
        fields[at] = {};
        changed = true;
      } else if (f.kind == FieldKind::spouseNumber) {
        for (std::size_t k = at; k < at + 3 && k < fields.size(); ++k) fields[k] = {};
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
    if (addressLineBelongsTo(body, number)) return;
    out.append(body);
    out.append(ending);
  });
  out.append(bytes, end, std::string::npos);
  return out;
}

// One file: missing when there is none, else its new content put in place.
Outcome rewriteBytes(const std::string& dataFile, const std::function<std::string(const std::string&)>& cut,
                     WrittenText* written = nullptr) {
  std::string bytes;
  if (!readWholeFile(dataFile, bytes)) return {Happened::noFile, dataFile};
  return replaceContent(kTempName, dataFile, cut(bytes), true, written);
}

}  // namespace

const char* const kDeletionTempName = kTempName;

Outcome removePersonRecords(const std::string& number, const std::string& personFile, WrittenText* written) {
  return rewriteBytes(
      personFile, [&](const std::string& b) { return cutPersonRecords(b, number); }, written);
}

Outcome removeEntryBlocks(const std::string& entryFile, const std::string& number) {
  return rewriteBytes(entryFile, [&](const std::string& b) { return cutEntryBlocks(entryFile, b, number); });
}

Outcome removeAddressLines(const std::string& number, const std::string& addressFile) {
  return rewriteBytes(addressFile,
                      [&](const std::string& b) { return cutAddressLines(b, number); });
}

}  // namespace rw
