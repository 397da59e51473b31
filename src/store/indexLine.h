// One line of the name index as the plain reader takes it, for readers of
// the whole file that need no cache.
#pragma once
#include "platform/dosFile.h"
#include "store/nameIndex.h"

namespace rw {

enum class IndexLineRead {
  end,       // nothing was left to read
  noNumber,  // a line of a name only (or an empty line): no entry
  more,      // an entry, and the file goes on
  last,      // an entry cut off by the end of the file
};

// Name (30), number (5), birth date (11) and, unless the line ends after the
// date, group (1); a line that ends early leaves the later fields empty
// (the group keeps its value), fields past the group are skipped.
IndexLineRead readIndexLine(platform::DosFile& file, NameEntry& entry);

}  // namespace rw
