#include "entry/dataSearch.h"

#include "toolkit/boxes.h"

namespace rw {

// Placeholder until the search lands: says so instead of doing nothing.
void searchDataFiles(NameIndex&) {
  alertBox("", "SEARCH", "is not available yet", "", AlertWait::ThreeSeconds);
}

}  // namespace rw
