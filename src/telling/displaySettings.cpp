/*
 * Finishes an interrupted setup save, then loads the settings and turns monochrome drawing on only
 * when the setting is exactly Y.
 */
#include "telling/displaySettings.h"

#include "telling/outcomeTeller.h"
#include "toolkit/displayMode.h"

namespace rw {

SettingsLoad loadDisplayedSettings() {
  const SettingsLoad loaded = loadSettings();
  setMonochrome(settings().monochrome == "Y");
  return loaded;
}

SettingsStart startOnSettings() {
  SettingsStart start;
  start.setup = finishInterruptedSetup();
  tellOutcome(start.setup.told);
  start.loaded = loadDisplayedSettings();
  return start;
}

}  // namespace rw
