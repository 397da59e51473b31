#include "store/childParents.h"

#include <cstdio>
#include <utility>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/changeJournal.h"
#include "store/lineFields.h"
#include "store/personFields.h"
#include "store/settings.h"

namespace rw {
namespace {

constexpr const char* kTempName = "GEN1.TMP";

using platform::DosFile;

constexpr int kNumberField = 1, kFatherField = 6, kMotherField = 7;

int sizeOf(int field) { return personField(field).size(); }

// The two places records are read from: the file itself, or its whole text
// (the person cache, or a copy read for a rewrite).
struct FileSource {
  DosFile& file;
  FieldDelimiter field(std::string& buffer, int size) { return readField(buffer, size, file); }
  FieldDelimiter skipField() {
    for (;;) {
      const int c = file.getc();
      if (c < 0) return FieldDelimiter::end;
      if (c == '\n' || c == '|') return delimiterOf(c);
    }
  }
  FieldDelimiter skipLine() { return skipRestOfLine(file); }
};

struct TextSource {
  FileCache& text;
  FieldDelimiter field(std::string& buffer, int size) { return readCachedField(text, buffer, size); }
  FieldDelimiter skipField() { return skipCachedField(text); }
  FieldDelimiter skipLine() { return skipCachedLine(text); }
  // Appends the rest of the line as it stands, its newline included.
  FieldDelimiter copyRest(std::string& out) {
    const std::size_t from = text.position;
    const FieldDelimiter d = skipLine();
    out.append(text.text, from, text.position - from);
    return d;
  }
};

template <class Source>
void visitLines(Source& src, const std::function<void(const ParentLinks&)>& visit) {
  ParentLinks links;
  for (;;) {
    FieldDelimiter d = src.field(links.number, sizeOf(kNumberField));
    if (d == FieldDelimiter::end && links.number.empty()) return;
    links.father.clear();
    links.mother.clear();
    for (int f = kNumberField + 1; f < kFatherField && d == FieldDelimiter::bar; ++f) d = src.skipField();
    if (d == FieldDelimiter::bar) d = src.field(links.father, sizeOf(kFatherField));
    if (d == FieldDelimiter::bar) d = src.field(links.mother, sizeOf(kMotherField));
    if (d == FieldDelimiter::bar) d = src.skipLine();
    visit(links);
    if (d == FieldDelimiter::end) return;
  }
}

// One record through the rewrite, appended to out. Returns false at the end
// of the text. A record the rewrite does not concern is copied as it stands;
// a child's record is rebuilt from its fields (the first five cut to their
// sizes, as every reader takes them) with the new parents and the rest of
// its line. A line may end anywhere: the fields it has are all it has.
bool copyRecord(TextSource& src, std::string& out, const ParentRewrite& rw, int& changes,
                std::string& field) {
  const std::size_t start = src.text.position;
  FieldDelimiter d = src.field(field, sizeOf(kNumberField));
  if (d == FieldDelimiter::end && field.empty()) return false;
  const ChildChange change = rw.classify ? rw.classify(field) : ChildChange::unchanged;
  // The rest of a line as it stands; a last line without a newline gets
  // one, so that a record added after it stays a line of its own.
  auto finish = [&](FieldDelimiter delimiter) {
    if (delimiter == FieldDelimiter::bar) {
      out += '|';
      delimiter = src.copyRest(out);
      if (delimiter == FieldDelimiter::newline) return true;
    }
    out += '\n';
    return delimiter != FieldDelimiter::end;
  };
  if (change == ChildChange::unchanged) {
    src.text.position = start;
    if (src.copyRest(out) == FieldDelimiter::newline) return true;
    out += '\n';
    return false;
  }

  out += field;
  int fieldsRead = 1;
  for (int f = kNumberField + 1; f < kFatherField && d == FieldDelimiter::bar; ++f, ++fieldsRead) {
    out += '|';
    d = src.field(field, sizeOf(f));
    out += field;
  }
  if (change == ChildChange::removed && d != FieldDelimiter::bar) return finish(d);

  // The parent fields as the line holds them (empty when it ends first).
  std::string father, mother;
  if (d == FieldDelimiter::bar) d = src.field(father, sizeOf(kFatherField));
  if (d == FieldDelimiter::bar) d = src.field(mother, sizeOf(kMotherField));
  if (change == ChildChange::removed) {
    if (!father.empty() || !mother.empty()) ++changes;
    father.clear();
    mother.clear();
  } else {
    if (!rw.fatherNumber.empty()) {
      changes += father != rw.fatherNumber;
      father = rw.fatherNumber;
    }
    if (!rw.motherNumber.empty()) {
      changes += mother != rw.motherNumber;
      mother = rw.motherNumber;
    }
  }
  // A line cut short before its parents is made a whole record around them.
  for (; fieldsRead < kFatherField - 1; ++fieldsRead) out += '|';
  out += '|';
  out += father;
  out += '|';
  out += mother;
  if (d != FieldDelimiter::bar && change == ChildChange::added)
    out += std::string(kPersonFieldCount - kMotherField, '|');
  return finish(d);
}

}  // namespace

Outcome forEachParentLinks(PersonFile& persons, const std::function<void(const ParentLinks&)>& visit) {
  if (persons.loadPersonCache() == 1) {
    FileCache& cache = persons.cache();
    cache.position = 0;
    TextSource src{cache};
    visitLines(src, visit);
    return {};
  }
  auto file = DosFile::open(settings().personFile, "r");
  if (!file) return {Happened::noFile, settings().personFile};
  FileSource src{*file};
  visitLines(src, visit);
  return {};
}

std::string newChildRecord(std::uint16_t number, const std::string& fatherNumber,
                           const std::string& motherNumber) {
  char text[64];
  std::snprintf(text, sizeof text, "%u|||||%.5s|%.5s|||||||||||||||||\n", static_cast<unsigned>(number),
                fatherNumber.c_str(), motherNumber.c_str());
  return text;
}

Outcome rewriteChildrenParents(PersonFile& persons, const ParentRewrite& rw, int& changes) {
  changes = 0;
  const std::string& dataFile = settings().personFile;
  // The loaded person cache is the file's text already; otherwise it is
  // read for this rewrite. A person file that is not there has no records.
  FileCache own;
  FileCache* text = persons.loadedText();
  if (!text) text = &own;
  if (text != &own) {
    if (Outcome may = mayRewrite(dataFile, *text); !may.ok()) return may;
  } else if (Outcome read = readRewritableText(dataFile, own); read.refusal()) {
    return read;
  } else if (read == Happened::noFile) {
    if (platform::dos().exists(dataFile)) return {Happened::noFile, dataFile};
    own.text.assign(1, '\0');
  }
  text->position = 0;

  std::string out, field;
  out.reserve(text->text.size() + 1024);
  TextSource src{*text};
  int counted = 0;
  while (copyRecord(src, out, rw, counted, field)) {
  }
  persons.releasePersonCache();
  bool newOnes = false;
  if (rw.newRecords) {
    for (const std::uint16_t n : rw.newRecords()) {
      out += newChildRecord(n, rw.fatherNumber, rw.motherNumber);
      ++counted;
      newOnes = true;
    }
  }
  // New records complete people whose names are in the index already: the
  // rewrite is recorded first, so that a start after a kill puts it in place.
  Outcome status;
  if (!newOnes) {
    status = replaceContent(kTempName, dataFile, out);
  } else {
    status = prepareContent(kTempName, dataFile, out);
    if (status.ok())
      status = replaceTogether(setJournalName(settings().baseName), "GROUP ENTRY SAVE", {{kTempName, dataFile}});
  }
  // The cache takes the new text, as a load of the file would give it.
  WrittenText written;
  if (status.ok()) {
    changes = counted;
    written.content = std::move(out);
    written.handed = true;
  }
  persons.keepWrittenText(written);
  return status;
}

}  // namespace rw
