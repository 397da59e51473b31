// A data file's new text, handed over by the writer that just put the file
// in place, and held until the file's cache loads next: the load takes it
// instead of reading the file again, unless the file on the disk is no
// longer the one written (another program changed it, or a test did). The
// check is the file's identity, size and times, which is cheap; it does not
// see a change in place of the same size within one tick of the file clock.
#pragma once
#include <string>

#include "platform/fileSystem.h"
#include "store/dataText.h"
#include "store/fileCache.h"

namespace rw {

class HandedText {
 public:
  // After a writer of dosName that was given written. current is the
  // file's cache as it stood before the write; it is released (an appended
  // tail is joined to its text, which it gives up). The text is held as a
  // fresh load by rule would give it, build filled as that load would.
  void hand(const std::string& dosName, WrittenText& written, IndexRule rule, FileCache& current);
  // Moves the held text into cache when dosName is still the file it was
  // written as. False when nothing is held or the file changed since;
  // either way nothing is held after.
  bool takeInto(FileCache& cache, const std::string& dosName);
  // What the load that made the held text found (entryNumber's last entry).
  const IndexBuild& build() const { return build_; }
  bool held() const { return text_.loaded(); }
  const FileCache& text() const { return text_; }
  void drop();

  // The file as the cache held it when it was loaded (or took the held
  // text): a writer that builds on the cache's text asks cacheIsFile first.
  void noteLoaded(const std::string& dosName);
  bool cacheIsFile(const std::string& dosName) const;
  void forgetLoaded();

 private:
  FileCache text_;
  IndexBuild build_;
  std::string dosName_, loadedName_;
  platform::FileStatus stamp_, loadedStamp_;
};

}  // namespace rw
