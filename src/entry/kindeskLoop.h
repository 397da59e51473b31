// KINDESK's start-up and main loop over the person form.
#pragma once
#include <cstdint>
#include <functional>

#include "entry/desk.h"
#include "store/personEntries.h"

namespace rw {

// The screens behind F3, F4, F7, F9 and F10. Each is called with the desk;
// an empty one means the screen is not there and the key only does what
// the person form does around it (saving first, the key bar).
struct DeskScreens {
  std::function<void(Desk&)> search;                                 // F3
  std::function<void(Desk&)> groupEntry;                             // F4
  std::function<void(Desk&)> familyView;                             // F7
  std::function<void(Desk&, int field, EntryKind kind)> entryPanel;  // F9 biography, F10 reference
};

// Runs the person form until Esc. Settings must be loaded. Returns the
// change count, the program's exit status.
int runKindesk(Desk& desk, const DeskScreens& screens = {});

}  // namespace rw
