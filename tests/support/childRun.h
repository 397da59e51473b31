// A program run from a test the way the package runs its children: an
// argument vector, no shell, standard input from /dev/null.
#pragma once
#include <string>
#include <vector>

namespace rw::test {

struct ChildRun {
  int status = -1;  // the exit status; -1 when it did not start or did not exit
  std::string out, err;
};

// Runs args[0], looked for on PATH, in folder, with env ("NAME=value")
// added to this process's environment.
ChildRun runInFolder(const std::vector<std::string>& args, const std::string& folder,
                     const std::vector<std::string>& env = {});

// Whether program is an executable file in a folder on PATH.
bool onPath(const std::string& program);

// The words of text split at spaces: argument vectors written as one line.
std::vector<std::string> words(const std::string& text);

}  // namespace rw::test
