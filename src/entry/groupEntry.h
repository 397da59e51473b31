// Group entry behind F4: a mother, a father and their children in one
// panel. The user adds children (names window, or typed names, new ones
// included) and removes them by clearing their slot; SAVE gives every added
// child the couple as parents and takes them from every removed one.
#pragma once

#include "entry/desk.h"
#include "screens/navigator.h"
#include "toolkit/screenImage.h"

namespace rw {

namespace group {
inline constexpr int kMotherName = 0, kMotherNumber = 1, kFatherName = 2, kFatherNumber = 3;
inline constexpr int childName(int k) { return 4 + 2 * (k - 1); }  // k = 1..8
inline constexpr int kEntries = 20;
inline constexpr int kSlots = 8;
inline constexpr int kLastWindowStart = 79;
// Where the panel stands on the screen.
inline constexpr int kLeft = 19, kTop = 4, kRight = 59, kBottom = 19;
}  // namespace group

// 20 entries and the end entry.
const FieldTable& groupFieldTable();
// 41 x 16, painted at columns 19 to 59, rows 4 to 19.
const ScreenImage& groupPanelImage();

// Runs group entry on the couple in desk.groupFather* and desk.groupMother*.
// The caller puts its own current field and key bar back afterwards.
void groupEntry(Desk& desk);

}  // namespace rw
