// The pieces of the names window, open for tests: its image and field
// table, the list rows and the save steps.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "screens/namesWindow.h"
#include "screens/navigator.h"
#include "store/nameList.h"
#include "toolkit/screenImage.h"

namespace rw {

inline constexpr int kNamesLeft = 9, kNamesTop = 5, kNamesRight = 68, kNamesBottom = 18;
inline constexpr int kNamesFirstRow = 7, kNamesRows = 10;

// 60 x 14 cells, painted at columns 9 to 68, rows 5 to 18.
const ScreenImage& namesWindowImage();

// One shown entry: the edit buffers, the number and the values as loaded.
struct ListRow {
  std::string name, birthDate, group;  // edit buffers (31, 12, 2)
  std::string number;                  // empty for an empty row
  std::string loadedName, loadedBirthDate, loadedGroup;
};

struct NamesWindowState {
  explicit NamesWindowState(const NamesWindowContext& c);

  NamesWindowContext context;
  std::array<ListRow, kNamesRows> rows;
  FieldTable table;      // 30 entries and the end entry
  FieldBuffers buffers;  // into rows

  NameListReader reader;

  int nextRow = kNamesFirstRow;
  std::string searchText;
  bool searchPending = false;
  bool edited = false, added = false;
};

void showListRow(NamesWindowState& w, const std::string& name, const std::string& number,
                 const std::string& birthDate, const std::string& group);
bool rowsEdited(NamesWindowState& w);
bool rowsAdded(const NamesWindowState& w);
void addRowNames(NamesWindowState& w);
// Writes the shown rows' edits into the name index; a row whose name was
// blanked deletes its person. Every other line stays as it was.
void saveEditedRows(NamesWindowState& w);

}  // namespace rw
