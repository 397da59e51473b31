// A program running in a private tmux server, for end-to-end tests: keys
// go in with send-keys, the screen comes back with capture-pane. Every tmux
// call is an argument vector, never a shell line.
#pragma once
#include <string>
#include <vector>

namespace rw::test {

class TmuxSession {
 public:
  // Starts argv (argv[0] a path or a name on PATH) in workDir on an 80 x 25
  // pane with TERM=term (xterm-256color unless given) and a UTF-8 locale.
  // Throws when tmux is missing or the session cannot start.
  TmuxSession(const std::vector<std::string>& argv, const std::string& workDir, int cols = 80, int rows = 25,
              const std::string& term = "xterm-256color");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Key names as tmux knows them ("F3", "IC", "DC", "C-Left", "Escape",
  // "Enter", "M-x", "BTab"), one per element.
  void sendKeys(const std::vector<std::string>& keys);
  // Literal text (UTF-8), sent as typed.
  void sendText(const std::string& text);

  std::string capture();         // the pane as plain text, one line per row
  std::string captureEscapes();  // with colour and attribute escapes
  // captureEscapes once the pane has stopped changing (two captures 50 ms
  // apart agree), or the last one after five seconds.
  std::string settledEscapes();
  // The lines scrolled off the top as well (a dead pane's notice scrolls
  // what a program printed last), wrapped lines joined.
  std::string captureWithHistory();
  // The pane with its history once it holds text (a program's last words
  // can reach the pane after its exit status is seen), or as it is after
  // timeoutMs.
  std::string historyHolding(const std::string& text, int timeoutMs = 5000);
  // Polls the pane until text shows; false when timeoutMs pass first.
  bool waitFor(const std::string& text, int timeoutMs = 5000);
  // Waits for the program to end; its exit status, or -1 on time-out.
  int waitForExit(int timeoutMs = 5000);
  bool exited();
  void resize(int cols, int rows);
  // From now on every byte the program writes to the terminal is appended to
  // logFile as well (tmux's pipe-pane), for sequences the screen does not
  // keep, such as the cursor's style. logFile must not hold a quote.
  void logOutput(const std::string& logFile);

  // The pane's cursor (1-based column and row) and whether it is shown.
  struct Cursor {
    int col = 0, row = 0;
    bool visible = false;
  };
  Cursor cursor();
  // The process id of the program started in the pane.
  int panePid();
  // Whether the bell rang in the window (tmux's alert flag).
  bool bellRang();

  // The build's bin directory (ROOTWEAVE_BIN), for finding the programs.
  static std::string binDirectory();

  // argv run under the exitStatusRecorder test program, which writes its
  // exit status into statusFile (tmux does not always report the status of
  // a pane that has ended); recordedStatus reads it back, or -1 when none
  // comes within timeoutMs.
  static std::vector<std::string> recordingStatus(const std::string& statusFile,
                                                  std::vector<std::string> argv);
  static int recordedStatus(const std::string& statusFile, int timeoutMs = 10000);

  // The start of a tmux command line that reaches this session's server,
  // and the session's target: for a client of one's own (a control-mode
  // client, say) that must talk to the same server.
  std::vector<std::string> serverCommand() const { return {"tmux", "-L", socket_, "-f", "/dev/null"}; }
  const std::string& target() const { return target_; }

 private:
  std::string tmux(std::vector<std::string> args, int* status = nullptr);
  std::string socket_;
  std::string target_;
};

}  // namespace rw::test
