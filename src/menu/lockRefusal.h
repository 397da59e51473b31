// Telling the user that a data file set's lock was refused.
#pragma once
#include <string>
#include <string_view>

namespace rw::menu {

// An alert with title on its first line and the lock's refusal, a
// sentence, wrapped over the other three; it waits for a key.
void tellLockRefused(std::string_view title, const std::string& refusal);

}  // namespace rw::menu
