#include "telling/displaySettings.h"

#include "toolkit/displayMode.h"

namespace rw {

SettingsLoad loadDisplayedSettings() {
  const SettingsLoad loaded = loadSettings();
  setMonochrome(settings().monochrome == "Y");
  return loaded;
}

}  // namespace rw
