// The address book as vCard 4.0 (RFC 6350): one card per address line,
// UTF-8, lines folded at 75 octets. Lines end in "\n": the file is written
// in text mode, which makes them CR LF.
#pragma once
#include <string>

#include "addresses/addressDocuments.h"

namespace rw::addresses {

// FN and N from the person's name (the label name when the number names
// nobody), ADR with the label name as its LABEL, TEL;TYPE=home and
// TEL;TYPE=work, NOTE from the memo, BDAY from a plain birth date.
std::string vcardExport(const BookView& view);

// RFC 6350's escaping of a text value: backslash, comma, semicolon and
// line ends.
std::string vcardEscape(const std::string& utf8);
// A content line folded after every 75 octets (never inside a UTF-8
// character), each piece ended by a line end.
std::string vcardFold(const std::string& line);

}  // namespace rw::addresses
