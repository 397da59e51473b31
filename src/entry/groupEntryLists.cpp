#include "entry/groupEntryLists.h"

namespace rw {

ChildChange GroupLists::classify(std::uint16_t x) {
  if (x == 0) return ChildChange::unchanged;
  for (int i = 0; i < kChildPlaces; ++i) {
    if (current[i] == x) {
      if (loaded[i] == x) return ChildChange::unchanged;
      if (const std::uint16_t y = loaded[i]; y != 0) {
        for (int j = 0; j < kChildPlaces; ++j) {
          if (current[j] == 0 && loaded[j] == 0) {
            loaded[j] = y;
            break;
          }
        }
      }
      loaded[i] = x;
      return ChildChange::added;
    }
    if (loaded[i] == x) {
      loaded[i] = 0;
      return ChildChange::removed;
    }
  }
  return ChildChange::unchanged;
}

void GroupLists::takeMembers() {
  members_.reset();
  for (int i = 0; i < kChildPlaces; ++i) {
    members_.set(current[i]);
    members_.set(loaded[i]);
  }
  members_.reset(0);
}

}  // namespace rw
