// Store operations as a screen runs them: the outcome handed to the teller
// at once, so that a test of a store fault sees the alert the user sees,
// and reads the result in the form it checks.
#pragma once
#include <memory>
#include <string>

#include "platform/dosFile.h"
#include "store/outcome.h"
#include "store/tempFiles.h"
#include "telling/outcomeTeller.h"

namespace rw::test {

inline Outcome told(Outcome outcome) {
  tellOutcome(outcome);
  return outcome;
}
// 1 when it did what it was asked, 0 when not; toldCode tells it first.
inline int code(const Outcome& outcome) { return outcome.ok() ? 1 : 0; }
inline int toldCode(const Outcome& outcome) { return code(told(outcome)); }
// Told; 0 when the space check passed, -1 when not.
inline int toldSpace(const Outcome& outcome) { return told(outcome).ok() ? 0 : -1; }
// createTempFile, its refusal told.
inline std::unique_ptr<platform::DosFile> toldTempFile(const std::string& tempName,
                                                       const std::string& dataFile) {
  Outcome outcome;
  auto file = createTempFile(tempName, dataFile, outcome);
  tellOutcome(outcome);
  return file;
}

}  // namespace rw::test
