// A quick look through a whole data file for a text, before the file is read
// field by field: most searches find a text in few of the files, and a file
// that cannot hold it need not be parsed at all.
#pragma once
#include <string>
#include <string_view>

namespace rw {

// False only when no field that readField could take from the file holds
// text, compared without regard to case for a to z. Text must not hold a
// control character, a bar or 255 (no typed value does). A file that holds
// bytes the field reader would drop (control characters other than the
// line ends, 255) or that cannot be read whole gives true: the caller's
// own reading then decides. An empty text is in every file.
bool fileMayHoldText(const std::string& dosName, std::string_view text);

}  // namespace rw
