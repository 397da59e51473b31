// The address book as CSV (RFC 4180): a header line, then one record per
// address in list order; UTF-8, fields quoted when they hold a comma, a
// quote or a line end. Records end in "\n", CR LF in the text-mode file.
#pragma once
#include <string>

#include "addresses/addressDocuments.h"

namespace rw::addresses {

std::string csvExport(const BookView& view);

}  // namespace rw::addresses
