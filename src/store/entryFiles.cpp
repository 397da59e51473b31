// Entry blocks of the biography and reference files.
//
// A block is "|", the number up to the end of its line, text lines, and a
// closing "|". The two programs that write blocks differ only in an empty
// line before the closing bar (KINDESK writes one, QUILLPAD does not); the
// reader keeps every line that stands between the number line and the
// closing bar, that empty line included, so that writeEditorBlock of what was
// read gives back the same bytes. Any "|" met outside a block opens one,
// whatever follows it, just as the deletion and the editor read the file:
// a block whose "number" is empty or not a number belongs to nobody, since
// every caller compares numbers exactly.
#include "store/entryFiles.h"

#include "platform/fieldReader.h"
#include "store/lineFields.h"

namespace rw {
namespace {

// The number field as the other readers take it: 5 characters kept.
// Lines are 70 characters as written; a foreign longer line is kept up to
// the editor's reading limit so that it can split it, the rest is skipped.
constexpr int kLineSize = 142;


// True when a writer may put the line into a block: a bar would close the
// block early and a line end would shift every later line.
bool fitsInBlock(const std::string& line) {
  for (char c : line) {
    if (c == '|' || c == '\n' || c == '\r' || c == '\x1a') return false;
  }
  return true;
}

bool linesFit(const std::string& number, const std::vector<std::string>& lines) {
  if (!fitsInBlock(number)) return false;
  for (const auto& l : lines) {
    if (!fitsInBlock(l)) return false;
  }
  return true;
}

bool writeLines(platform::DosFile& file, const std::vector<std::string>& lines) {
  bool ok = true;
  for (const auto& l : lines) {
    ok = file.puts(l) && ok;
    ok = file.putc('\n') && ok;
  }
  return ok;
}

}  // namespace

bool EntryBlockReader::next(EntryBlock& block) {
  block.number.clear();
  block.lastLineOpen = false;
  // The line strings of the last block are reused, so that reading a long
  // file does not allocate for every line.
  std::size_t count = 0;
  auto nextLine = [&]() -> std::string& {
    if (count == block.lines.size()) block.lines.emplace_back();
    return block.lines[count++];
  };

  // Outside a block only an opening bar means anything.
  for (;;) {
    int c = file_.getc();
    if (c < 0) {
      block.lines.clear();
      return false;
    }
    if (c == '|') break;
  }
  block.start = file_.tell() - 1;

  FieldDelimiter delimiter = readField(block.number, kNumberFieldSize, file_);
  if (delimiter == FieldDelimiter::newline) {
    for (;;) {
      std::string& line = nextLine();
      delimiter = readField(line, kLineSize, file_);
      if (delimiter == FieldDelimiter::newline) continue;
      // Text before the closing bar on its own line (or cut off by the end
      // of the file) is text all the same.
      if (line.empty())
        --count;
      else
        block.lastLineOpen = true;
      break;
    }
  }
  block.lines.resize(count);
  // Here delimiter is the closing bar ("|12|" closes at once) or the end of
  // the file, which closes an unfinished block.
  block.closed = delimiter == FieldDelimiter::bar;
  if (delimiter == FieldDelimiter::bar) {
    long afterBar = file_.tell();
    int c = file_.getc();
    if (c != '\n') file_.seek(afterBar);
  }
  block.end = file_.tell();
  if (block.end < block.start) block.end = block.start;
  return true;
}

bool writeDeskBlock(platform::DosFile& file, const std::string& number,
                    const std::vector<std::string>& lines) {
  if (!linesFit(number, lines)) return false;
  bool ok = file.puts("\n|");
  ok = file.puts(number) && ok;
  ok = file.putc('\n') && ok;
  ok = writeLines(file, lines) && ok;
  ok = file.puts("\n|\n") && ok;
  return ok;
}

bool writeEditorBlock(platform::DosFile& file, const std::string& number,
                      const std::vector<std::string>& lines) {
  if (!linesFit(number, lines)) return false;
  bool ok = file.putc('|');
  ok = file.puts(number) && ok;
  ok = file.putc('\n') && ok;
  ok = writeLines(file, lines) && ok;
  ok = file.puts("|\n") && ok;
  return ok;
}

}  // namespace rw
