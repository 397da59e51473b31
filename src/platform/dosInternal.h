// Pieces of the DOS services shared inside the platform layer only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rw::platform::detail {

// Names compared as DOS compares them: ASCII letters whatever their case.
bool sameName(std::string_view a, std::string_view b);
bool isSeparator(char c);
// Whether a host path names something (a link counts, not followed), and
// whether it is a regular file (followed).
bool pathExists(const std::string& p);
bool isRegularFile(const std::string& p);
std::string joinPath(const std::string& dir, std::string_view name);
// The entry of dir whose name equals name ignoring case; an exact match
// wins, else the first by name.
std::optional<std::string> findEntry(const std::string& dir, std::string_view name);

// Directory of the running executable ("" when unknown).
std::string executableDirectory();

}  // namespace rw::platform::detail
