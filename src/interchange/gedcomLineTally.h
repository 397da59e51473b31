// Where each line of a GEDCOM file went on import. The importer marks every
// node of the tree it stores with the place it stored it in; whatever no
// one marked was not kept. A line is counted once, so the counts add up to
// the lines of the file.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "interchange/gedcomReader.h"

namespace rw::interchange {

enum class LineDestination : unsigned char {
  notKept,       // what no handler marked
  header,        // HEAD, TRLR, the submitter; the record lines of people and families; FAMS and FAMC
  field,         // a field of the name index or of a person record
  item,          // one of the five items
  biography,     // a line of a biography block
  reference,     // a reference block
  bibliography,  // an entry of the bibliography
  address,       // an address line
};
inline constexpr std::size_t kLineDestinations = 8;

struct NotKeptTag {
  int times = 0;  // lines with the tag that nothing above them kept
  int lines = 0;  // those and the lines under them that were not kept either
};

struct LineTally {
  int lines = 0;          // every line of the file that is not blank
  int notUnderstood = 0;  // lines the reader could not take as GEDCOM
  std::array<int, kLineDestinations> in{};  // by LineDestination
  std::map<std::string, NotKeptTag> notKept;

  int of(LineDestination d) const { return in[static_cast<std::size_t>(d)]; }
  // The lines that hold data: all but the header, records and links, and
  // those not understood; each of them stored or not kept.
  int dataLines() const;
  int stored() const;
};

// The tally of marks (one per node of tree). A CONT or CONC line goes
// where its parent went; a line not kept under a line not kept is counted
// under the tag of the highest of them.
LineTally tallyLines(const GedcomTree& tree, const std::vector<LineDestination>& marks);

// The tally as lines of the import's log.
std::string lineTallyText(const LineTally& tally);

}  // namespace rw::interchange
