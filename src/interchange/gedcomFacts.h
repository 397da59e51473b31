// GEDCOM's facts of a person that the record has no field for, by the item
// heading a set gives them: BURI is BURIED, TITL is TITLE. Import and export
// both map through this one table.
#pragma once
#include <string>
#include <string_view>

namespace rw::interchange {

// The heading of a sex item, exported as SEX.
inline constexpr const char* kSexHeading = "SEX";

struct GedcomFact {
  const char* tag;
  const char* heading;
  bool event;  // an event has a date and a place; an attribute a value
};

// The fact of a tag or of a heading; null when there is none.
const GedcomFact* factOfTag(std::string_view tag);
const GedcomFact* factOfHeading(std::string_view heading);

// A family's events beside its first marriage, kept as lines of the
// biography of one of the couple: "DIVORCED (WITH #2): 1870".
const GedcomFact* familyEventOfTag(std::string_view tag);
const GedcomFact* familyEventOfHeading(std::string_view heading);
// A family with one partner has no spouse slot for its marriage: it is a
// line "MARRIAGE (WITH NOBODY NAMED): 1850, Ashby" like the family's other
// events, which say "(WITH NOBODY NAMED)" too.
const GedcomFact* loneMarriage();
inline constexpr std::string_view kNobodyNamed = "NOBODY NAMED";

// What an event holds beyond its date and place that no field has room
// for: the age, the cause, the agency, an address (on one line); and the date and place of a fact
// whose value is a text (an occupation in 1851 at York). Kept as biography
// lines "AGE AT DEATH: 45" (the label, the event's heading) and given back
// under the event.
struct EventDetail {
  const char* tag;
  const char* label;
  bool ofTextOnly;  // a date or place: an event's own are in its value or fields
};
const EventDetail* eventDetailOfTag(std::string_view tag);
std::string eventDetailLine(const EventDetail& detail, std::string_view heading, std::string_view value);
// The detail a line's label ("AGE AT DEATH") names, and the event's heading
// in it; null when it names none.
const EventDetail* eventDetailOfLabel(std::string_view label, std::string& heading);

// An event as an item or biography value: "12 MAR 1890, OLD MILL", the
// date as the set stores it; its value first when it has one. "Y" alone
// (it happened, nothing more known) stays "Y".
std::string eventValue(std::string_view value, std::string_view date, std::string_view place);
// eventValue's text parted again into a date (empty when it begins with
// none) and a place.
void splitEventValue(const std::string& text, std::string& date, std::string& place);

}  // namespace rw::interchange
