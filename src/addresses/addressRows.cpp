/*
 * Orders the address lines for the list, finds a row from typed text and groups rows that share an
 * address. Rows refer to the book by index and households refer to rows by index, so each result
 * holds only for the vectors it was built from.
 */
#include "addresses/addressRows.h"

#include <algorithm>
#include <map>

namespace rw::addresses {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool startsWith(std::string_view value, const std::string& upperText) {
  return value.size() >= upperText.size() && upper(value.substr(0, upperText.size())) == upperText;
}

}  // namespace

std::vector<AddressRow> sortedRows(const std::vector<AddressLine>& book, const PeopleFacts& people) {
  std::vector<AddressRow> rows;
  rows.reserve(book.size());
  std::vector<std::string> keys;
  keys.reserve(book.size());
  for (std::size_t k = 0; k < book.size(); ++k) {
    AddressRow r;
    r.line = k;
    if (const PersonFacts* p = people.find(book[k].number)) {
      r.personName = p->name;
      r.died = p->died();
    }
    // The \x01 sorts below letters, digits and blanks, so "LEE" comes before "LEE ANN" whatever
    // the two persons are called.
    keys.push_back(upper(book[k].labelName) + '\x01' + upper(r.personName));
    rows.push_back(std::move(r));
  }
  // keys stays in file order while the rows move, hence the lookup by line and not by position.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const AddressRow& a, const AddressRow& b) { return keys[a.line] < keys[b.line]; });
  return rows;
}

std::size_t rowStartingWith(const std::vector<AddressRow>& rows, const std::vector<AddressLine>& book,
                            std::string_view text) {
  const std::string t = upper(text);
  // An empty text would otherwise match the first row.
  if (t.empty()) return rows.size();
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (startsWith(book[rows[k].line].labelName, t)) return k;
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (startsWith(rows[k].personName, t)) return k;
  return rows.size();
}

std::vector<Household> households(const std::vector<AddressRow>& rows, const std::vector<AddressLine>& book) {
  std::vector<Household> out;
  std::map<std::string, std::size_t> byAddress;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const AddressLine& a = book[rows[k].line];
    const std::string key = nameKey(a.street) + '\x01' + nameKey(a.city) + '\x01' + nameKey(a.zip);
    if (!nameKey(a.street).empty()) {
      // out.size() is the index the push_back below will fill; for a known address emplace keeps
      // the earlier index.
      auto [it, added] = byAddress.emplace(key, out.size());
      if (!added) {
        out[it->second].rows.push_back(k);
        continue;
      }
    }
    out.push_back(Household{{k}});
  }
  return out;
}

}  // namespace rw::addresses
