// Pieces of the DOS services shared inside the platform layer only.
#pragma once
#include <string>

namespace rw::platform::detail {

// The installed TestDos's write budget, or null when no budget applies.
long long* activeWriteBudget();

// The installed TestDos's kill: true once it came (nothing may reach the
// disk after it); countWriteStep counts a write and throws KilledByTest
// when it is the one planned.
bool killedByTest();
void countWriteStep();

// Directory of the running executable ("" when unknown).
std::string executableDirectory();

}  // namespace rw::platform::detail
