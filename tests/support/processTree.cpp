/*
 * Looks processes up in /proc by reading their stat entries, and finds a descendant by climbing
 * from each candidate through its parents. Processes may end between two reads, so a failed read
 * counts as gone.
 */
#include "support/processTree.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rw::test {
namespace {

// The fields of /proc/PID/stat after the name, which may hold spaces.
bool statFields(int pid, std::string& name, std::istringstream& rest) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The name may itself hold parentheses, so it runs from the first ( to the last ).
  const auto open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  name = stat.substr(open + 1, close - open - 1);
  rest.str(stat.substr(close + 1));
  return true;
}

}  // namespace

bool processInfo(int pid, int& parent, std::string& name) {
  std::istringstream rest;
  if (!statFields(pid, name, rest)) return false;
  std::string state;
  rest >> state >> parent;
  return true;
}

char processState(int pid) {
  std::istringstream rest;
  std::string name, state;
  if (!statFields(pid, name, rest) || !(rest >> state) || state.empty()) return 0;
  return state[0];
}

int descendantNamed(int ancestor, const std::string& name) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string id = e.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    int pid = std::stoi(id), parent = 0;
    std::string comm;
    if (!processInfo(pid, parent, comm) || comm != name) continue;
    // Climbs until the ancestor or process 1 is met; the guard bounds the climb at 64 steps.
    for (int p = parent, guard = 0; p > 1 && guard < 64; ++guard) {
      if (p == ancestor) return pid;
      std::string n;
      // p goes in by value and comes back as its own parent, one step up.
      if (!processInfo(p, p, n)) break;
    }
  }
  return 0;
}

}  // namespace rw::test
