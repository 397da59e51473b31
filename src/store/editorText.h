// Plain text files as the editor keeps them: one line per text line, each
// written after a margin of 5 spaces in file mode.
#pragma once
#include <string>
#include <vector>

#include "store/personEntries.h"

namespace rw {

inline constexpr int kMarginSpaces = 5;

enum class TextMargin { None, FiveSpaces };

enum class TextLoad {
  Loaded,        // lines holds the text (empty for a missing file)
  TooManyLines,  // maxLines line ends or more
  LineTooLong,   // a line longer than 70 characters after the margin
  HoldsBar,      // a "|", which the editor cannot keep
  HoldsControl,  // a tab or other control character, or code 255, which the reader drops
  Unreadable,    // there, but it does not open: a save would replace it unseen
};

// Reads name into lines (at most maxLines of them): up to 5 leading spaces
// dropped with the margin, control characters and 255 dropped. A file the
// editor could not give back whole is refused, not cut.
TextLoad loadEditorText(const std::string& name, TextMargin margin, int maxLines,
                        std::vector<std::string>& lines);

// Writes the lines (margin first) into workName and puts it in place of
// name. Unless ok, name is as it was: createTempFile's outcome,
// notWritten, or replaceFile's.
Outcome saveEditorText(const std::string& name, const std::string& workName, TextMargin margin,
                       const std::vector<std::string>& lines);

}  // namespace rw
