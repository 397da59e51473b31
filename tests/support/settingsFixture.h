// The one way a test starts from fresh settings: the defaults in colour, and
// optionally the data file names of one base name (the base name itself stays
// the default, as the configuration would not be read in a test).
#pragma once
#include <string>

#include "store/settings.h"
#include "toolkit/displayMode.h"

namespace rw::test {

inline Settings& useFreshSettings(const std::string& fileBase = {}) {
  Settings& s = settings();
  s = Settings{};
  s.monochrome = "N";
  setMonochrome(false);
  if (!fileBase.empty()) {
    s.personFile = fileBase + ".GEN";
    s.nameFile = fileBase + ".NAM";
    s.biographyFile = fileBase + ".BIO";
    s.referenceFile = fileBase + ".REF";
    s.addressFile = fileBase + ".ADR";
  }
  return s;
}

}  // namespace rw::test
