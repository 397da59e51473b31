// The one place where what a store operation did becomes words for the
// user: each outcome's alert, with its wait (three seconds, Enter, or an
// answer). The store only reports; a screen or job hands the outcome here
// at the moment the operation returns.
#pragma once
#include <string>
#include <string_view>

#include "store/outcome.h"

namespace rw {

// Tells what outcome met on the way, then outcome itself. done says
// nothing; nor do noFile, notCached, notCreated and notWritten, whose
// words (if any) are the caller's, who knows what was being done.
void tellOutcome(const Outcome& outcome);

// The caller's alert of what was not done ("PERSON NOT SAVED!").
struct NotDone {
  std::string line1, line2, line3, line4;
};
// tellOutcome, then notDone for a failure that is not a refusal: a
// refusal's own alert says already that the file is as it was.
void tellOutcome(const Outcome& outcome, const NotDone& notDone);

// The space check's teletype alert for the caller's own temporary file
// tempName, after notCreated ("UNABLE TO CREATE NAME.TMP") or notWritten
// ("UNABLE TO WRITE NAME.TMP"). False, and nothing said, for any other.
bool tellTempFileFailure(const Outcome& outcome, std::string_view tempName);

}  // namespace rw
