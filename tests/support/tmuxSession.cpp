/*
 * Drives a program inside a detached tmux session by running one short tmux client per operation.
 * The constructor picks a private socket and a target name, and later calls go through tmux(),
 * which puts the server options in front and hands the vector to runCapture to spawn, read and
 * reap. The class keeps only those two names; the pane's text, cursor and exit state are asked for
 * afresh each time. Since the program runs on its own time, the waiting methods poll with short
 * sleeps up to a limit.
 */
#include "support/tmuxSession.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace rw::test {
namespace {

// Together with the process id this makes each socket name unique, for instance rwtest-4321-0 and
// then rwtest-4321-1, so sessions alive at the same time do not share a server.
std::atomic<int> sessionCounter{0};

// Runs a program with argv, collecting its standard output.
std::string runCapture(const std::vector<std::string>& argv, int* status, bool* started) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The actions run in the child in this order: the write end must become standard output before
  // the pipe's own descriptors are closed. Standard error is left as inherited.
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addclose(&fa, fds[1]);
  // With an empty standard input the client cannot take input meant for the test runner.
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The spawn call wants writable char pointers, so they point into this copy, which must stay
  // alive and unchanged until the call returns. The null pointer marks the end of the list.
  std::vector<std::string> copy(argv);
  std::vector<char*> args;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  // The result is an error number, not -1 with errno. A non-zero value means there is no child, so
  // nothing is read or waited for.
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  std::string out;
  if (rc != 0) {
    ::close(fds[0]);
    if (started) *started = false;
    if (status) *status = -1;
    return out;
  }
  if (started) *started = true;
  char buf[4096];
  // End of file comes only when the last write end is closed, which is why the parent gave up its
  // own copy first. A read broken off by a signal is tried again.
  for (;;) {
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(fds[0]);
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // otherwise block on its write while the parent waits for it.
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and is reported as -1.
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

}  // namespace

// A non-empty ROOTWEAVE_BIN wins. Otherwise the folder of the running executable is taken from
// /proc, so /build/bin/tests gives /build/bin; when the link cannot be read the answer is the
// current directory.
std::string TmuxSession::binDirectory() {
  const char* bin = std::getenv("ROOTWEAVE_BIN");
  if (bin && *bin) return bin;
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  std::string p(self, static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/'));
}

std::vector<std::string> TmuxSession::recordingStatus(const std::string& statusFile,
                                                      std::vector<std::string> argv) {
  // The recorder goes in front, giving recorder, status file, program and its arguments; the
  // vector is a copy, so the caller's own stays as it was.
  argv.insert(argv.begin(), {binDirectory() + "/exitStatusRecorder", statusFile});
  return argv;
}

// The file is opened anew on each round. While it is missing or still empty the extraction fails
// and the polling goes on.
int TmuxSession::recordedStatus(const std::string& statusFile, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(statusFile);
    int status = -1;
    if (in >> status) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// Throws only when the client could not be started. A tmux command that fails shows in status
// alone, so callers that pass none carry on with whatever was printed.
std::string TmuxSession::tmux(std::vector<std::string> args, int* status) {
  const std::vector<std::string> server = serverCommand();
  args.insert(args.begin(), server.begin(), server.end());
  bool started = false;
  std::string out = runCapture(args, status, &started);
  if (!started)
    throw std::runtime_error("tmux is not installed; the end-to-end tests need it (apt-get install tmux)");
  return out;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::string& workDir, int cols, int rows,
                         const std::string& term) {
  socket_ = "rwtest-" + std::to_string(::getpid()) + "-" + std::to_string(sessionCounter++);
  // The same session name serves everywhere because each server has its own socket.
  target_ = "t";
  // One client call carries three tmux commands, parted by the ";" elements. remain-on-exit has to
  // be set before new-session, or a program that ends at once would take its pane and exit status
  // with it. The env prefix sets TERM and the locale for the program itself, after tmux has
  // prepared the pane's environment.
  std::vector<std::string> cmd = {"start-server",
                                  ";",
                                  "set-option",
                                  "-g",
                                  "remain-on-exit",
                                  "on",
                                  ";",
                                  "new-session",
                                  "-d",
                                  "-s",
                                  target_,
                                  "-x",
                                  std::to_string(cols),
                                  "-y",
                                  std::to_string(rows),
                                  "-c",
                                  workDir,
                                  "env",
                                  "TERM=" + term,
                                  "LANG=C.UTF-8",
                                  "LC_ALL=C.UTF-8"};
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  int status = 0;
  tmux(cmd, &status);
  if (status != 0) throw std::runtime_error("tmux could not start the session for " + argv.at(0));
}

TmuxSession::~TmuxSession() {
  try {
    // Ending the server ends the session with it. Exceptions are swallowed because one leaving a
    // destructor would terminate the test process.
    tmux({"kill-server"});
  } catch (...) {
  }
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

// With -l tmux does not look up key names, so "Enter" arrives as five letters and not as the key.
void TmuxSession::sendText(const std::string& text) { tmux({"send-keys", "-t", target_, "-l", text}); }

void TmuxSession::logOutput(const std::string& logFile) {
  // pipe-pane hands its command to the shell; the one word it gets is quoted.
  if (logFile.find('\'') != std::string::npos) throw std::invalid_argument("a quote in " + logFile);
  // With -o a second call on the same pane closes the open pipe instead of adding another, so call
  // this once per session.
  tmux({"pipe-pane", "-o", "-t", target_, "cat >> '" + logFile + "'"});
}

std::string TmuxSession::capture() { return tmux({"capture-pane", "-p", "-t", target_}); }

std::string TmuxSession::captureWithHistory() {
  return tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", target_});
}

// Only the sleeps are counted: 5000 ms means at most 250 more captures, and the time tmux takes
// comes on top. The result does not say whether the text was found, so the caller searches it
// again.
std::string TmuxSession::historyHolding(const std::string& text, int timeoutMs) {
  std::string pane = captureWithHistory();
  for (int waited = 0; pane.find(text) == std::string::npos && waited < timeoutMs; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pane = captureWithHistory();
  }
  return pane;
}

std::string TmuxSession::captureEscapes() { return tmux({"capture-pane", "-p", "-e", "-t", target_}); }

std::string TmuxSession::settledEscapes() {
  std::string last = captureEscapes();
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string now = captureEscapes();
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

// The pane is looked at before the clock, so a timeout of 0 still gives one look.
bool TmuxSession::waitFor(const std::string& text, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::exited() { return waitForExit(0) >= 0; }

namespace {

// The wait status of a zombie, from /proc (field 52 of stat), or -1.
// tmux 3.3 sometimes leaves a dead pane's child unreaped when a client
// command comes in at the moment it exits; the kernel still knows.
int zombieWaitStatus(int pid) {
  // Plain read(): the process may vanish while we look, and streams throw then.
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[2048];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return -1;
  std::string stat(buf, static_cast<std::size_t>(n));
  // The program name stands in parentheses and may itself hold spaces or a ")", so only the last
  // one ends it reliably.
  auto paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 1));
  std::vector<std::string> f{std::istream_iterator<std::string>(fields),
                             std::istream_iterator<std::string>()};
  // The split starts at field 3, the state, so field 52 is at index 52 - 3 = 49 and 50 entries are
  // needed. Only state Z, a zombie, has a final status.
  if (f.size() < 50 || f[0] != "Z") return -1;
  return std::atoi(f[49].c_str());
}

}  // namespace

// Each round asks tmux first and the kernel second, and checks the deadline last, so that exited()
// with a timeout of 0 gets one full look. Death by a signal is given as 128 plus its number, as
// shells do.
int TmuxSession::waitForExit(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::string out = tmux({"display-message", "-p", "-t", target_,
                            "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}|#{pane_pid}"});
    std::vector<std::string> f;
    std::istringstream parts(out);
    // Empty fields between bars are kept: "1||9|4321" gives an empty status and signal 9, hence
    // 137. Short output is padded to four entries so that the indexes below hold.
    for (std::string part; std::getline(parts, part, '|');) f.push_back(part);
    while (f.size() < 4) f.emplace_back();
    if (f[0] == "1" && !f[1].empty()) return std::atoi(f[1].c_str());
    if (f[0] == "1" && !f[2].empty()) return 128 + std::atoi(f[2].c_str());  // killed by a signal
    int ws = f[3].empty() ? -1 : zombieWaitStatus(std::atoi(f[3].c_str()));
    // This is a raw wait status, not an exit code: 256 means exit 1, while 9 means signal 9 and
    // gives 137.
    if (ws >= 0) return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int TmuxSession::panePid() {
  return std::atoi(tmux({"display-message", "-p", "-t", target_, "#{pane_pid}"}).c_str());
}

TmuxSession::Cursor TmuxSession::cursor() {
  std::string out = tmux({"display-message", "-p", "-t", target_, "#{cursor_x} #{cursor_y} #{cursor_flag}"});
  std::istringstream in(out);
  int x = -1, y = -1, flag = 0;
  in >> x >> y >> flag;
  // tmux counts cells from 0 and this class from 1. Empty output leaves -1 in both, which becomes
  // column and row 0, outside the valid range.
  return {x + 1, y + 1, flag != 0};
}

bool TmuxSession::bellRang() {
  // This tests for a leading 1, as the output ends in a newline.
  return tmux({"display-message", "-p", "-t", target_, "#{window_bell_flag}"}).rfind("1", 0) == 0;
}

void TmuxSession::resize(int cols, int rows) {
  // The program redraws in its own time after this, so a test should wait for the new screen
  // before checking it.
  tmux({"resize-window", "-t", target_, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

}  // namespace rw::test
