// Console wiring shared between the console and the terminal session.
#pragma once
#include "platform/keyboard.h"

namespace rw::platform::detail {

// The keyboard that keyboard() falls back to when no other is installed;
// null puts back the standard-input keyboard.
void setOwnKeyboard(Keyboard* k);

}  // namespace rw::platform::detail
