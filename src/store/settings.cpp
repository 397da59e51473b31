#include "store/settings.h"

#include <cctype>
#include <memory>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/changeJournal.h"
#include "store/setName.h"
#include "store/tempFiles.h"

namespace rw {

namespace {

constexpr int kNameSize = 32;  // 31 characters and the terminator
constexpr int kFlagSize = 2;
constexpr int kPaperSize = 7;

void toUpper(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void writeLine(platform::DosFile& f, const std::string& value) { f.printf("%s\n", value.c_str()); }

// Writes a settings file whole into its temporary file. False when that
// failed (told says why; a file that is written but not closed whole is
// said as a failed replacement) and no temporary file is left.
template <class Fill>
bool writeSettingsTemp(const std::string& temp, const std::string& name, Outcome& told, Fill fill) {
  Outcome made;
  auto f = createTempFile(temp, name, made);
  if (!f) {
    told.keep(std::move(made));
    return false;
  }
  fill(*f);
  const bool written = f->close();
  f.reset();
  if (!written) {
    platform::dos().remove(temp);
    told.keep(Outcome{Happened::notReplaced, name});
  }
  return written;
}

}  // namespace

void deriveFileNames(Settings& s) {
  s.addressFile = s.baseName + ".ADR";
  s.biographyFile = s.baseName + ".BIO";
  s.referenceFile = s.baseName + ".REF";
  s.personFile = s.baseName + ".GEN";
  s.nameFile = s.baseName + ".NAM";
}

Settings Settings::forQuillpad() {
  Settings s;
  for (auto& h : s.itemHeading) h.clear();
  return s;
}

Settings& settings() {
  static Settings instance;
  return instance;
}

std::string configFileName() {
  // On a two-floppy machine the configuration sits on the other drive.
  switch (std::toupper(static_cast<unsigned char>(platform::dos().currentDrive()))) {
    case 'A':
      return "B:KINCFG.DAT";
    case 'B':
      return "A:KINCFG.DAT";
    default:
      return "KINCFG.DAT";
  }
}

SettingsLoad loadSettings() {
  Settings& s = settings();
  SettingsLoad loaded;
  s.dataSetFlag.clear();

  if (auto f = platform::DosFile::open(configFileName(), "r")) {
    // A file that opens but cannot be read (a folder of that name, a bad
    // disk) is unreadable, not empty: the values stay as they were.
    const Settings before = s;
    readField(s.baseName, kNameSize, *f);
    readField(s.printerType, kFlagSize, *f);
    for (auto& h : s.itemHeading) readField(h, kNameSize, *f);
    readField(s.printerAddsNewlines, kFlagSize, *f);
    readField(s.usaDateFormat, kFlagSize, *f);
    readField(s.monochrome, kFlagSize, *f);
    readField(s.outputDevice, kNameSize, *f);
    // Line 12 is ours alone: a configuration from DOS ends before it.
    readField(s.paperSize, kPaperSize, *f);
    toUpper(s.paperSize);
    // Anything else there is not ours to keep.
    if (s.paperSize != "A4" && s.paperSize != "LETTER") s.paperSize.clear();
    if (f->error()) s = before;
    f->close();
    if (!isSetName(s.baseName)) {
      loaded.refusedBaseName = s.baseName;
      s.baseName = Settings{}.baseName;
    }
  }

  // Older configurations stored a yes/no answer for the printer.
  if (s.printerType == "Y")
    s.printerType = "1";
  else if (s.printerType == "N")
    s.printerType = "0";

  (void)readDataSetFile(s.baseName + ".DAT", s, true);  // none: the headings stay as they are

  for (auto& h : s.itemHeading) toUpper(h);
  deriveFileNames(s);
  if (s.monochrome != "Y") s.monochrome = "N";
  return loaded;
}

Outcome readDataSetFile(const std::string& datFile, Settings& s, bool withDateFormat) {
  auto f = platform::DosFile::open(datFile, "r");
  if (!f) return {Happened::noFile, datFile};
  const Settings before = s;
  for (auto& h : s.itemHeading) readField(h, kNameSize, *f);
  readField(s.dataSetFlag, kFlagSize, *f);
  if (withDateFormat) readField(s.usaDateFormat, kFlagSize, *f);
  const bool failed = f->error();
  f->close();
  if (failed) s = before;
  return failed ? Outcome{Happened::noFile, datFile} : Outcome{};
}

// Not .TMP: a set may be named like a temporary file that another program
// of the package is writing here at that moment (GEN.TMP, NAME.TMP, SORT.TMP).
std::string settingsTempName(const std::string& name) { return name.substr(0, name.rfind('.')) + ".$$$"; }

SavedSettings saveSettings() {
  Settings& s = settings();
  toUpper(s.baseName);
  SavedSettings saved;
  const std::string dataSetFile = s.baseName + ".DAT";
  const std::string configFile = configFileName();

  // Both files are written whole into temporary files beside them before
  // either old one is replaced: a folder that cannot be written, or a full
  // disk, changes neither file.
  const std::string dataSetTemp = settingsTempName(dataSetFile);
  const std::string configTemp = settingsTempName(configFile);
  const bool setWritten = writeSettingsTemp(dataSetTemp, dataSetFile, saved.told, [&](platform::DosFile& f) {
    for (const auto& h : s.itemHeading) writeLine(f, h);
    writeLine(f, s.dataSetFlag);
    writeLine(f, s.usaDateFormat);
  });
  const bool configWritten = writeSettingsTemp(configTemp, configFile, saved.told, [&](platform::DosFile& f) {
    writeLine(f, s.baseName);
    writeLine(f, s.printerType);
    for (const auto& h : s.itemHeading) writeLine(f, h);
    writeLine(f, s.printerAddsNewlines);
    writeLine(f, s.usaDateFormat);
    writeLine(f, s.monochrome);
    writeLine(f, s.outputDevice);
    // Written only when chosen, so that a DOS program meets its 11 lines.
    if (!s.paperSize.empty()) writeLine(f, s.paperSize);
  });
  // The two replacements are one change: recorded first, so that a run
  // killed between them is finished at the next start.
  const std::string journal = setupJournalName();
  bool recorded = false;
  if (setWritten && configWritten) {
    ChangeJournal change;
    change.title = "SETUP SAVE";
    for (const auto& [temp, target] : {std::pair{configTemp, configFile}, std::pair{dataSetTemp, dataSetFile}}) {
      JournalStep step;
      step.temp = temp;
      step.target = target;
      change.steps.push_back(step);
    }
    Outcome journalWritten = writeChangeJournal(journal, change);
    recorded = journalWritten.ok();
    saved.told.keep(std::move(journalWritten));
  }
  if (recorded) {
    // KINCFG.DAT first: without it nothing of the new setup is in force,
    // and a set whose own file then fails reads its headings from it.
    Outcome config = replaceFile(configTemp, configFile);
    saved.configFile = config.ok();
    saved.told.keep(std::move(config));
    if (saved.configFile) {
      Outcome dataSet = replaceFile(dataSetTemp, dataSetFile);
      saved.dataSetFile = dataSet.ok();
      saved.told.keep(std::move(dataSet));
    }
    // The user hears of a failure: the next start must not finish what did not happen.
    removeChangeJournal(journal);
  } else if (setWritten && configWritten) {
    platform::dos().remove(configTemp);
  }
  // A temporary file that will replace nothing is of no use; one whose
  // replacement failed stays, as the replacement's message says.
  if (setWritten && !saved.configFile) platform::dos().remove(dataSetTemp);
  if (configWritten && !setWritten) platform::dos().remove(configTemp);

  deriveFileNames(s);
  // The file keeps what was entered; only the running program falls back.
  if (s.printerType.size() != 1 || s.printerType[0] < '0' || s.printerType[0] > '5') s.printerType = "0";
  return saved;
}

}  // namespace rw
