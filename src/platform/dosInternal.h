// Pieces of the DOS services shared inside the platform layer only.
#pragma once
#include <string>

namespace rw::platform::detail {

// The installed TestDos's write budget, or null when no budget applies.
long long* activeWriteBudget();

// Directory of the running executable ("" when unknown).
std::string executableDirectory();

}  // namespace rw::platform::detail
