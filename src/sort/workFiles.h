// The files a sort makes in the current folder (the runs, SORT.TMP, a copy
// beside the input) and the marker that says they are its own.
//
// The marker, SORT.LCK, is held under a lock for the whole run and lists
// every file the run created (exclusively, so never one that was there),
// by path and identity (device, inode, birth time). A run killed on the way leaves
// the marker unlocked; the next run in the folder removes what it lists,
// where the same file still stands under the same name, and nothing else.
// One sort works in a folder at a time: a second one is refused while the
// first holds the marker.
// A file the run was killed in the middle of making is noted just before,
// with the time: it is removed when it was born after the note.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dosFile.h"
#include "platform/fileSystem.h"
#include "platform/markerFile.h"

namespace rw::sort {

inline constexpr const char* kMarkerName = "SORT.LCK";

// How the marker names a file: "device inode birth".
std::string identity(const platform::FileStatus& status);

class WorkFiles {
 public:
  using Report = std::function<void(std::string_view)>;
  explicit WorkFiles(Report report) : report_(std::move(report)) {}
  ~WorkFiles() { finish(); }
  WorkFiles(const WorkFiles&) = delete;
  WorkFiles& operator=(const WorkFiles&) = delete;

  enum class Start { Ready, Busy, NotOurs, Failed };
  // Takes the marker and removes what a dead run left (saying so). On
  // anything but Ready the reason has been reported and nothing was changed.
  Start begin();
  bool active() const { return marker_ != nullptr; }

  // Creates dosName for writing (binary), only when nothing of that name
  // exists, and notes it in the marker. Null on failure; existed then tells
  // whether something of that name was in the way, and failure (when
  // given) why the open failed.
  std::unique_ptr<platform::DosFile> create(const std::string& dosName, bool& existed,
                                            platform::SystemError* failure = nullptr);

  // Releases the marker and deletes it; the files stay as they are.
  void finish();

 private:
  void removeLeftovers(const std::string& content);
  Report report_;
  std::unique_ptr<platform::MarkerFile> marker_;
};

}  // namespace rw::sort
