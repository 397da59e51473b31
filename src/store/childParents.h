// Who names whom as father or mother in the person file (<base>.GEN): the
// record-by-record reader the family screens look children up with, and the
// rewrite that sets or clears the parents of a couple's children.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/dataText.h"
#include "store/personFile.h"

namespace rw {

// A record's number, father number and mother number (fields 1, 6 and 7),
// each cut to the five characters of its field.
struct ParentLinks {
  std::string number, father, mother;
};

// Calls visit once per line of the person file, in file order, through the
// person cache when it loads and from the file otherwise. A line that ends
// before its father or mother field gives those fields empty; nothing a line
// holds runs into the next one. noFile when the file could not be read.
Outcome forEachParentLinks(PersonFile& persons, const std::function<void(const ParentLinks&)>& visit);

enum class ChildChange { removed = -1, unchanged = 0, added = 1 };

struct ParentRewrite {
  std::string fatherNumber, motherNumber;  // the couple's; an empty one is left alone
  // Decides, once per record and in file order, what happens to it.
  std::function<ChildChange(const std::string& number)> classify;
  // Asked after the last record: the numbers that get a record of their own.
  std::function<std::vector<std::uint16_t>()> newRecords;
};

// Writes the person file anew through GEN1.TMP, with the changes applied,
// and puts it in place in one step; when it adds records, that step is
// recorded in the set's journal first (changeJournal.h), so that a start
// after a kill finishes it. A removed child loses both parent
// numbers; an added one takes the couple's set numbers (its first five
// fields pass through the field reader, so they are cut to their sizes);
// every other line is kept as it stands. Each new record carries only its
// number, the father and the mother and is written last. A person file that
// is not there counts as empty. On done, changes is the number of changes
// made (records cleared, parent fields that took a new value, records
// added); on anything else it is 0 and the person file is as it was. The
// person cache, once the text was read, takes the new text when it is in
// place and is released otherwise.
Outcome rewriteChildrenParents(PersonFile& persons, const ParentRewrite& rewrite, int& changes);

// The record a child without one receives: number, father, mother.
std::string newChildRecord(std::uint16_t number, const std::string& fatherNumber,
                           const std::string& motherNumber);

}  // namespace rw
