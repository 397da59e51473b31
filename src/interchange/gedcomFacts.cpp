/*
 * Fixed tables pair each GEDCOM tag with the heading a set uses, and the lookups search them from
 * either side, so a tag turned into a heading can be turned back. Matching is exact and
 * case-sensitive, and the first matching row wins. The pointers handed out refer to constant
 * tables, so callers never free them. The remaining functions build and take apart the text kept
 * under those headings: eventDetailLine writes the label that eventDetailOfLabel recognises, and
 * eventValue joins the date and place that splitEventValue parts.
 */
#include "interchange/gedcomFacts.h"

#include "store/storedDate.h"

namespace rw::interchange {
namespace {

constexpr GedcomFact kFacts[] = {
    {"BURI", "BURIED", true},         {"CREM", "CREMATED", true},        {"CHR", "CHRISTENED", true},
    {"BAPM", "BAPTIZED", true},       {"ADOP", "ADOPTED", true},         {"CENS", "CENSUS", true},
    {"EMIG", "EMIGRATED", true},      {"IMMI", "IMMIGRATED", true},      {"NATU", "NATURALIZED", true},
    {"GRAD", "GRADUATED", true},      {"RETI", "RETIRED", true},         {"PROB", "PROBATE", true},
    {"WILL", "WILL", true},           {"CONF", "CONFIRMED", true},       {"FCOM", "FIRST COMMUNION", true},
    {"ORDN", "ORDAINED", true},       {"BARM", "BAR MITZVAH", true},     {"BASM", "BAS MITZVAH", true},
    {"BLES", "BLESSED", true},        {"CHRA", "ADULT CHRISTENING", true}, {"TITL", "TITLE", false},
    {"EDUC", "EDUCATION", false},     {"NATI", "NATIONALITY", false},    {"DSCR", "DESCRIPTION", false},
    {"PROP", "PROPERTY", false},      {"NCHI", "NUMBER OF CHILDREN", false}, {"NMR", "NUMBER OF MARRIAGES", false},
    {"CAST", "CASTE", false},         {"IDNO", "ID NUMBER", false},      {"SSN", "SOCIAL SECURITY NUMBER", false},
    // Their own items when the set has a slot for them; a line of the biography otherwise.
    {"OCCU", "OCCUPATION", false},    {"RELI", "CHURCH AFFILIATION", false},
};

// Row order matters: MARR stands twice, and a lookup by tag stops at the first, ANOTHER MARRIAGE.
// The second row is reached by its heading alone, which is how loneMarriage gets it. Swapping the
// two would change what familyEventOfTag("MARR") gives.
constexpr GedcomFact kFamilyEvents[] = {
    {"MARR", "ANOTHER MARRIAGE", true}, {"MARR", "MARRIAGE", true},
    {"DIV", "DIVORCED", true},          {"DIVF", "DIVORCE FILED", true},
    {"ANUL", "ANNULLED", true},         {"ENGA", "ENGAGED", true},
    {"MARB", "MARRIAGE BANNS", true},   {"MARC", "MARRIAGE CONTRACT", true},
    {"MARL", "MARRIAGE LICENCE", true}, {"MARS", "MARRIAGE SETTLEMENT", true},
    {"CENS", "CENSUS", true},           {"EVEN", "FAMILY EVENT", true},
};

constexpr EventDetail kEventDetails[] = {{"AGE", "AGE AT", false},   {"CAUS", "CAUSE OF", false},
                                         {"AGNC", "AGENCY OF", false}, {"DATE", "DATE OF", true},
                                         {"PLAC", "PLACE OF", true},   {"ADDR", "ADDRESS OF", false}};

// The fact of a table whose tag or heading (field) is key.
template <std::size_t N>
const GedcomFact* lookUp(const GedcomFact (&table)[N], const char* GedcomFact::*field, std::string_view key) {
  for (const auto& f : table)
    if (key == f.*field) return &f;
  return nullptr;
}

}  // namespace

const GedcomFact* familyEventOfTag(std::string_view tag) { return lookUp(kFamilyEvents, &GedcomFact::tag, tag); }

const GedcomFact* familyEventOfHeading(std::string_view heading) {
  return lookUp(kFamilyEvents, &GedcomFact::heading, heading);
}

const GedcomFact* loneMarriage() { return familyEventOfHeading("MARRIAGE"); }

const GedcomFact* factOfTag(std::string_view tag) { return lookUp(kFacts, &GedcomFact::tag, tag); }

const GedcomFact* factOfHeading(std::string_view heading) { return lookUp(kFacts, &GedcomFact::heading, heading); }

const EventDetail* eventDetailOfTag(std::string_view tag) {
  for (const auto& d : kEventDetails)
    if (tag == d.tag) return &d;
  return nullptr;
}

std::string eventDetailLine(const EventDetail& detail, std::string_view heading, std::string_view value) {
  return std::string(detail.label) + " " + std::string(heading) + ": " + std::string(value);
}

// heading is written only on a match; on null it keeps what the caller had in it.
const EventDetail* eventDetailOfLabel(std::string_view label, std::string& heading) {
  for (const auto& d : kEventDetails) {
    const std::string_view l = d.label;
    // The label must be followed by a space and at least one more character, so heading is never
    // empty. "AGE AT DEATH" has 12 characters against 6 + 1, has its space at index 6, and gives
    // "DEATH" from index 7. The size test comes first because it keeps label[l.size()] in range.
    if (label.size() > l.size() + 1 && label.substr(0, l.size()) == l && label[l.size()] == ' ') {
      heading = std::string(label.substr(l.size() + 1));
      return &d;
    }
  }
  return nullptr;
}

std::string eventValue(std::string_view value, std::string_view date, std::string_view place) {
  // "Y" is dropped here so that it does not stand before a known date or place: "Y" with "1870"
  // and "YORK" gives "1870, YORK".
  std::string out = value == "Y" ? std::string() : std::string(value);
  for (std::string_view part : {date, place})
    if (!part.empty()) out += (out.empty() ? "" : ", ") + std::string(part);
  return out.empty() && value == "Y" ? "Y" : out;  // it happened, nothing more known
}

// text must not be the same string as date, which is cleared before text is read.
void splitEventValue(const std::string& text, std::string& date, std::string& place) {
  date.clear();
  // Without a readable date the whole text stays the place.
  place = text;
  // The longest beginning up to a comma that reads as a date.
  for (std::size_t comma = text.rfind(", "); comma != std::string::npos && comma > 0;
       comma = text.rfind(", ", comma - 1)) {
    if (readStoredDate(text.substr(0, comma), false)) {
      date = text.substr(0, comma);
      place = text.substr(comma + 2);
      return;
    }
    if (comma == 0) break;
  }
  // Reached when no beginning before a comma was a date, as with a bare "1870", which has no comma
  // to try.
  if (readStoredDate(text, false)) {
    date = text;
    place.clear();
  }
}

}  // namespace rw::interchange
