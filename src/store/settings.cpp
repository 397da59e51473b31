#include "store/settings.h"

#include <cctype>
#include <memory>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/tempFiles.h"
#include "toolkit/displayMode.h"

namespace rw {

namespace {

constexpr int kNameSize = 32;  // 31 characters and the terminator
constexpr int kFlagSize = 2;

void toUpper(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void deriveFileNames(Settings& s) {
  s.addressFile = s.baseName + ".ADR";
  s.biographyFile = s.baseName + ".BIO";
  s.referenceFile = s.baseName + ".REF";
  s.personFile = s.baseName + ".GEN";
  s.nameFile = s.baseName + ".NAM";
}

void writeLine(platform::DosFile& f, const std::string& value) { f.printf("%s\n", value.c_str()); }

// A settings file is written whole into a temporary file beside it (its name
// with .TMP) and put in its place, so that a failed write leaves the old one.
template <class Fill>
void rewriteSettingsFile(const std::string& name, Fill fill) {
  const std::string temp = name.substr(0, name.rfind('.')) + ".TMP";
  auto f = createTempFile(temp, name);
  if (!f) return;
  fill(*f);
  const bool written = f->close();
  f.reset();
  if (!written) {
    platform::dos().remove(temp);
    tellFileNotWritten(name);
    return;
  }
  replaceFile(temp, name);
}

}  // namespace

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

void loadSettings() {
  Settings& s = settings();
  s.dataSetFlag.clear();

  if (auto f = platform::DosFile::open(configFileName(), "r")) {
    readField(s.baseName, kNameSize, *f);
    readField(s.printerType, kFlagSize, *f);
    for (auto& h : s.itemHeading) readField(h, kNameSize, *f);
    readField(s.printerAddsNewlines, kFlagSize, *f);
    readField(s.usaDateFormat, kFlagSize, *f);
    readField(s.monochrome, kFlagSize, *f);
    readField(s.outputDevice, kNameSize, *f);
    f->close();
  }

  // Older configurations stored a yes/no answer for the printer.
  if (s.printerType == "Y")
    s.printerType = "1";
  else if (s.printerType == "N")
    s.printerType = "0";

  if (auto f = platform::DosFile::open(s.baseName + ".DAT", "r")) {
    for (auto& h : s.itemHeading) readField(h, kNameSize, *f);
    readField(s.dataSetFlag, kFlagSize, *f);
    readField(s.usaDateFormat, kFlagSize, *f);
    f->close();
  }

  for (auto& h : s.itemHeading) toUpper(h);
  deriveFileNames(s);
  if (s.monochrome != "Y") s.monochrome = "N";
  setMonochrome(s.monochrome == "Y");
}

void saveSettings() {
  Settings& s = settings();
  toUpper(s.baseName);

  rewriteSettingsFile(s.baseName + ".DAT", [&](platform::DosFile& f) {
    for (const auto& h : s.itemHeading) writeLine(f, h);
    writeLine(f, s.dataSetFlag);
    writeLine(f, s.usaDateFormat);
  });

  rewriteSettingsFile(configFileName(), [&](platform::DosFile& f) {
    writeLine(f, s.baseName);
    writeLine(f, s.printerType);
    for (const auto& h : s.itemHeading) writeLine(f, h);
    writeLine(f, s.printerAddsNewlines);
    writeLine(f, s.usaDateFormat);
    writeLine(f, s.monochrome);
    writeLine(f, s.outputDevice);
  });

  deriveFileNames(s);
  // The file keeps what was entered; only the running program falls back.
  if (s.printerType.size() != 1 || s.printerType[0] < '0' || s.printerType[0] > '4') s.printerType = "0";
}

}  // namespace rw
