// The address book's jobs, shared by the command line and the screen:
// loading the book, its outputs through the document printer, the exports
// and the vCard import. Each returns what happened in a sentence.
#pragma once
#include <string>
#include <vector>

#include "addresses/addressDocuments.h"
#include "addresses/vcardImport.h"
#include "store/dataText.h"

namespace rw::addresses {

// The book of the current set with its people and its sorted rows.
struct LoadedBook {
  std::vector<AddressLine> book;
  PeopleFacts people;
  std::vector<AddressRow> rows;
  BookView view() const { return {book, rows, people}; }
  void sort() { rows = sortedRows(book, people); }
};
// False (problem set) when the book exists and cannot be read.
bool loadBook(LoadedBook& loaded, std::string& problem);

struct JobOutcome {
  bool ok = false;
  std::string message;  // code page 437
};

// The document of the chosen output, printed to device (empty: the setup's
// output device) in the setup's printer type. A device ending in .PDF gets
// PDF pages; for the labels, the PDF form with each label at its place on
// a standard sheet of the paper in use.
JobOutcome printOutput(const LoadedBook& loaded, AddressOutput what, int start, const std::string& device);

// FILE.VCF as vCard 4.0, FILE.CSV as CSV; another ending is refused.
JobOutcome exportBook(const LoadedBook& loaded, const std::string& file);

// The cards of file merged into the book and the book written (the name
// index gets the people added by name at once).
JobOutcome importVcardFile(LoadedBook& loaded, NameIndex& names, const std::string& file,
                           const AddUnknownPerson& addUnknown);

// What a failed write of the address book means to the user.
std::string bookWriteProblem(const Outcome& status);

// The printer's work file, which holds the document while it prints.
inline constexpr const char* kPrintWorkFile = "KINBOOK.TMP";

}  // namespace rw::addresses
