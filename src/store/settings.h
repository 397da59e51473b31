// The configuration (KINCFG.DAT), the data file set's own settings
// (<base>.DAT) and the names of the data files derived from the base name.
#pragma once
#include <array>
#include <string>

namespace rw {

struct Settings {
  std::string baseName = "SAMPLE";  // at most 31
  std::string printerType;          // at most 1
  std::array<std::string, 5> itemHeading{"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", ""};
  std::string printerAddsNewlines;  // "Y" / "N"
  std::string usaDateFormat;        // "Y" / "N", kept but not acted on
  std::string monochrome;           // "Y" / "N" after loading
  std::string outputDevice = "LPT1";
  std::string dataSetFlag;

  // Derived by loadSettings / saveSettings.
  std::string addressFile, biographyFile, referenceFile, personFile, nameFile;

  // QUILLPAD's copy starts with no item headings.
  static Settings forQuillpad();
};

// The program's one Settings. Tests may assign a fresh value.
Settings& settings();

// Also tells the toolkit whether the display is monochrome.
void loadSettings();
void saveSettings();
// The configuration file's name by the current drive's rule.
std::string configFileName();

}  // namespace rw
