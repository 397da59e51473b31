/*
 * Converts names between the index's surname-first form and GEDCOM's slashes around the surname,
 * and tidies blanks the same way in both directions. fromGedcomName chooses between a blank and a
 * comma as separator by how toGedcomName will later split the result, so the two must change
 * together. gedcomNameShape gives the spelling to compare that result with.
 */
#include "interchange/gedcomNames.h"

namespace rw::interchange {
namespace {

std::string trim(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Blanks inside collapsed to one.
std::string squeeze(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Leading blanks go too, since nothing has been written yet when they are met.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string toGedcomName(std::string_view stored) {
  const std::string name = squeeze(stored);
  std::string surname, given;
  const auto comma = name.find(',');
  if (comma != std::string::npos) {
    // Only the first comma divides, so later ones stay in the given names: "JONES, MARY, ANN"
    // becomes "MARY, ANN /JONES/".
    surname = trim(name.substr(0, comma));
    given = trim(name.substr(comma + 1));
  } else {
    const auto blank = name.find(' ');
    // With no blank the whole name is the surname, as substr takes npos for the rest of the
    // string.
    surname = name.substr(0, blank);
    if (blank != std::string::npos) given = trim(name.substr(blank + 1));
  }
  // A slash would end the surname early for the reader.
  for (auto& c : surname)
    if (c == '/') c = ' ';
  return given.empty() ? "/" + surname + "/" : given + " /" + surname + "/";
}

std::string fromGedcomName(std::string_view gedcom) {
  const auto open = gedcom.find('/');
  // Without slashes nothing is marked as the surname: all of it is given names.
  if (open == std::string_view::npos) {
    const std::string given = squeeze(trim(gedcom));
    return given.empty() ? given : ", " + given;
  }
  // When the closing slash is missing, the surname runs to the end of the value and there is no
  // suffix.
  const auto close = gedcom.find('/', open + 1);
  const std::string given = squeeze(trim(gedcom.substr(0, open)));
  const std::string surname = squeeze(
      trim(gedcom.substr(open + 1, close == std::string_view::npos ? gedcom.npos : close - open - 1)));
  const std::string suffix = close == std::string_view::npos ? "" : squeeze(trim(gedcom.substr(close + 1)));
  std::string rest = given;
  if (!suffix.empty()) rest += (rest.empty() ? "" : " ") + suffix;
  // A leading comma is an empty surname, so the given names stay given names.
  if (surname.empty()) return rest.empty() ? rest : ", " + rest;
  // "Mary /Van Dyke/" must become "Van Dyke, Mary": with only a blank between, toGedcomName would
  // take "Van" alone as the surname. A comma in the given names would likewise be taken as the
  // divider.
  const bool commaForm = surname.find(' ') != std::string::npos || surname.find(',') != std::string::npos ||
                         rest.find(',') != std::string::npos;
  // The trailing comma keeps a surname of several words whole when no given name follows it.
  if (rest.empty()) return commaForm ? surname + "," : surname;
  return surname + (commaForm ? ", " : " ") + rest;
}

// Unlike fromGedcomName, this leaves the suffix after the surname, so "John /Jones/ Jr." does not
// match the "John Jr. /Jones/" that comes back from the stored form.
std::string gedcomNameShape(std::string_view gedcom) {
  const auto open = gedcom.find('/');
  if (open == std::string_view::npos) return squeeze(trim(gedcom));
  const auto close = gedcom.find('/', open + 1);
  const std::string given = squeeze(trim(gedcom.substr(0, open)));
  const std::string surname = squeeze(
      trim(gedcom.substr(open + 1, close == std::string_view::npos ? gedcom.npos : close - open - 1)));
  const std::string suffix = close == std::string_view::npos ? "" : squeeze(trim(gedcom.substr(close + 1)));
  std::string out = given.empty() ? "" : given + " ";
  out += "/" + surname + "/";
  return suffix.empty() ? out : out + " " + suffix;
}

}  // namespace rw::interchange
