// Biography and reference entry blocks (.BIO, .REF).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dosFile.h"

namespace rw {

// One block: "|" number, text lines, closing "|".
struct EntryBlock {
  std::string number;
  // The text lines between the number line and the closing bar, KINDESK's
  // final empty line included, so that writeEditorBlock of them after a
  // "\n" gives back the bytes read. Lines keep at most 141 characters.
  std::vector<std::string> lines;
  // The last of lines was not ended by a newline: text before the closing
  // bar on its own line, or cut off by the end of the file.
  bool lastLineOpen = false;
  long start = 0;      // byte offset of the opening '|'
  long end = 0;        // byte offset just past the closing "|" line
  bool closed = true;  // false when the file ended before the closing bar
};

// Reads the blocks of an entry file in order; text outside blocks is skipped.
class EntryBlockReader {
 public:
  explicit EntryBlockReader(platform::DosFile& file) : file_(file) {}
  bool next(EntryBlock& block);

 private:
  platform::DosFile& file_;
};

// KINDESK's form: "\n|%s\n", the lines, "\n|\n".
bool writeDeskBlock(platform::DosFile& file, const std::string& number,
                    const std::vector<std::string>& lines);
// QUILLPAD's form: "|%s\n", the lines, "|\n". The editor puts a newline
// before each block it writes ("\n|%s\n"); that newline is the caller's, so
// that blocks read back can be written out again byte for byte.
bool writeEditorBlock(platform::DosFile& file, const std::string& number,
                      const std::vector<std::string>& lines);

}  // namespace rw
