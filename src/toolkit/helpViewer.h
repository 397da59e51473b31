// The help viewer: a scrolling window over a help file.
#pragma once
#include <string_view>

namespace rw {

// Looks the name up in the current folder first, then in the installed share folder.
void showHelp(std::string_view fileName);

}  // namespace rw
