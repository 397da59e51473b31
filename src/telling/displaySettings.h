// The configuration as the programs use it: loaded by the store, and the
// display put in the mode it names (the store does not draw, so it cannot).
#pragma once
#include "store/settings.h"

namespace rw {

// loadSettings, then the toolkit drawing in colour or monochrome as the
// configuration says.
SettingsLoad loadDisplayedSettings();

}  // namespace rw
