// The entry panel behind F9 (biography) and F10 (reference): ten lines
// typed for the current person and appended to the entry file as one block,
// or the person's entries (F4) or the bibliography (F5) handed to QUILLPAD.
#pragma once
#include <string>
#include <vector>

#include "entry/desk.h"
#include "store/personEntries.h"

namespace rw {

// field: the person form's entry under the cursor, which gives a
// reference its heading line. Does nothing without a current person or
// when the entry file cannot be opened for appending. The screen under the
// panel is put back; the caller repaints its key bar.
void enterEntry(Desk& desk, int field, EntryKind kind);

// Runs QUILLPAD with these arguments (after the program name) and waits;
// returns its exit status, the number of changes it made. QUILLPAD is
// looked for as "quillpad" (or "quillpad.exe") in the current folder, then
// beside this program; when it cannot be started the user is told and 0
// comes back. The desk's caches go first and the number last handed out
// is forgotten: the editor's names window may add, change or delete
// people in both files.
int runEditorProgram(Desk& desk, const std::vector<std::string>& args);

}  // namespace rw
