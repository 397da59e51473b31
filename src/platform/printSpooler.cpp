/*
 * Decides whether output for a printer name goes to a host device or to a spooler queue, and runs
 * lp and lpstat to submit jobs and check queues. routePrinter only chooses; its queue name is in
 * the form that the submit and check functions take, where an empty one means the spooler's
 * default. These share one runner, which keeps the child's input and output in memory files, waits
 * for it to end and returns its exit status and text.
 */
#include "platform/printSpooler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos.h"

extern char** environ;

namespace rw::platform {
namespace {

// Letters, digits and - _ . : what spooler queue names are made of in
// practice, and nothing that lp could take for an option.
bool plausibleQueue(std::string_view q) {
  if (q.empty() || q.size() > 127 || q[0] == '-') return false;
  for (char c : q)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
  return true;
}

bool exists(const std::string& p) {
  struct stat st;
  // stat follows links, so a link to a missing device counts as absent.
  return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

// Returns the first executable match in PATH order, or an empty string.
std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty PATH entry, as in "/bin::/usr/bin", stands for the current directory.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

// An anonymous in-memory file, for the child's input and its messages.
int memoryFile(const char* name) { return ::memfd_create(name, MFD_CLOEXEC); }

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes, so the loop goes on with what is left; an interrupted
    // call is repeated.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string readAll(int fd) {
  std::string out;
  // The child wrote through a copy of this descriptor and so moved the shared offset; without the
  // rewind nothing would be read.
  if (::lseek(fd, 0, SEEK_SET) < 0) return out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // Tested after the append, so up to 8192 bytes can come back.
    if (out.size() > 4096) break;  // enough to tell the user what went wrong
  }
  return out;
}

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// "LPT1:QUEUE" goes to that spooler queue. "LPT1" and "LPT1:" go to the mapped host device if it
// exists, else to the spooler with an empty queue. A name that is no printer returns r as
// constructed.
PrinterRoute routePrinter(std::string_view outputDevice) {
  PrinterRoute r;
  std::string_view name = outputDevice, queue;
  bool hasColon = false;
  if (auto colon = name.find(':'); colon != std::string_view::npos) {
    queue = name.substr(colon + 1);
    name = name.substr(0, colon);
    hasColon = true;
  }
  std::string device = upperDosName(name);
  if (device != "PRN" && device != "LPT1" && device != "LPT2" && device != "LPT3") return r;
  r.device = device;
  if (hasColon && !queue.empty()) {
    if (!plausibleQueue(queue)) {
      r.kind = PrinterRoute::Kind::Invalid;
      r.error = "a print queue name is letters, digits, '-', '_' and '.'";
      return r;
    }
    r.kind = PrinterRoute::Kind::Spooler;
    r.queue = std::string(queue);
    return r;
  }
  auto path = dos().devicePath(device);
  // This only asks whether the device node is there, not whether it can be written.
  if (path && exists(*path)) {
    r.kind = PrinterRoute::Kind::Device;
    r.hostPath = *path;
    return r;
  }
  r.kind = PrinterRoute::Kind::Spooler;
  return r;
}

bool spoolerAvailable() { return !findOnPath("lp").empty(); }

namespace {

// How a spooler program ran: started, its exit status, what it said.
struct ProgramRun {
  bool started = false;
  // Stays -1 when the program did not start, and is -1 too when a signal ended it.
  int status = -1;
  std::string said;     // its output and messages, on one line
  std::string failure;  // why it could not be started
};

// Starts program (a host path) with args (an argument vector, never a
// shell), input on its standard input, and waits for it.
ProgramRun runSpoolerProgram(const std::string& program, std::vector<std::string> args,
                             std::string_view input) {
  ProgramRun run;
  // With memory files in place of pipes the whole job is stored before the child starts, and its
  // messages are read after it ends, so neither side can block on a full pipe.
  int in = memoryFile("rw-print-job");
  int messages = memoryFile("rw-print-messages");
  // The child inherits the file offset, so it must be back at 0 or the child would see end of file
  // at once.
  if (in < 0 || messages < 0 || !writeAll(in, input) || ::lseek(in, 0, SEEK_SET) < 0) {
    run.failure = std::string("cannot hold the print job: ") + std::strerror(errno);
    if (in >= 0) ::close(in);
    if (messages >= 0) ::close(messages);
    return run;
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn is
  // done.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The originals close on exec, but the copies made by dup2 do not carry that flag, so the child
  // keeps just these as 0, 1 and 2. Output and errors share one file and keep their order.
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, messages, 1);
  posix_spawn_file_actions_adddup2(&actions, messages, 2);
  pid_t pid = 0;
  // posix_spawn returns the error number rather than setting errno, so the message below is built
  // from rc.
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in);
  if (rc != 0) {
    run.failure = "cannot start " + args[0] + ": " + std::string(std::strerror(rc));
    ::close(messages);
    return run;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.started = true;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.said = oneLine(readAll(messages));
  ::close(messages);
  return run;
}

// A raw job for queue Q runs "lp -o raw -d Q", which asks the spooler to pass the bytes on
// unfiltered; without a queue, -d is left out and lp uses its default.
SpoolResult submitJob(const std::string& queue, std::string_view bytes, bool raw) {
  SpoolResult result;
  const std::string lp = findOnPath("lp");
  if (lp.empty()) {
    result.message = "no print spooler: the program lp was not found (Debian package cups-client)";
    return result;
  }
  std::vector<std::string> args{"lp"};
  if (raw) {
    args.push_back("-o");
    args.push_back("raw");
  }
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  const ProgramRun run = runSpoolerProgram(lp, args, bytes);
  if (!run.started) {
    result.message = run.failure;
    return result;
  }
  // What lp printed is passed on after success as well; the exit status is used as text only when
  // lp failed silently.
  result.ok = run.status == 0;
  if (result.ok || !run.said.empty())
    result.message = run.said;
  else
    result.message = "lp failed (exit status " + std::to_string(run.status) + ")";
  return result;
}

}  // namespace

SpoolResult submitRawPrintJob(const std::string& queue, std::string_view bytes) {
  return submitJob(queue, bytes, true);
}

SpoolResult submitPrintJob(const std::string& queue, std::string_view bytes) {
  return submitJob(queue, bytes, false);
}

// A missing lpstat counts as ok, so a true result does not prove that the queue exists.
SpoolResult checkSpoolerQueue(const std::string& queue) {
  SpoolResult result;
  const std::string lpstat = findOnPath("lpstat");
  if (lpstat.empty()) {
    // The spooler cannot be asked; lp will say at the end if it has no queue.
    result.ok = true;
    return result;
  }
  if (!queue.empty()) {
    const ProgramRun run = runSpoolerProgram(lpstat, {"lpstat", "-p", queue}, {});
    result.ok = run.started && run.status == 0;
    if (!result.ok)
      result.message =
          "the print spooler has no queue " + queue + (run.said.empty() ? "" : " (" + run.said + ")");
    return result;
  }
  // The exit status alone does not settle this, as lpstat can succeed while reporting that there
  // is no default, so its text is searched too.
  const ProgramRun run = runSpoolerProgram(lpstat, {"lpstat", "-d"}, {});
  // "system default destination: NAME" when there is one.
  result.ok = run.started && run.status == 0 && run.said.find("default destination:") != std::string::npos &&
              run.said.find("no system default") == std::string::npos;
  if (!result.ok)
    result.message = "the print spooler has no default queue" +
                     (run.said.empty() ? "" : " (" + run.said + ")") + "; name one as LPT1:QUEUE";
  return result;
}

}  // namespace rw::platform
