// A one-line field for a value longer than the cells it is shown in, such as
// a path: the text scrolls within the field so that the cursor stays in
// view. It follows the field editor where it can: the bar is refused, the
// first character typed in replace mode replaces an offered value, and the
// keys that end the field editor end this one, with 0 for Enter.
#pragma once
#include <string>

#include "toolkit/keyCodes.h"

namespace rw {

// Edits value (at most maxChars characters) in width cells from the
// cursor. Left, Right, Home and End move within the text, Backspace and
// Del remove a character; a character past maxChars rings the bell.
KeyCode editScrollingField(std::string& value, int maxChars, int width);

}  // namespace rw
