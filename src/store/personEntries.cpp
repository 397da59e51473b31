// Taking one person's entries out of an entry file and putting them back.
//
// The entry file is read in binary mode: a Ctrl+Z or a NUL inside another
// person's text must not end the file for us, or the rewrite would drop
// every block after it. Other persons' text is copied as it stands, with
// CR LF folded to a newline so that the text-mode temporary file writes it
// back as CR LF; the person's own lines go through the field reader.
#include "store/personEntries.h"

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/entryFiles.h"
#include "store/settings.h"
#include "store/tempFiles.h"

namespace rw {

const std::string& entryFileOf(EntryKind kind) {
  return kind == EntryKind::Reference ? settings().referenceFile : settings().biographyFile;
}
namespace {

// The person's own lines are split, not cut: a line is kept whole up to a
// megabyte, which no entry file written by a person holds.
constexpr int kOwnLineSize = 1 << 20;

// A DOS editor's end mark; the caller has made sure it can only be the
// last byte of the file.
constexpr int kEndMark = 0x1A;

// Another person's text from after its number line up to the closing bar
// (or the end of the file, end mark excluded), CR LF folded to '\n'.
std::string copyBlockText(platform::DosFile& in) {
  std::string text;
  bool pendingCR = false;
  for (;;) {
    const int c = in.getc();
    if (c < 0 || c == '|' || c == kEndMark) break;
    if (pendingCR) {
      pendingCR = false;
      if (c == '\n') {
        text += '\n';
        continue;
      }
      text += '\r';
    }
    if (c == '\r') {
      pendingCR = true;
      continue;
    }
    text += static_cast<char>(c);
  }
  if (pendingCR) text += '\r';
  return text;
}

bool makeEmpty(const std::string& name) {
  auto f = createFreshFile(name);
  return f && f->close();
}

}  // namespace

std::vector<std::string> splitEntryLine(const std::string& line) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (line.size() - from > kEntryLineChars) {
    // The last space among positions 70 down to 1 of the next 71 characters.
    std::size_t cut = 0;
    for (std::size_t p = kEntryLineChars; p >= 1; --p) {
      if (line[from + p] == ' ') {
        cut = p;
        break;
      }
    }
    if (cut == 0) cut = kEntryLineChars;
    pieces.push_back(line.substr(from, cut));
    from += cut;
  }
  pieces.push_back(line.substr(from));
  return pieces;
}

Outcome extractPersonEntries(const std::string& entryFile, const std::string& number,
                             const std::string& othersName, const std::string& textName) {
  const Outcome notMade{Happened::notCreated, othersName};
  auto in = platform::DosFile::open(entryFile, "rb");
  if (in)
    if (Outcome may = mayRewrite(entryFile); !may.ok()) return may;
  if (!in) {
    if (platform::dos().exists(entryFile)) return {Happened::noFile, entryFile};
    return makeEmpty(othersName) && makeEmpty(textName) ? Outcome{} : notMade;
  }

  if (Outcome space = checkDiskSpace(entryFile); !space.ok()) return space;
  auto others = createFreshFile(othersName);
  if (!others) return notMade;
  auto text = createFreshFile(textName);
  if (!text) return notMade;

  bool ok = true;
  std::string blockNumber, line;
  for (;;) {
    int c = in->getc();
    if (c < 0) break;
    if (c != '|') continue;  // nothing outside a block means anything

    FieldDelimiter delimiter = readField(blockNumber, kNumberFieldSize, *in);
    if (blockNumber == number) {
      // Text before the closing bar on its line, or cut off by the end of
      // the file, is the person's text all the same.
      while (delimiter == FieldDelimiter::newline) {
        delimiter = readField(line, kOwnLineSize, *in);
        if (delimiter != FieldDelimiter::newline && line.empty()) break;
        for (const auto& piece : splitEntryLine(line)) {
          ok = text->puts(piece) && ok;
          ok = text->putc('\n') && ok;
        }
      }
      continue;
    }
    // "|12|" closes its block at once; a number cut off by the end of the
    // file opened an empty one.
    const std::string body = delimiter == FieldDelimiter::newline ? copyBlockText(*in) : std::string();
    ok = others->puts("\n|") && ok;
    ok = others->puts(blockNumber) && ok;
    ok = others->putc('\n') && ok;
    ok = others->puts(body) && ok;
    ok = others->puts("|\n") && ok;
  }
  if (in->error()) ok = false;
  in->close();
  ok = others->close() && ok;
  ok = text->close() && ok;
  return ok ? Outcome{} : notMade;
}

Outcome rewritePersonEntries(const std::string& entryFile, const std::string& othersName,
                             const std::string& workName, const std::string& number,
                             const std::vector<std::string>& lines) {
  // Extraction always leaves the copy, empty when there are no others;
  // without it the others' entries would be lost.
  auto others = platform::DosFile::open(othersName, "rb");
  if (!others) return {Happened::notWritten, entryFile};
  Outcome made;
  auto out = createTempFile(workName, entryFile, made);
  if (!out) return made;

  bool ok = true;
  // The other persons' blocks went out in text mode already: bytes as they
  // are, through the same handle (the file is made once, exclusively).
  out->setTextMode(false);
  std::string chunk(32768, '\0');
  for (;;) {
    const std::size_t got = others->read(chunk.data(), chunk.size());
    if (got == 0) break;
    ok = out->write(chunk.data(), got) == got && ok;
  }
  if (others->error()) ok = false;
  out->setTextMode(true);
  if (!lines.empty()) {
    ok = out->putc('\n') && ok;
    ok = writeEditorBlock(*out, number, lines) && ok;
  }
  ok = out->close() && ok;
  if (!ok) {
    platform::dos().remove(workName);
    return {Happened::notWritten, entryFile};
  }
  return replaceFile(workName, entryFile);
}

Outcome canAppendEntries(const std::string& entryFile) {
  if (Outcome may = mayRewrite(entryFile); !may.ok()) return may;
  auto f = platform::DosFile::open(entryFile, "a");
  return f && f->close() ? Outcome{} : Outcome{Happened::noFile, entryFile};
}

Outcome appendEntryBlock(const std::string& entryFile, const std::string& number,
                         const std::vector<std::string>& lines) {
  if (Outcome may = mayRewrite(entryFile); !may.ok()) return may;
  auto f = platform::DosFile::open(entryFile, "a");
  if (!f) return {Happened::noFile, entryFile};
  // Taken after the open, which drops a final Ctrl+Z.
  const long oldLength = f->size();
  bool ok = writeDeskBlock(*f, number, lines);
  ok = f->flush() && ok;
  if (!ok && oldLength >= 0) f->truncate(oldLength);
  ok = f->close() && ok;
  return ok ? Outcome{} : Outcome{Happened::notWritten, entryFile};
}

}  // namespace rw
