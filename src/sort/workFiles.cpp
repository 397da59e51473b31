#include "sort/workFiles.h"

#include <map>
#include <sstream>

#include "platform/dos.h"
#include "platform/fileLock.h"
#include "platform/fileSystem.h"

namespace rw::sort {
namespace {

constexpr std::string_view kHeader = "KEYRANK ";

std::string absolute(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return hostPath;
  std::string folder = platform::resolvedPath(".");
  return folder.empty() ? hostPath : folder + "/" + hostPath;
}

}  // namespace

std::string identity(const platform::FileStatus& status) {
  return std::to_string(status.device) + " " + std::to_string(status.inode) + " " +
         std::to_string(status.birthNs);
}

WorkFiles::Start WorkFiles::begin() {
  const std::string path = platform::dos().hostPath(kMarkerName);
  platform::SystemError failure;
  switch (platform::MarkerFile::acquire(path, marker_, &failure)) {
    case platform::MarkerFile::Outcome::Locked:
      break;
    case platform::MarkerFile::Outcome::Busy: {
      // Who holds it, as far as its first line tells.
      std::string holder;
      std::string first = platform::MarkerFile::peek(path);
      if (first.starts_with(kHeader)) {
        std::string pid = first.substr(kHeader.size(), first.find_first_of("\r\n") - kHeader.size());
        holder = " (process " + pid + ")";
      }
      report_("KEYRANK: another sort" + holder +
              " is at work in this folder; try again when it has finished\n");
      return Start::Busy;
    }
    case platform::MarkerFile::Outcome::Failed:
      report_(std::string("KEYRANK: cannot make ") + kMarkerName + ": " + failure.reason() + "\n");
      return Start::Failed;
  }
  if (!marker_->created()) {
    std::string old = marker_->content();
    if (!old.empty() && !std::string_view(old).starts_with(kHeader)) {
      marker_.reset();  // someone else's file: left exactly as it was
      report_(std::string("KEYRANK: ") + kMarkerName +
              " in this folder is not a file of this sort; it is left alone and nothing is sorted\n");
      return Start::NotOurs;
    }
    removeLeftovers(old);
  }
  if (!marker_->rewrite(std::string(kHeader) + std::to_string(platform::currentProcessId()) + "\n")) {
    report_(std::string("KEYRANK: cannot write ") + kMarkerName + ": " + marker_->lastError().reason() +
            "\n");
    marker_->removeAndUnlock();
    marker_.reset();
    return Start::Failed;
  }
  return Start::Ready;
}

// Lines of the marker: its header, then for each file "+ time path" just
// before it is made and "device inode birth path" once it is.
void WorkFiles::removeLeftovers(const std::string& content) {
  struct Entry {
    bool known = false;  // an identity line came
    unsigned long long device = 0, inode = 0, birth = 0, intent = 0;
  };
  std::map<std::string, Entry> entries;
  std::istringstream lines(content);
  std::string line, pid;
  while (std::getline(lines, line)) {
    if (line.starts_with(kHeader)) {
      pid = line.substr(kHeader.size());
      continue;
    }
    std::istringstream fields(line);
    std::string path;
    if (line.starts_with("+ ")) {
      unsigned long long intent = 0;
      fields.ignore(2);
      if (!(fields >> intent)) continue;
      std::getline(fields >> std::ws, path);
      entries[path].intent = intent;
      continue;
    }
    Entry e;
    if (!(fields >> e.device >> e.inode >> e.birth)) continue;
    std::getline(fields >> std::ws, path);
    e.known = true;
    e.intent = entries[path].intent;
    entries[path] = e;
  }
  int removed = 0;
  for (const auto& [path, e] : entries) {
    platform::FileStatus status = platform::fileStatus(path, false);
    if (!status.regular) continue;
    // Only the very file the dead run made: a file since put under that
    // name (or the renamed result) has another identity. A file the run was
    // killed in the middle of making is known by being born after the note.
    bool ours = e.known ? status.device == e.device && status.inode == e.inode && status.birthNs == e.birth
                        : e.intent != 0 && status.birthNs != 0 && status.birthNs >= e.intent;
    if (ours && platform::removePath(path)) ++removed;
  }
  if (removed > 0) {
    report_("KEYRANK: removed " + std::to_string(removed) + " file" + (removed == 1 ? "" : "s") +
            " left by an earlier sort" + (pid.empty() ? "" : " (process " + pid + ")") +
            " that did not finish\n");
  }
}

std::unique_ptr<platform::DosFile> WorkFiles::create(const std::string& dosName, bool& existed,
                                                     platform::SystemError* failure) {
  existed = false;
  if (marker_) {
    marker_->append("+ " + std::to_string(platform::fileClockNs()) + " " +
                    absolute(platform::dos().hostPath(dosName)) + "\n");
  }
  auto file = platform::DosFile::open(dosName, "wxb", failure);
  if (!file) {
    // Asked of the file system, not taken from why the open failed.
    existed = platform::fileStatus(platform::dos().hostPath(dosName), false).exists;
    return nullptr;
  }
  if (marker_) {
    platform::FileStatus status = platform::fileStatus(file->hostPath(), false);
    marker_->append(identity(status) + " " + absolute(file->hostPath()) + "\n");
  }
  return file;
}

void WorkFiles::finish() {
  if (marker_) marker_->removeAndUnlock();
  marker_.reset();
}

}  // namespace rw::sort
