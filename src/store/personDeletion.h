// Deleting a person from each file of the data file set: the store's part
// (which bytes go), one file at a time through DELETE1.TMP. The caller
// tells the user what failed and goes on or stops.
#pragma once
#include <functional>
#include <string>

#include "store/dataText.h"
#include "store/settings.h"

namespace rw {

extern const char* const kDeletionTempName;  // DELETE1.TMP

// .GEN: the person's own lines go; as father, mother or spouse the number
// is cut from every other line, a spouse slot losing its place and date too.
// written, when given, is handed the file's new bytes.
Outcome removePersonRecords(const std::string& number, const std::string& personFile = settings().personFile,
                            WrittenText* written = nullptr);
// .BIO or .REF: the person's entry blocks are cut out whole, from the
// opening bar to the line end after the closing bar; the empty line that
// stood before a block stays.
Outcome removeEntryBlocks(const std::string& entryFile, const std::string& number);
// .ADR: every address line of the person goes.
Outcome removeAddressLines(const std::string& number,
                           const std::string& addressFile = settings().addressFile);

}  // namespace rw
