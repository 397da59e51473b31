// What every program does first, before it reads a file or takes the
// terminal: the options all of them share (--help, --version, -C DIR), a
// check of the rest of its command line, and whether there is a terminal
// to run in. A new program describes itself in a ProgramInfo and calls
// startProgram at the top of main.
#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace rw::platform {

// When a program needs a terminal on standard input and output.
enum class TerminalNeed { always, withoutArguments, never };

struct ProgramInfo {
  std::string_view name;      // as the user types it: "kindesk"
  std::string_view synopsis;  // what follows "NAME [-C DIR]" in the usage line
  std::string_view help;      // the rest of --help's text, each line ending in '\n'
  TerminalNeed terminal = TerminalNeed::always;
  // Whether the arguments after the shared options are right; null leaves
  // them to the program, which then says itself what is wrong.
  bool (*argumentsFit)(std::span<char* const> arguments) = nullptr;
};

// Takes the shared options off the front of the command line (argc and argv
// are shortened so that argv[1] onwards are the program's own arguments) and
// moves into the -C folder. Returns an exit status when the program must end
// at once: 0 after --help or --version (text on standard output), 2 after a
// wrong argument, a folder it cannot enter or a missing terminal (one line on
// standard error). Nothing is read or written before that.
std::optional<int> startProgram(int& argc, char** argv, const ProgramInfo& info);

// The one line on standard error that refuses a wrong command line, found
// by the program itself after startProgram: "NAME: PROBLEM; usage: NAME
// [-C DIR] SYNOPSIS (or --help)". Returns 2, the status for it.
int refuseArguments(const ProgramInfo& info, std::string_view problem);

// The package's version, as --version and GEDCOM headers give it.
std::string_view packageVersion();

}  // namespace rw::platform
