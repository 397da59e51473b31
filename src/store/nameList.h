// The name index read as a list that can be paged both ways: the names
// window's reader. It reads the name cache when that loads, else the file
// itself, held open; positions are offsets into whichever it reads.
#pragma once
#include <memory>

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

 private:
  NameIndex* names_ = nullptr;
  bool useCache_ = false;
  std::unique_ptr<platform::DosFile> file_;
};

}  // namespace rw
