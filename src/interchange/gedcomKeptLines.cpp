#include "interchange/gedcomKeptLines.h"

#include "store/personEntries.h"

namespace rw::interchange {
namespace {

constexpr const char* kLabels[kKeptFields] = {"FULL NAME: ", "FULL DATE OF BIRTH: ", "FULL PLACE OF BIRTH: ",
                                              "FULL DATE OF DEATH: ", "FULL PLACE OF DEATH: "};

constexpr NamePart kNameParts[] = {
    {"NICK", "NICKNAME"}, {"NPFX", "NAME PREFIX"}, {"SPFX", "SURNAME PREFIX"}, {"NSFX", "NAME SUFFIX"}};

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
    std::size_t end = k + 1;
    while (end < lines.size() && !lines[end].empty() &&
           (lines[end][0] == ' ' || lines[end - 1].size() == kEntryLineChars))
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
