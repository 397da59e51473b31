// One line of the name index (<base>.NAM): name|number|birth date|group.
// Every reader and writer of these lines goes through here.
#pragma once
#include <string>
#include <string_view>

#include "platform/dosFile.h"
#include "store/fieldLimits.h"
#include "store/fileCache.h"

namespace rw {

struct NameEntry {
  std::string name;       // kNameLen
  std::string number;     // kNumberLen
  std::string birthDate;  // kDateLen
  std::string group;      // kGroupLen
};

// What a line held. Its fields stop at its line end: fields it lacks are
// empty, fields past the group are skipped.
enum class NameLine {
  end,    // nothing more: the file (or text) has ended
  blank,  // a line without a bar and without a name: no entry
  entry,  // an entry (it may lack its number when the line has no bar)
};
struct NameLineRead {
  NameLine kind = NameLine::end;
  int fields = 0;         // fields the line holds, up to 4 (more count as 4)
  bool lastLine = false;  // the file ended with this line (no line end after it)
};

// The next line through the plain reader.
NameLineRead readNameLine(platform::DosFile& file, NameEntry& entry);
// The same over the cached text, from cache.position to the line's end.
NameLineRead readCachedNameLine(FileCache& cache, NameEntry& entry);
// The line of an entry, without its line end. Values are kept inside what
// their field holds on disk: no bar or control character, at most the field's size.
std::string formatNameLine(const NameEntry& entry);

}  // namespace rw
