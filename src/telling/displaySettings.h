// The configuration as the programs use it: loaded by the store, and the
// display put in the mode it names (the store does not draw, so it cannot).
#pragma once
#include "store/changeJournal.h"
#include "store/settings.h"

namespace rw {

// loadSettings, then the toolkit drawing in colour or monochrome as the
// configuration says.
SettingsLoad loadDisplayedSettings();

// How every program with screens starts on the configuration: a setup save
// that a killed run left half done is finished and its outcome told (it
// decides which set is current), then the settings are loaded for the
// display. setup is for finishChangesAtStart, or its message, later.
struct SettingsStart {
  FinishedChange setup;
  SettingsLoad loaded;
};
SettingsStart startOnSettings();

}  // namespace rw
