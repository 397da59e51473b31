// Biography lines that keep the whole of a value its field holds only in
// part ("FULL PLACE OF BIRTH: San Francisco, San Francisco Co., CA"), and a
// child's links the record has no field for (a second parent family, a
// pedigree): the family historian reads them, and an export gives the
// whole value back while the field still holds what the import made of it.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::interchange {

enum class KeptField { name, birthDate, birthPlace, deathDate, deathPlace };
inline constexpr std::size_t kKeptFields = 5;

// A person's names after the first (a married name, an alias), as the
// file spells them: "OTHER NAME: Mary /Jones/", given back as NAME lines.
inline constexpr const char* kOtherNameLabel = "OTHER NAME";

// The parts under a person's first NAME that the name does not hold (a
// nickname, a prefix such as "Dr."), as lines "NICKNAME: Jack", given back
// under the NAME.
struct NamePart {
  const char* tag;
  const char* label;
};
const NamePart* namePartOfTag(std::string_view tag);
const NamePart* namePartOfLabel(std::string_view label);

// "FULL NAME: value", as one line (the biography wraps it).
std::string keptLine(KeptField field, std::string_view value);

// A biography block read for kept lines: the value of each field (the
// first line of its kind), and the block without those lines.
struct KeptValues {
  std::array<std::optional<std::string>, kKeptFields> value;
  std::array<std::pair<std::size_t, std::size_t>, kKeptFields> lines{};  // first line, one past the last
};
KeptValues readKeptLines(const std::vector<std::string>& lines);

// The value of the first line "LABEL: value" (wrapped or not), and where it
// stands; nothing when there is none.
std::optional<std::string> keptValue(const std::vector<std::string>& lines, std::string_view label,
                                     std::pair<std::size_t, std::size_t>& at);

// "SECOND PARENTS: FATHER #5, MOTHER #6 (adopted)": a child's second parent
// family (a number empty when it has no such parent), and how the child is
// theirs, GEDCOM's PEDI, when the file says it.
struct SecondParents {
  std::string father, mother, pedigree;
};
std::string secondParentsLine(const SecondParents& parents);
std::optional<SecondParents> readSecondParentsLine(std::string_view line);

// "PEDIGREE: adopted": how a child is the child of the parents its record
// names, when the file says it is not by birth.
std::string pedigreeLine(std::string_view pedigree);
std::optional<std::string> readPedigreeLine(std::string_view line);

}  // namespace rw::interchange
