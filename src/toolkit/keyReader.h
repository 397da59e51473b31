// Reading keys as key codes.
#pragma once
#include "toolkit/keyCodes.h"

namespace rw {

// Waits for a key.
KeyCode readKey();
// The next key, or 0 at once when none is waiting.
KeyCode pollKey();

}  // namespace rw
