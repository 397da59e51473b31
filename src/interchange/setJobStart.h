// What kinport's jobs on a set do first: take a new set's name as DOS
// takes it, see that an output file may be written, and take the set's
// lock, finishing a change a killed run left.
#pragma once
#include <string>

#include "store/dataSet.h"
#include "store/dataSetLock.h"
#include "store/settings.h"

namespace rw::interchange {

// A new set's base name: a plain DOS name of up to 8 letters, digits, '_'
// or '-', in the current folder; upper case as the configuration keeps it.
bool plainBaseName(const std::string& name, std::string& upperName);

// The kind of file a job writes, and how to know an earlier one of its own.
struct OutputKind {
  const char* what;     // "GEDCOM file"
  const char* notOurs;  // why another file is not one: "it does not begin with 0 HEAD"
  bool (*isEarlier)(const std::string& dosName);
};
// Why a job on the set files must not write name, or empty when it may: a
// new name or an earlier output of its kind is fine; a file of the package
// (of any set, by identity, or by its name when it is not there yet), a
// folder or any other file is refused before anything is written.
std::string outputRefusal(const DataSetNames& files, const std::string& name, const OutputKind& kind);

// A change that a killed run left half done on the set s, finished: the
// line that tells so, with its line end, or empty.
std::string finishLeftChange(const Settings& s);

// The set's lock and what a start does under it: a change a killed run
// left half done is finished, and the user is told in one line.
struct SetLockAtStart {
  DataSetLock lock;
  bool held = false;
  std::string refusal;
  std::string finished;  // the line, with its line end, or empty
};
SetLockAtStart lockSetAtStart(const std::string& base);

}  // namespace rw::interchange
