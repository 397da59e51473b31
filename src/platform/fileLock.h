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
//
// A lock on a file can be walked around: delete or replace the file and the
// next program locks a new file under the old name. So the lock is taken
// again when the name no longer leads to the file locked, and a holder can
// ask keep() to put its file back. A folder's lock (acquireFolder) cannot be
// walked around that way at all: deleting files leaves the folder as it is.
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

  // Locks the lock file dosName (created when missing) without waiting, and
  // notes this process's id in it.
  static Attempt acquire(std::string_view dosName);
  // Locks the folder that holds the DOS name dosName (which need not exist)
  // without waiting. The holder is not known (0).
  static Attempt acquireFolder(std::string_view dosName);
  // Whether another open of the existing lock file dosName holds its lock;
  // holder gets the id noted in it. Creates and keeps nothing.
  static bool heldElsewhere(std::string_view dosName, long& holder);
  // The process id noted in the lock file dosName, 0 when none.
  static long notedHolder(std::string_view dosName);
  // keep() for every lock this program holds: false when another program
  // now holds the file at one of their names.
  static bool keepAll();

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // True when the parent program handed this lock over.
  bool inherited() const { return inherited_; }
  // The file at the lock's name is the one locked, or is made so again (a
  // new file, locked and noted). False only when another program holds the
  // file now at the name; a name where nothing can be made is left as it
  // is. Folder locks and handed-over locks are left as they are: the first
  // cannot be undone, the second is the parent's to keep.
  bool keep();

 private:
  FileLock(int fd, bool inherited, std::string path, bool folder);
  int fd_;
  bool inherited_;
  std::string path_;  // the host path locked
  bool folder_;
};

// The process id of this program.
long currentProcessId();

// Whether the DOS names a and b (which need not exist) lie in one folder.
bool inSameFolder(std::string_view a, std::string_view b);

namespace detail {
// For Dos::spawn: the descriptors of the locks held now.
std::vector<int> heldLockDescriptors();
inline constexpr const char* kLockVariable = "ROOTWEAVE_LOCK_FDS";
}  // namespace detail

}  // namespace rw::platform
