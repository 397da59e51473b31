#include "entry/groupEntryLists.h"

namespace rw {

void GroupLists::keepForLater(std::uint16_t y) {
  if (y == 0) return;
  for (int j = 0; j < kChildPlaces; ++j) {
    if (current[j] == 0 && loaded[j] == 0) {
      loaded[j] = y;
      return;
    }
  }
}

ChildChange GroupLists::classify(std::uint16_t x) {
  if (x == 0) return ChildChange::unchanged;
  for (int i = 0; i < kChildPlaces; ++i) {
    if (current[i] == x) {
      if (loaded[i] == x) return ChildChange::unchanged;
      keepForLater(loaded[i]);
      loaded[i] = x;
      return ChildChange::added;
    }
    if (loaded[i] == x) {
      loaded[i] = 0;
      // Moved to a later place by the user: still the couple's child, and
      // its record already says so. Called removed, it would lose its
      // parents here and be given a second record as an addition there.
      for (int j = i + 1; j < kChildPlaces; ++j) {
        if (current[j] != x) continue;
        if (loaded[j] != x) keepForLater(loaded[j]);
        loaded[j] = x;
        return ChildChange::unchanged;
      }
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
