// The batch driver: runs the menu program and starts what the user chose,
// until the menu says quit. Programs are found beside this executable; the
// data files are those of the current directory.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The menu program is not built yet: go straight to data entry.
constexpr bool kMenuReady = false;

std::filesystem::path programDir() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

int runProgram(const std::string& name, const std::vector<std::string>& args) {
  std::string path = (programDir() / name).string();
  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> copies(args);
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execv(path.c_str(), argv.data());
    std::perror(path.c_str());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!kMenuReady) return runProgram("kindesk", {}) < 0 ? 1 : 0;

  std::vector<std::string> menuArgs;
  if (argc > 1) menuArgs.push_back(argv[1]);  // START on the first run
  for (;;) {
    int choice = runProgram("kinmenu", menuArgs);
    menuArgs.clear();
    switch (choice) {
      case 0:
        return 0;
      case 101:
        runProgram("kindesk", {});
        break;
      case 102:
      case 103:
      case 104:
        std::fputs("That menu item belongs to a program outside ROOTWEAVE.\n", stderr);
        sleep(2);
        break;
      default:
        std::fprintf(stderr, "ROOTWEAVE: the menu program ended with status %d\n", choice);
        return 1;
    }
  }
}
