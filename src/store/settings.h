// The configuration (KINCFG.DAT), the data file set's own settings
// (<base>.DAT) and the names of the data files derived from the base name.
#pragma once
#include <array>
#include <string>

#include "store/fieldLimits.h"
#include "store/outcome.h"

namespace rw {

struct Settings {
  std::string baseName = "SAMPLE";  // at most 31
  std::string printerType;          // at most 1
  std::array<std::string, kItemCount> itemHeading{"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "",
                                                  ""};
  std::string printerAddsNewlines;  // "Y" / "N"
  std::string usaDateFormat;        // "Y" / "N", kept but not acted on
  std::string monochrome;           // "Y" / "N" after loading
  std::string outputDevice = "LPT1";
  std::string dataSetFlag;
  // PDF pages: "A4" or "LETTER"; empty takes the system's paper size.
  // KINCFG.DAT's optional line 12, after the 11 lines of DOS.
  std::string paperSize;  // at most 6

  // Derived by loadSettings / saveSettings.
  std::string addressFile, biographyFile, referenceFile, personFile, nameFile;

  // QUILLPAD's copy starts with no item headings.
  static Settings forQuillpad();
};

// The program's one Settings. Tests may assign a fresh value.
Settings& settings();

// What loadSettings found that the program must tell.
struct SettingsLoad {
  // A KINCFG.DAT set name that is not a name (see setName.h), not used:
  // the set is the default's, as without a configuration. Empty when fine.
  std::string refusedBaseName;
  bool refused() const { return !refusedBaseName.empty(); }
};

// The screens put the display in the mode it names (telling/displaySettings.h).
SettingsLoad loadSettings();

// Which of the two files saveSettings wrote. Each is written through a
// temporary file and replaced only when both were written whole; a file
// that is not saved keeps its old content.
struct SavedSettings {
  bool dataSetFile = false;  // <base>.DAT
  bool configFile = false;   // KINCFG.DAT
  Outcome told;              // what the user hears of, in order (failures, a file not flushed)
  bool all() const { return dataSetFile && configFile; }
};
SavedSettings saveSettings();
// A settings file's temporary file for saveSettings: beside it, its name with .$$$.
std::string settingsTempName(const std::string& name);

// Reads a data file set's own settings file (<base>.DAT) into s: the five
// item headings and the data set flag, and with withDateFormat the
// date-format answer of line 7 as well. noFile when it cannot be opened or
// read; s is then unchanged.
Outcome readDataSetFile(const std::string& datFile, Settings& s, bool withDateFormat);
// The configuration file's name by the current drive's rule.
std::string configFileName();
// The five data file names from s.baseName (.ADR, .BIO, .REF, .GEN, .NAM).
void deriveFileNames(Settings& s);

}  // namespace rw
