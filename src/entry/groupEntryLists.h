// Group entry's two lists of children, place by place: what the file had
// (loaded) and what the user left (current), and how a person number is
// classified against them when SAVE rewrites the person file.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "store/childParents.h"

namespace rw {

inline constexpr int kChildPlaces = 100;

struct GroupLists {
  std::array<std::uint16_t, kChildPlaces> current{}, loaded{};

  void clear() {
    current.fill(0);
    loaded.fill(0);
  }
  bool agree() const { return current == loaded; }

  // Every place pairs what the file had with what the user left: a new
  // number at a place is an addition, a vanished one a removal, a replaced
  // one both. The first place that names x decides, and updates the lists
  // so that x is decided once:
  //  - current holds x: unchanged when loaded does too; otherwise added, and
  //    a number y loaded there moves to the first place free in both lists
  //    (dropped when there is none), to be met as a removal later;
  //  - loaded holds x (current does not): removed, and the place is emptied
  //    in loaded, since the file no longer has x there; unless current
  //    holds x at a later place, where the user moved it: then unchanged,
  //    and loaded follows it there (a number loaded there is kept for later
  //    as above).
  // x = 0, or a number no place names, is unchanged.
  ChildChange classify(std::uint16_t x);

  // Numbers named by either list, for a quick "unchanged" while SAVE
  // classifies every record of a large file. Classifying only moves numbers
  // between places, so the set taken before stays right throughout.
  void takeMembers();
  bool mayConcern(std::uint16_t x) const { return members_.test(x); }

 private:
  // Stores a displaced loaded number at the first place free in both lists.
  void keepForLater(std::uint16_t y);
  std::bitset<0x10000> members_;
};

}  // namespace rw
