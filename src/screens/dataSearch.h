// The data file search behind F3: finds a text in every file of the data
// file set and lists each match with its person, a screen at a time. The
// screen is put back exactly as it was; callers repaint their key bar.
#pragma once

#include "store/nameIndex.h"

namespace rw {

// names gives the person's name for a number (matchNameNumber).
void searchDataFiles(NameIndex& names);

}  // namespace rw
