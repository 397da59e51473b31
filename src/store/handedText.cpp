/*
 * Keeps a file's newly written text so that the next cache load can take it over without reading
 * the disk. hand stores the text with a stamp of the file, and takeInto moves it out only while
 * name and stamp still agree. A second name and stamp record which file the cache was loaded from;
 * drop leaves that pair alone.
 */
#include "store/handedText.h"

#include "platform/dos.h"

namespace rw {
namespace {

platform::FileStatus stampOf(const std::string& dosName) {
  return platform::fileStatus(platform::dos().hostPath(dosName));
}

bool sameFile(const platform::FileStatus& a, const platform::FileStatus& b) {
  // Both must exist, so two missing files never count as the same.
  return a.exists && b.exists && a.regular && b.regular && a.device == b.device && a.inode == b.inode &&
         a.size == b.size && a.changeNs == b.changeNs && a.statusNs == b.statusNs;
}

}  // namespace

void HandedText::drop() {
  text_.release();
  build_ = IndexBuild{};
  dosName_.clear();
  stamp_ = platform::FileStatus{};
}

void HandedText::noteLoaded(const std::string& dosName) {
  loadedName_ = dosName;
  loadedStamp_ = stampOf(dosName);
}

bool HandedText::cacheIsFile(const std::string& dosName) const {
  return dosName == loadedName_ && sameFile(loadedStamp_, stampOf(dosName));
}

void HandedText::forgetLoaded() {
  loadedName_.clear();
  loadedStamp_ = platform::FileStatus{};
}

void HandedText::hand(const std::string& dosName, WrittenText& written, IndexRule rule, FileCache& current) {
  // Whatever was held is of the file before this write, and so is the cache.
  drop();
  forgetLoaded();
  if (written.handed && written.appended && current.loaded()) {
    text_.takeFrom(current);  // the text the tail goes after
  } else {
    current.release();
  }
  if (keepWrittenText(text_, written, rule, &build_) != 1) {
    drop();
    return;
  }
  stamp_ = stampOf(dosName);
  if (!stamp_.exists) {
    drop();
    return;
  }
  dosName_ = dosName;
}

bool HandedText::takeInto(FileCache& cache, const std::string& dosName) {
  if (!held()) return false;
  // drop clears stamp_, and the cache must be noted with the stamp from the write: a fresh one
  // would hide a change made since the comparison.
  const platform::FileStatus stampBefore = stamp_;
  const bool same = dosName == dosName_ && sameFile(stamp_, stampOf(dosName));
  if (same) cache.takeFrom(text_);
  const IndexBuild build = build_;
  drop();
  if (same) {
    loadedName_ = dosName;
    loadedStamp_ = stampBefore;
  }
  // Set again after drop, because build() is read once the text has moved.
  build_ = same ? build : IndexBuild{};
  return same;
}

}  // namespace rw
