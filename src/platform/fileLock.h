// An advisory lock (flock) on a lock file, held for as long as the FileLock
// lives. Our programs take one on a data file set's lock file before they
// write any of its files; programs that ignore it are not kept out.
//
// The lock file holds the holder's process id (as text, CR LF), so that a
// second program can say who has the set. A lock left by a process that died
// goes with it: flock locks end with their last descriptor.
//
// Child programs (QUILLPAD started by KINDESK, KINDESK started by the menu)
// share the parent's lock instead of being refused by it. Dos::spawn hands
// every held lock to the child: a duplicate of the lock's descriptor, which
// shares the parent's open file and so its lock, and the environment
// variable ROOTWEAVE_LOCK_FDS naming those descriptors. acquire() in the
// child takes a handed-over descriptor only when it refers to the very lock
// file asked for (same device and inode) and flock on it succeeds, so a
// stale or forged variable gives nothing; otherwise it locks as usual. A
// child never unlocks a handed-over lock (that would free the parent's), nor
// closes its descriptor: a later acquire of the same lock takes it again.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rw::platform {

class FileLock {
 public:
  enum class Status {
    Held,         // ours (or handed over by the parent program)
    InUse,        // another process holds it
    Unavailable,  // the lock file cannot be created or opened
  };
  struct Attempt {
    Status status = Status::Unavailable;
    std::unique_ptr<FileLock> lock;  // set when Held
    long holder = 0;                 // the holder's process id when InUse, 0 when unknown
  };

  // Locks the lock file dosName (created when missing) without waiting.
  static Attempt acquire(std::string_view dosName);

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // True when the parent program handed this lock over.
  bool inherited() const { return inherited_; }

 private:
  FileLock(int fd, bool inherited);
  int fd_;
  bool inherited_;
};

// The process id of this program.
long currentProcessId();

namespace detail {
// For Dos::spawn: the descriptors of the locks held now.
std::vector<int> heldLockDescriptors();
inline constexpr const char* kLockVariable = "ROOTWEAVE_LOCK_FDS";
}  // namespace detail

}  // namespace rw::platform
