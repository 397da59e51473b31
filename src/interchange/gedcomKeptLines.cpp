#include "interchange/gedcomKeptLines.h"

#include "store/personEntries.h"

namespace rw::interchange {
namespace {

constexpr const char* kLabels[kKeptFields] = {"FULL NAME: ", "FULL DATE OF BIRTH: ", "FULL PLACE OF BIRTH: ",
                                              "FULL DATE OF DEATH: ", "FULL PLACE OF DEATH: "};

constexpr NamePart kNameParts[] = {
    {"NICK", "NICKNAME"}, {"NPFX", "NAME PREFIX"}, {"SPFX", "SURNAME PREFIX"}, {"NSFX", "NAME SUFFIX"}};

constexpr std::string_view kSecondParents = "SECOND PARENTS: ", kPedigree = "PEDIGREE: ";

// A pedigree as the lines hold it: without the blanks around it and
// without parentheses, which would end it early.
std::string pedigreeText(std::string_view pedigree) {
  std::string out;
  for (char c : pedigree)
    if (c != '(' && c != ')') out.push_back(c);
  const auto a = out.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return out.substr(a, out.find_last_not_of(' ') - a + 1);
}

// The number after label in text, up to the next comma.
std::string numberAfter(std::string_view text, std::string_view label) {
  const std::size_t at = text.find(label);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + label.size();
  return std::string(text.substr(
      from, text.find(',', from) == std::string_view::npos ? text.npos : text.find(',', from) - from));
}

// Whether line begins as a kept line does: a heading of capitals, digits,
// blanks and the marks of a family line, then ": ".
bool startsWithHeading(std::string_view line) {
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : line.substr(0, colon))
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '#' || c == '(' || c == ')'))
      return false;
  return true;
}

}  // namespace

const NamePart* namePartOfTag(std::string_view tag) {
  for (const auto& p : kNameParts)
    if (tag == p.tag) return &p;
  return nullptr;
}

const NamePart* namePartOfLabel(std::string_view label) {
  for (const auto& p : kNameParts)
    if (label == p.label) return &p;
  return nullptr;
}

std::string secondParentsLine(const SecondParents& parents) {
  std::string line(kSecondParents);
  line.pop_back();
  if (!parents.father.empty()) line += " FATHER #" + parents.father;
  if (!parents.mother.empty())
    line += std::string(parents.father.empty() ? "" : ",") + " MOTHER #" + parents.mother;
  if (const std::string p = pedigreeText(parents.pedigree); !p.empty()) line += " (" + p + ")";
  return line;
}

std::optional<SecondParents> readSecondParentsLine(std::string_view line) {
  if (line.substr(0, kSecondParents.size()) != kSecondParents) return std::nullopt;
  SecondParents out;
  if (line.size() > 2 && line.back() == ')') {
    const std::size_t open = line.rfind(" (");
    if (open != std::string_view::npos) {
      out.pedigree = std::string(line.substr(open + 2, line.size() - open - 3));
      line = line.substr(0, open);
    }
  }
  out.father = numberAfter(line, "FATHER #");
  out.mother = numberAfter(line, "MOTHER #");
  return out;
}

std::string pedigreeLine(std::string_view pedigree) {
  return std::string(kPedigree) + pedigreeText(pedigree);
}

std::optional<std::string> readPedigreeLine(std::string_view line) {
  if (line.substr(0, kPedigree.size()) != kPedigree || line.size() == kPedigree.size()) return std::nullopt;
  return std::string(line.substr(kPedigree.size()));
}

std::string keptLine(KeptField field, std::string_view value) {
  return kLabels[static_cast<std::size_t>(field)] + std::string(value);
}

std::optional<std::string> keptValue(const std::vector<std::string>& lines, std::string_view label,
                                     std::pair<std::size_t, std::size_t>& at) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].size() < label.size() + 2 || lines[k].compare(0, label.size(), label) != 0 ||
        lines[k].compare(label.size(), 2, ": ") != 0)
      continue;
    std::string value = lines[k].substr(label.size() + 2);
    // A line the biography wrapped goes on in the next lines: they start
    // with the blank it was wrapped at, or it was cut at full width.
    // A line that just fills the width and is followed by a heading of its
    // own ("FULL PLACE OF DEATH: ...") ended there.
    std::size_t end = k + 1;
    while (end < lines.size() && !lines[end].empty() &&
           (lines[end][0] == ' ' || (lines[end - 1].size() == kEntryLineChars && !startsWithHeading(lines[end]))))
      value += lines[end++];
    at = {k, end};
    return value;
  }
  return std::nullopt;
}

KeptValues readKeptLines(const std::vector<std::string>& lines) {
  KeptValues out;
  for (std::size_t f = 0; f < kKeptFields; ++f) {
    std::string_view label = kLabels[f];
    label.remove_suffix(2);  // ": "
    out.value[f] = keptValue(lines, label, out.lines[f]);
  }
  return out;
}

}  // namespace rw::interchange
