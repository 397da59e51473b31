// The person form: its screen image, field table, key bar, and the load,
// copy and compare steps the main loop runs on the current person.
#pragma once
#include <array>
#include <string>

#include "entry/desk.h"
#include "screens/navigator.h"
#include "store/personFields.h"
#include "toolkit/screenImage.h"

namespace rw {

// Entry indexes of the person form's field table.
namespace form {
inline constexpr int kName = 0, kNumber = 1, kBirthPlace = 2, kBirthDate = 3, kDeathPlace = 4, kDeathDate = 5;
inline constexpr int kMotherName = 6, kMotherNumber = 7, kFatherName = 8, kFatherNumber = 9;
inline constexpr int spouseName(int k) { return 10 + 4 * (k - 1); }  // k = 1..4
inline constexpr int spouseNumber(int k) { return 11 + 4 * (k - 1); }
inline constexpr int marriagePlace(int k) { return 12 + 4 * (k - 1); }
inline constexpr int marriageDate(int k) { return 13 + 4 * (k - 1); }
inline constexpr int item(int j) { return 26 + (j - 1); }  // j = 1..5
inline constexpr int kEntries = 31;
}  // namespace form

// What the main loop keeps about the person shown: the pair as it was when
// loaded, and the 23 record fields as they were then.
struct PersonFormState {
  std::string loadedName, loadedNumber;
  std::array<std::string, kPersonFieldCount - 1> savedCopy;
};

// 31 entries and the end entry.
const FieldTable& personFormTable();
// The 31 buffers of the current person, in table order.
FieldBuffers personFormBuffers(PersonRecord& person);
// 80 x 25, before the header and item headings are written on it.
const ScreenImage& personFormImage();
const std::array<std::string_view, 10>& personFormKeyLabels();

void paintPersonForm();
// Tells, on the form's empty bottom row (22), which files of the set are
// not used because another differs from them only in case; nothing when
// none is.
void tellCaseTwins();
void showPersonKeyBar();

// Names of father, mother and spouses looked up by their numbers.
void fillRelativeNames(Desk& desk);
void takeSavedCopy(const PersonRecord& person, PersonFormState& state);
// True (and one more change counted) when a record field differs from the copy.
bool personChanged(Desk& desk, const PersonFormState& state);
// The load step: makes the current pair's person the one shown.
void loadPerson(Desk& desk, PersonFormState& state);

}  // namespace rw
