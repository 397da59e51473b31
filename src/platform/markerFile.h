// A small private file held under an exclusive advisory lock (flock) for as
// long as a program runs: it says "this process is at work here", and what
// it writes into it survives the process. The lock dies with the process, so
// a later run can tell a dead owner's file from a live one's, with no guess
// about reused process numbers. Unlike FileLock (a data file set's lock,
// which writes only the holder's id), the content is the holder's to keep:
// a new holder reads what a dead one left before it writes.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/systemError.h"

namespace rw::platform {

class MarkerFile {
 public:
  enum class Outcome { Locked, Busy, Failed };
  // Opens hostPath (created when missing; a symbolic link there is refused)
  // and locks it without waiting. Busy: a live process holds the lock.
  // Failed: failure (when given) says why.
  static Outcome acquire(const std::string& hostPath, std::unique_ptr<MarkerFile>& out,
                         SystemError* failure = nullptr);

  // The first few KiB of the file at hostPath, locked or not (who holds it).
  static std::string peek(const std::string& hostPath);

  ~MarkerFile();  // unlocks; the file stays
  MarkerFile(const MarkerFile&) = delete;
  MarkerFile& operator=(const MarkerFile&) = delete;

  bool created() const { return created_; }  // this process made the file
  std::string content();
  bool rewrite(std::string_view text);  // the whole content
  bool append(std::string_view text);
  // Why the last rewrite or append that failed failed.
  const SystemError& lastError() const { return lastError_; }
  // Deletes the file while the lock is still held, then unlocks.
  void removeAndUnlock();

 private:
  MarkerFile(int fd, std::string path, bool created) : fd_(fd), path_(std::move(path)), created_(created) {}
  int fd_;
  std::string path_;
  bool created_;
  SystemError lastError_;
};

}  // namespace rw::platform
