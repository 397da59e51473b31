// Files of a data file set that differ only in case (FAMILY.NAM and
// family.nam, as a copy from a floppy onto an existing folder makes). The
// programs use one of them by one rule; the others are told, never used.
#pragma once
#include <string>
#include <vector>

#include "store/settings.h"

namespace rw {

struct CaseTwin {
  std::string dosName;              // as the programs name it: FAMILY.NAM
  std::string used;                 // the file used, as on disk
  std::vector<std::string> unused;  // the others, as on disk
};

// The twins among the set's files of base (its data files, .BBL and .DAT)
// and the configuration.
std::vector<CaseTwin> findCaseTwins(const std::string& base);

// One line for the user: "family.nam is not used (FAMILY.NAM is)".
std::string caseTwinText(const CaseTwin& twin);

}  // namespace rw
