/*
 * Builds the CSV text in memory, heading and rows through the same record writer, which converts
 * and quotes field by field. The column order stands both in the heading and in the list for each
 * row, so the two must change together.
 */
#include "addresses/csvExport.h"

#include <vector>

#include "interchange/gedcomText.h"

namespace rw::addresses {
namespace {

std::string csvField(const std::string& cp437) {
  const std::string v = interchange::cp437ToUtf8Text(cp437);
  if (v.find_first_of(",\"\n") == std::string::npos) return v;
  std::string out = "\"";
  for (char c : v) {
    // A quote inside a quoted field is doubled: the "old" mill is written as "the ""old"" mill".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void addRecord(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) out += ',';
    out += csvField(fields[k]);
  }
  out += "\n";
}

}  // namespace

std::string csvExport(const BookView& view) {
  std::string out;
  addRecord(out, {"NUMBER", "PERSON", "LABEL NAME", "STREET", "CITY", "ZIP", "HOME PHONE", "WORK PHONE",
                  "MEMO", "DIED"});
  for (const AddressRow& r : view.rows) {
    const AddressLine& a = view.book[r.line];
    addRecord(out, {a.number, r.personName, a.labelName, a.street, a.city, a.zip, a.homePhone, a.workPhone,
                    a.memo, r.died ? "Y" : ""});
  }
  return out;
}

}  // namespace rw::addresses
