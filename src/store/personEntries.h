// One person's entry blocks taken out of a biography or reference file for
// the editor, and written back as one block; KINDESK's new block appended.
#pragma once
#include <string>
#include <vector>

#include "store/dataText.h"

namespace rw {

// The two entry files of a person; the numbers are how QUILLPAD's command
// line names them.
enum class EntryKind { Reference = 1, Biography = 2 };
// The data file set's file for kind (settings' referenceFile or biographyFile).
const std::string& entryFileOf(EntryKind kind);

// The longest text line an entry block keeps for the editor.
inline constexpr std::size_t kEntryLineChars = 70;

// Splits an over-long line into pieces that each fit a text line: at the
// last space within the first 71 characters (the piece ends before it, the
// next one starts with it), or after 70 characters where there is none.
// Nothing is lost; a line that fits comes back as it is.
std::vector<std::string> splitEntryLine(const std::string& line);

// Copies every other person's block of entryFile into othersName (as
// "\n|number\n", the text as it stood, "|\n") and the person's text lines,
// split to fit, into textName, one per line. A missing entry file gives two
// empty files. Besides done: the space check's outcome; notCreated when a
// work file could not be made or written; noFile when the entry file is
// there but cannot be read, so that a save would lose it (nothing is made);
// endMark for a Ctrl+Z inside the file, after which a text-mode reader sees
// nothing and a rewrite would hide the new block behind it (or lockLost).
Outcome extractPersonEntries(const std::string& entryFile, const std::string& number,
                             const std::string& othersName, const std::string& textName);
// Writes othersName (if it exists) and then, when lines is not empty, the
// person's block "\n|number\n", the lines, "|\n" into workName, and puts it
// in place of entryFile. Unless ok, entryFile and othersName are as they
// were: createTempFile's outcome, notWritten, or replaceFile's.
Outcome rewritePersonEntries(const std::string& entryFile, const std::string& othersName,
                             const std::string& workName, const std::string& number,
                             const std::vector<std::string>& lines);
// KINDESK's entry files are appended to directly. canAppendEntries opens
// (and so creates) the file for appending and closes it again (noFile when
// that fails); it refuses as mayRewrite does a file with a Ctrl+Z inside,
// behind which a new block would be lost to every reader.
Outcome canAppendEntries(const std::string& entryFile);
// The block whole or not at all: a write that fails is cut back to the old
// length (notWritten); noFile when it cannot be opened; refused as mayRewrite.
Outcome appendEntryBlock(const std::string& entryFile, const std::string& number,
                         const std::vector<std::string>& lines);

}  // namespace rw
