// The name index read as a list that can be paged both ways: the names
// window's reader. It reads the name cache when that loads, else the file
// itself, held open; positions are offsets into whichever it reads.
#pragma once
#include <memory>
#include <string>

#include "platform/dosFile.h"
#include "store/nameIndex.h"
#include "store/nameLine.h"

namespace rw {

class NameListReader {
 public:
  // At the start of names' index: its cache, the file, or (neither
  // readable) an empty list.
  void open(NameIndex& names);
  void close();
  bool usesCache() const { return useCache_; }

  // The next entry, one per line; lines without a number are passed over.
  // False at the end of the list.
  bool readEntry(NameEntry& entry);
  long position();
  void setPosition(long position);
  void toStart() { setPosition(0); }
  void toEnd();
  // To the start of the n-th line before the current one (or of the list).
  void backUpLines(int n);
  // Moves forward over lines that cannot hold the first entry matching a
  // search for text (by name pattern or number), when the name cache's
  // index can tell: for a number, no earlier line names it or carries it
  // in its name. Leaves the position where it is otherwise.
  void skipToward(const std::string& text);

 private:
  NameIndex* names_ = nullptr;
  bool useCache_ = false;
  std::unique_ptr<platform::DosFile> file_;
};

}  // namespace rw
