/*
 * Handles the start of a command line: reads the leading shared options, closes the gap they leave
 * in argv, then checks the remaining arguments, the terminal and the folder in that order. The
 * first check that fails prints one line and gives status 2. An empty result tells the caller to
 * go on, with argc and argv already shortened.
 */
#include "platform/programStart.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/systemError.h"

#ifndef ROOTWEAVE_VERSION
#define ROOTWEAVE_VERSION "0"
#endif

namespace rw::platform {
namespace {

std::string usageLine(const ProgramInfo& info) {
  std::string line = "usage: " + std::string(info.name) + " [-C DIR]";
  if (!info.synopsis.empty()) line += " " + std::string(info.synopsis);
  return line;
}

int showHelp(const ProgramInfo& info) {
  std::printf("%s\n", usageLine(info).c_str());
  std::fwrite(info.help.data(), 1, info.help.size(), stdout);
  std::fputs(
      "  -C DIR     work in the data folder DIR instead of the current one\n"
      "  --help     show this text\n"
      "  --version  show the version\n",
      stdout);
  return 0;
}

bool hasTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

}  // namespace

std::string_view packageVersion() { return ROOTWEAVE_VERSION; }

int refuseArguments(const ProgramInfo& info, std::string_view problem) {
  // The views are copied into strings because %s needs a terminating null, which a string_view
  // does not promise.
  std::fprintf(stderr, "%s: %s; %s (or --help)\n", std::string(info.name).c_str(), std::string(problem).c_str(),
               usageLine(info).c_str());
  return 2;
}

std::optional<int> startProgram(int& argc, char** argv, const ProgramInfo& info) {
  std::optional<std::string> folder;
  int k = 1;
  // Only leading options are ours: after the first other argument, or "--",
  // everything belongs to the program (a file may be called "-C").
  for (; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--") {
      ++k;
      break;
    }
    // A lone "-" or an empty argument is no option either, so it ends the scan and stays with the
    // program.
    if (arg.size() < 2 || arg[0] != '-') break;
    if (arg == "--help" || arg == "-h") return showHelp(info);
    if (arg == "--version") {
      std::printf("%s (ROOTWEAVE) %s\n", std::string(info.name).c_str(), ROOTWEAVE_VERSION);
      return 0;
    }
    if (arg == "-C") {
      // An empty folder name is refused here, as when a script passes an unset variable in quotes.
      if (k + 1 >= argc || !*argv[k + 1]) return refuseArguments(info, "-C needs a folder");
      folder = argv[++k];
    } else if (arg.starts_with("-C")) {
      folder = std::string(arg.substr(2));
    } else {
      return refuseArguments(info, "unknown option " + std::string(arg));
    }
  }
  // The program's own arguments move up behind its name.
  const int taken = k - 1;
  // For "prog -C data x", k stops at 3 and taken is 2: x moves to argv[1], the null to argv[2],
  // and argc falls from 4 to 2.
  for (int j = k; j <= argc; ++j) argv[j - taken] = argv[j];  // argv[argc] is the null end
  argc -= taken;
  // A program started with no argv[0] at all has no arguments either.
  const std::span<char* const> rest(argv + (argc > 0 ? 1 : 0), static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  if (info.argumentsFit && !info.argumentsFit(rest)) {
    return refuseArguments(info, rest.empty() ? "an argument is missing" : "wrong arguments");
  }

  const bool interactive = info.terminal == TerminalNeed::always ||
                           (info.terminal == TerminalNeed::withoutArguments && rest.empty());
  if (interactive && !hasTerminal()) {
    std::fprintf(stderr, "%s: needs a terminal (standard input and output are not one)\n",
                 std::string(info.name).c_str());
    return 2;
  }
  // Changing folder comes last, so a refused start leaves the working directory as it was. With
  // several -C options only the last one counts, taken from the starting folder.
  if (folder && ::chdir(folder->c_str()) != 0) {
    const std::string reason = SystemError::fromErrno().reason();
    std::fprintf(stderr, "%s: cannot work in %s: %s\n", std::string(info.name).c_str(), folder->c_str(),
                 reason.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace rw::platform
