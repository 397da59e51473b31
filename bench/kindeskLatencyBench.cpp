// KINDESK's keystrokes end to end, as the user meets them in a terminal:
// KINDESK runs in tmux on a generated 9999-person data file set, and each
// figure is the time from a key sent to the last screen output it causes
// (the screen then stays quiet). The reference is the same round trip
// through tmux to `cat`, which echoes a line. Keys and output pass through
// one tmux control-mode client, so no process is started per key and the
// output is seen the moment tmux reads it from the pane.
// Usage: kindeskLatencyBench [REPETITIONS]  (default 20; needs tmux)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "support/tmuxSession.h"
#include "tools/dataSetGenerator.h"

extern char** environ;

namespace {

using rw::bench::Clock;
using rw::bench::msBetween;

constexpr int kQuietMs = 60;          // no output for this long: the screen is quiet
constexpr int kFirstOutputMs = 3000;  // a key that shows nothing in this time is reported

// A tmux control-mode client attached to a session: commands go in on its
// standard input, pane output comes back as %output lines.
class ControlClient {
 public:
  explicit ControlClient(const rw::test::TmuxSession& session) : target_(session.target()) {
    std::vector<std::string> args = session.serverCommand();
    args.insert(args.end(), {"-C", "attach-session", "-t", target_});
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    toTmux_ = in[1];
    fromTmux_ = out[0];
    if (rc != 0) throw std::runtime_error("tmux could not be started in control mode");
    ::fcntl(fromTmux_, F_SETFL, ::fcntl(fromTmux_, F_GETFL) | O_NONBLOCK);
    quiet();
  }
  ~ControlClient() {
    ::close(toTmux_);  // end of input detaches the client
    ::close(fromTmux_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // Sends keys (send-keys arguments, e.g. "F2" or "-l 9990") and returns
  // the milliseconds until the last output before the screen went quiet;
  // a negative value when nothing showed.
  double press(const std::string& keys) {
    const std::string command = "send-keys -t " + target_ + " " + keys + "\n";
    const Clock::time_point sent = Clock::now();
    if (::write(toTmux_, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
      throw std::runtime_error("tmux control client went away");
    const Clock::time_point last = waitForQuiet(sent);
    return last == sent ? -1 : msBetween(sent, last);
  }
  // Waits until the pane has been quiet for a while.
  void quiet() { waitForQuiet(Clock::now()); }

 private:
  // Reads what tmux sends until kQuietMs pass without pane output (or,
  // before the first output, kFirstOutputMs). Returns when the last pane
  // output came, or from when nothing came.
  Clock::time_point waitForQuiet(Clock::time_point from) {
    Clock::time_point last = from;
    bool any = false;
    for (;;) {
      const int waitMs = any ? kQuietMs : kFirstOutputMs;
      const double left = waitMs - msBetween(last, Clock::now());
      if (left <= 0) return last;
      pollfd p{fromTmux_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(left) + 1);
      if (ready <= 0) continue;
      char buf[65536];
      const ssize_t n = ::read(fromTmux_, buf, sizeof buf);
      if (n == 0) throw std::runtime_error("tmux control client ended");
      if (n < 0) continue;
      const Clock::time_point now = Clock::now();
      pending_.append(buf, static_cast<std::size_t>(n));
      std::size_t start = 0;
      for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1) {
        if (pending_.compare(start, 8, "%output ") == 0) {
          last = now;
          any = true;
        }
      }
      pending_.erase(0, start);
    }
  }

  std::string target_;
  pid_t pid_ = 0;
  int toTmux_ = -1, fromTmux_ = -1;
  std::string pending_;
};

struct Row {
  std::string step;
  std::vector<double> ms;
  double goalAbove;  // goal in ms above the round trip, 0 = none
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  // The argument the bench command passes to every benchmark may be something else: then the default.
  const int given = argc > 1 ? std::atoi(argv[1]) : 0;
  const int repetitions = given > 0 ? given : 20;
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "kindeskLatencyBench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  rw::tools::DataSetOptions options;
  options.dir = dir;
  options.base = "BIG";
  options.writeConfig = true;
  rw::tools::DataSetSummary summary;
  std::string error;
  if (!rw::tools::writeDataSet(options, summary, error)) {
    std::fprintf(stderr, "kindeskLatencyBench: %s\n", error.c_str());
    return 1;
  }

  int status = 0;
  try {
    const std::string bin = rw::test::TmuxSession::binDirectory();
    rw::test::TmuxSession echo({"cat"}, dir);
    rw::test::TmuxSession desk({bin + "/kindesk"}, dir);
    if (!desk.waitFor("REF", 10000)) throw std::runtime_error("kindesk did not start:\n" + desk.capture());
    ControlClient catKeys(echo);
    ControlClient deskKeys(desk);

    Row roundTrip{"cat round trip (a line echoed)", {}, 0};
    Row load{"load person 9990 by number (Enter)", {}, 1.0};
    Row loadAfterSave{"load 9990 right after a save (caches kept)", {}, 1.0};
    Row names{"F2 at 9990 (names window opens)", {}, 0};
    Row pageDown{"PgDn in the names window (at 5000)", {}, 0};
    Row save{"save a person on file (PgDn on the form)", {}, 10.0};
    std::vector<std::string> faults;
    const auto expect = [&](const char* what, const std::string& text) {
      if (desk.capture().find(text) == std::string::npos && faults.size() < 5)
        faults.push_back(std::string(what) + ": the screen lacks \"" + text + "\"");
    };

    for (int r = 0; r < repetitions; ++r) {
      roundTrip.ms.push_back(catKeys.press("x Enter"));

      deskKeys.press("-l 9990");
      load.ms.push_back(deskKeys.press("Enter"));
      expect("load", "NAME LOWRY DAVID");
      names.ms.push_back(deskKeys.press("F2"));
      expect("F2", " 9990 LOWRY DAVID");
      deskKeys.press("Escape");
      deskKeys.press("NPage");  // nothing changed: the form empties

      deskKeys.press("-l 5000");
      deskKeys.press("Enter");
      deskKeys.press("F2");
      pageDown.ms.push_back(deskKeys.press("NPage"));
      expect("PgDn", " 5010 ");
      deskKeys.press("Escape");
      deskKeys.press("NPage");

      deskKeys.press("-l 9990");
      deskKeys.press("Enter");
      deskKeys.press("Down");  // place of birth
      deskKeys.press(r % 2 ? "-l 'KESTON VALE'" : "-l 'KESTON HILL'");
      deskKeys.press("Enter");
      save.ms.push_back(deskKeys.press("NPage"));
      expect("save", "NAME ______________________________   NUMBER _____");
      deskKeys.press("-l 9990");
      loadAfterSave.ms.push_back(deskKeys.press("Enter"));
      expect("load after a save", r % 2 ? "KESTON VALE" : "KESTON HILL");
      deskKeys.press("NPage");
    }

    const double trip = rw::bench::median(roundTrip.ms);
    std::printf("data set: %s, %d people, %d records; %d repetitions, medians\n", dir.c_str(), summary.people,
                summary.records, repetitions);
    std::printf("%-48s %9s %12s  %s\n", "key", "ms", "above trip", "goal");
    for (const Row* row : {&roundTrip, &load, &loadAfterSave, &names, &pageDown, &save}) {
      const double m = rw::bench::median(row->ms);
      bool shown = true;
      for (double v : row->ms) shown = shown && v >= 0;
      std::string goal = "-";
      if (row->goalAbove > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "< %g ms above the trip", row->goalAbove);
        goal = text;
      }
      if (!shown) goal += "  (a key showed nothing)";
      std::printf("%-48s %9.3f %12.3f  %s\n", row->step.c_str(), m, row == &roundTrip ? 0.0 : m - trip,
                  goal.c_str());
    }
    for (const auto& f : faults) {
      std::fprintf(stderr, "kindeskLatencyBench: %s\n", f.c_str());
      status = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kindeskLatencyBench: %s\n", e.what());
    status = 1;
  }
  fs::remove_all(dir);
  return status;
}
