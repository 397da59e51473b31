// The SAMPLE data file set of share/, copied into a test's folder.
#pragma once
#include <cstdlib>
#include <string>

#include "support/testPlatform.h"

namespace rw::test {

inline std::string shareFolder() {
  const char* env = std::getenv("ROOTWEAVE_SHARE");
  return env && *env ? env : ROOTWEAVE_SHARE_DIR;
}

inline void copySampleSet(const TestPlatform& tp) {
  for (const char* f :
       {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT", "KINCFG.DAT"})
    tp.writeFile(f, readFile(shareFolder() + "/" + f));
}

}  // namespace rw::test
