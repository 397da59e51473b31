// The family view behind F7: one person (the centre) with mother, father,
// children, sisters and brothers and spouses on one screen, walked up and
// down until Esc puts the person form back as it was or F10 SELECT leaves
// the chosen person in it. Reads the data files; writes only through what it
// calls (the navigator's new-name offer, the names window).
#pragma once

#include "entry/desk.h"
#include "screens/navigator.h"
#include "toolkit/screenImage.h"

namespace rw {

// Entry indexes of the family field table.
namespace family {
inline constexpr int kMotherName = 0, kFatherName = 2, kCentreName = 4, kCentreNumber = 5;
inline constexpr int childName(int k) { return 6 + 2 * (k - 1); }  // k = 1..8
int siblingName(int k);                                            // k = 1..8
int spouseName(int k);                                             // k = 1..4
inline constexpr int kEntries = 46;
inline constexpr int kSlots = 8;
inline constexpr int kListPlaces = 100;
inline constexpr int kLastWindowStart = 90;
}  // namespace family

// 46 entries and the end entry.
const FieldTable& familyFieldTable();
// 80 x 25, the key bar rows included.
const ScreenImage& familyScreenImage();

// Runs the family view on desk.person. The caller puts its own current
// field and key bar back afterwards.
void showFamily(Desk& desk);

}  // namespace rw
