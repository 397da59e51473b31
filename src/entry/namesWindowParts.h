// The pieces of the names window, open for tests: its image and field
// table, the list rows, the reader over the name index and the save steps.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "entry/desk.h"
#include "entry/navigator.h"
#include "platform/dosFile.h"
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
  explicit NamesWindowState(Desk& d);

  Desk& desk;
  std::array<ListRow, kNamesRows> rows;
  FieldTable table;      // 30 entries and the end entry
  FieldBuffers buffers;  // into rows

  // The reader: the name cache when it loads, else the index file held open.
  bool useCache = false;
  std::unique_ptr<platform::DosFile> file;

  int nextRow = kNamesFirstRow;
  std::string searchText;
  int searchPending = 0;
  int edited = 0, added = 0;

  // Opens the reader at the start of the index (cache, file or neither).
  void openReader();
  void closeFile();
  // Reads the next entry; false at the end of the list.
  bool readEntry(std::string& name, std::string& number, std::string& birthDate, std::string& group);
  long readPosition();
  void setReadPosition(long position);
  void toStart() { setReadPosition(0); }
  void toEnd();
};

void showListRow(NamesWindowState& w, const std::string& name, const std::string& number,
                 const std::string& birthDate, const std::string& group);
void backUpLines(NamesWindowState& w, int n);
int rowsEdited(NamesWindowState& w);
int rowsAdded(const NamesWindowState& w);
void addRowNames(NamesWindowState& w);
void rewriteNameIndex(NamesWindowState& w);
void writeEditedEntry(NamesWindowState& w, platform::DosFile& file, const std::string& name,
                      std::string& number, const std::string& birthDate, const std::string& group);

}  // namespace rw
