/*
 * Runs a child program to its end and returns its exit status with both output streams as strings.
 * The streams go to two fixed file names in the working folder, read and deleted after the wait,
 * so runs at the same time need separate folders. The PATH search and the word splitter stand
 * alone.
 */
#include "support/childRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace rw::test {
namespace {

std::string slurpAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path.c_str());
  return s;
}

}  // namespace

ChildRun runInFolder(const std::vector<std::string>& args, const std::string& folder,
                     const std::vector<std::string>& env) {
  ChildRun r;
  if (args.empty()) return r;
  // Captured into files rather than pipes: a chatty child cannot block on
  // one stream while we wait on the other.
  const std::string outPath = folder + "/.child.out", errPath = folder + "/.child.err";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opens, because file actions run in order: a relative folder "tmp" gives
  // "tmp/.child.out", which has to be resolved before the child moves into tmp.
  posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());

  std::vector<std::string> argCopy(args);
  std::vector<char*> argv;
  for (auto& a : argCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envCopy;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    const std::string name(*e, eq ? static_cast<std::size_t>(eq - *e) : std::strlen(*e));
    bool replaced = false;
    // Comparing with the "=" included keeps PATHS=x from replacing PATH.
    for (const auto& v : env) replaced = replaced || v.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) envCopy.emplace_back(*e);
  }
  envCopy.insert(envCopy.end(), env.begin(), env.end());
  // Pointers are taken only once envCopy has stopped growing, since growth can move the strings
  // and leave earlier pointers dangling.
  std::vector<char*> envp;
  for (auto& v : envCopy) envp.push_back(v.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc == 0) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and keeps -1, like one that never started.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // Done even when the spawn failed; a file that was not created reads as an empty string.
  r.out = slurpAndRemove(outPath);
  r.err = slurpAndRemove(errPath);
  return r;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH means the current folder, so "/bin::/usr/bin" also tries "./program".
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace rw::test
