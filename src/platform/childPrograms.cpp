// Child programs: found where DOS would look or beside our executable,
// started with an argument vector (never through a shell) and waited for,
// with the terminal and the set's locks handed over while they run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/childWait.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dosInternal.h"
#include "platform/fileLock.h"

extern char** environ;

namespace rw::platform {

namespace detail {

std::string executableDirectory() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace detail

using detail::findEntry;
using detail::isRegularFile;
using detail::joinPath;
using detail::sameName;

namespace {

bool endsWithExe(std::string_view s) { return s.size() > 4 && sameName(s.substr(s.size() - 4), ".exe"); }

// DOS looks for a program in the current directory first; we also look
// beside our own executable, where the sibling programs are installed.
std::string resolveProgram(const Dos& d, std::string_view program) {
  std::string name(program);
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    std::string p = d.hostPath(name);
    if (!p.empty() && isRegularFile(p)) return p;
    if (endsWithExe(name)) {
      p = d.hostPath(name.substr(0, name.size() - 4));
      if (!p.empty() && isRegularFile(p)) return p;
    }
    return {};
  }
  std::vector<std::string> candidates;
  if (endsWithExe(name)) candidates.push_back(name.substr(0, name.size() - 4));
  candidates.push_back(name);
  for (const auto& c : candidates) {
    std::string p = d.hostPath(c);
    if (!p.empty() && isRegularFile(p) && ::access(p.c_str(), X_OK) == 0)
      return p.find('/') == std::string::npos ? "./" + p : p;
  }
  std::string exeDir = detail::executableDirectory();
  if (!exeDir.empty()) {
    for (const auto& c : candidates) {
      if (auto found = findEntry(exeDir, c)) {
        std::string p = joinPath(exeDir, *found);
        if (isRegularFile(p) && ::access(p.c_str(), X_OK) == 0) return p;
      }
    }
  }
  return {};
}

}  // namespace

int Dos::spawn(std::string_view program, const std::vector<std::string>& args) {
  const ChildExit e = runChild(program, args);
  switch (e.end) {
    case ChildExit::End::Exited:
      return e.code;
    case ChildExit::End::Killed:
      return 128 + e.code;
    case ChildExit::End::NotStarted:
      break;
  }
  return -1;
}

ChildExit Dos::runChildTellingErrors(std::string_view program, const std::vector<std::string>& args,
                                     std::string& errors) {
  keepChildErrors_ = true;
  childErrors_.clear();
  const ChildExit e = runChild(program, args);
  keepChildErrors_ = false;
  errors = std::move(childErrors_);
  childErrors_.clear();
  return e;
}

ChildExit Dos::runInstalledChild(std::string_view program, const std::vector<std::string>& args) {
  std::string name(program);
  if (endsWithExe(name)) name.resize(name.size() - 4);
  const std::string exeDir = detail::executableDirectory();
  if (exeDir.empty() || name.empty() || name.find_first_of("/\\:") != std::string::npos) return {};
  const auto found = findEntry(exeDir, name);
  if (!found) return {};
  const std::string path = joinPath(exeDir, *found);
  if (!isRegularFile(path) || ::access(path.c_str(), X_OK) != 0) return {};
  return runChild(path, args);
}

std::string installedProgram(std::string_view name) {
  const std::string dir = detail::executableDirectory();
  if (dir.empty() || name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string p = joinPath(dir, name);
  return isRegularFile(p) && ::access(p.c_str(), X_OK) == 0 ? p : std::string();
}

ChildExit Dos::runChild(std::string_view program, const std::vector<std::string>& args) {
  std::string path = resolveProgram(*this, program);
  bool searchPath = path.empty();
  // A DOS program name is where DOS would look for it or beside us, never
  // whatever PATH happens to offer under that name.
  if (searchPath && endsWithExe(program)) return {};
  if (searchPath) path = std::string(program);
  std::vector<std::string> argStore;
  argStore.push_back(std::string(program));
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  const bool session = TerminalSession::active();
  if (session) TerminalSession::suspend();
  std::fflush(nullptr);

  // As system() does: while the child runs, Ctrl+C and Ctrl+\ are its business.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  // The data file set locks we hold go to the child (see fileLock.h):
  // inheritable duplicates, named in the child's environment.
  std::vector<int> handed;
  std::string lockList;
  for (int fd : detail::heldLockDescriptors()) {
    const int copy = ::fcntl(fd, F_DUPFD, 3);
    if (copy < 0) continue;
    handed.push_back(copy);
    lockList += (lockList.empty() ? "" : ",") + std::to_string(copy);
  }
  const std::string lockPrefix = std::string(detail::kLockVariable) + "=";
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind(lockPrefix, 0) != 0) envStore.emplace_back(*e);
  if (!lockList.empty()) envStore.push_back(lockPrefix + lockList);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Standard error into a file of no name, read back when the child is done:
  // a pipe could fill and stall a child that writes much.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int errorFile = keepChildErrors_ ? ::memfd_create("child-stderr", MFD_CLOEXEC) : -1;
  if (errorFile >= 0) posix_spawn_file_actions_adddup2(&actions, errorFile, 2);

  pid_t pid = 0;
  int rc = searchPath ? posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data())
                      : posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  for (int fd : handed) ::close(fd);
  ChildExit result;
  if (rc == 0) {
    const int status = waitForChild(pid);  // -1: not waited for, left as not started
    if (status != -1 && WIFEXITED(status))
      result = {ChildExit::End::Exited, WEXITSTATUS(status)};
    else if (status != -1 && WIFSIGNALED(status))
      result = {ChildExit::End::Killed, WTERMSIG(status)};
  } else {
    errno = rc;
  }
  if (errorFile >= 0) {
    char text[4096];
    const ssize_t n = ::pread(errorFile, text, sizeof text, 0);
    if (n > 0) childErrors_.assign(text, static_cast<std::size_t>(n));
    ::close(errorFile);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (session) TerminalSession::resume();
  return result;
}

}  // namespace rw::platform
