// The setup screen: the current data file set, the display and the printer,
// with the list of the data file sets that exist.
#pragma once
#include <string>
#include <vector>

#include "store/settings.h"
#include "toolkit/screenImage.h"

namespace rw::menu {

// One field of the setup screen: where editing starts, the size passed to
// the field editor (one more than the characters shown) and the value.
struct SetupField {
  int col = 0;
  int row = 0;
  int size = 0;
  std::string* value = nullptr;
};

// The fields in the order the cursor moves through them; the last is the
// answer to "IS THE INFORMATION CORRECT?".
std::vector<SetupField> setupFieldTable(Settings& s, std::string& setupAnswer);

const ScreenImage& setupImage();

// Shows the screen, lets the user edit and saves. When the files cannot be
// written the user is told, and the settings in force stay those on disk.
void setupScreen();

// A typed base name made fit for a file name: blanks, control characters
// and codes from 128 on become '_', and an extension is dropped.
void cleanBaseName(std::string& baseName);

// The data file sets (names of .NAM files, without the extension) in the
// folder of baseName, sorted by name.
std::vector<std::string> dataFileSetNames(const std::string& baseName);
// Paints the list on the upper part of the setup screen, as many as fit.
void listDataFileSets();

}  // namespace rw::menu
