// A vCard file is content lines "group.NAME;PARAM=...:value" between
// BEGIN:VCARD and END:VCARD. A line that begins with a blank or a tab
// continues the one before (folding); in 2.1 a quoted-printable value that
// ends with "=" continues on the next line instead. Anything outside a card
// and any property we do not keep is passed over.
#include "addresses/vcardReader.h"

#include <cctype>

namespace rw::addresses {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The part before the value: up to the first colon outside quotes.
std::size_t valueColon(const std::string& line) {
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '"') quoted = !quoted;
    if (line[k] == ':' && !quoted) return k;
  }
  return std::string::npos;
}

bool isQuotedPrintable(const std::string& line) {
  const std::size_t colon = valueColon(line);
  return colon != std::string::npos &&
         upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

std::vector<std::string> logicalLines(std::string_view bytes) {
  std::vector<std::string> physical;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t nl = bytes.find('\n', from);
    if (nl == std::string_view::npos) nl = bytes.size();
    std::string_view l = bytes.substr(from, nl - from);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    physical.emplace_back(l);
    from = nl + 1;
  }
  std::vector<std::string> out;
  bool qpGoesOn = false;
  for (const std::string& l : physical) {
    if (!out.empty() && qpGoesOn) {
      out.back().pop_back();  // the soft line break's "="
      out.back() += l;
    } else if (!out.empty() && !l.empty() && (l[0] == ' ' || l[0] == '\t')) {
      out.back() += l.substr(1);
    } else {
      out.push_back(l);
    }
    qpGoesOn = !out.back().empty() && out.back().back() == '=' && isQuotedPrintable(out.back());
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string decodeQuotedPrintable(const std::string& v) {
  std::string out;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] == '=' && k + 2 < v.size()) {
      const int hi = hexDigit(v[k + 1]), lo = hexDigit(v[k + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        k += 2;
        continue;
      }
    }
    out.push_back(v[k]);
  }
  return out;
}

// Splits at the separator where no backslash escapes it; the pieces keep
// their escapes.
std::vector<std::string> splitUnescaped(const std::string& v, char separator) {
  std::vector<std::string> out(1);
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] == '\\' && k + 1 < v.size()) {
      out.back() += v[k];
      out.back() += v[++k];
    } else if (v[k] == separator) {
      out.emplace_back();
    } else {
      out.back() += v[k];
    }
  }
  return out;
}

std::string unescape(const std::string& v) {
  std::string out;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] == '\\' && k + 1 < v.size()) {
      const char c = v[++k];
      out += (c == 'n' || c == 'N') ? '\n' : c;
    } else {
      out += v[k];
    }
  }
  return out;
}

std::string firstLine(const std::string& s) {
  std::string out = s.substr(0, s.find('\n'));
  while (!out.empty() && (out.back() == ' ' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string joined(std::initializer_list<std::string> parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) {
    std::string v;
    for (char c : p) {
      if (c == '\n') v += ' ';
      if (c != '\n' && c != '\r') v += c;
    }
    if (v.empty()) continue;
    if (!out.empty()) out += between;
    out += v;
  }
  return out;
}

// The name line of a delivery label, or empty: mail programs write the
// label as the address alone, whose first line is the street; that line
// is no label name, and the card's name stands in for it.
std::string labelNameOf(const std::string& label, const std::string& streetPart, const VcardAddress& a) {
  const std::string first = firstLine(label);
  if (first.empty() || first == firstLine(streetPart) || first == a.street) return {};
  return first;
}

struct Property {
  std::string name;                // upper case, without its group
  std::vector<std::string> types;  // upper case: TYPE values and 2.1's bare parameters
  std::string label;               // the LABEL parameter
  std::string value;               // decoded from quoted-printable, escapes kept
};

bool parseProperty(const std::string& line, Property& p) {
  const std::size_t colon = valueColon(line);
  if (colon == std::string::npos) return false;
  std::vector<std::string> head;
  {
    bool quoted = false;
    head.emplace_back();
    for (char c : line.substr(0, colon)) {
      if (c == '"') quoted = !quoted;
      if (c == ';' && !quoted) {
        head.emplace_back();
      } else {
        head.back() += c;
      }
    }
  }
  p = Property{};
  p.name = upper(head[0]);
  if (const auto dot = p.name.rfind('.'); dot != std::string::npos) p.name.erase(0, dot + 1);
  bool qp = false;
  for (std::size_t k = 1; k < head.size(); ++k) {
    const std::string& param = head[k];
    const auto eq = param.find('=');
    const std::string key = upper(param.substr(0, eq));
    std::string val = eq == std::string::npos ? std::string() : param.substr(eq + 1);
    if (val.size() >= 2 && val.front() == '"' && val.back() == '"') val = val.substr(1, val.size() - 2);
    if (eq == std::string::npos) {
      if (key == "QUOTED-PRINTABLE") qp = true;
      p.types.push_back(key);
    } else if (key == "TYPE") {
      for (const std::string& t : splitUnescaped(val, ',')) p.types.push_back(upper(t));
    } else if (key == "ENCODING") {
      qp = upper(val) == "QUOTED-PRINTABLE";
    } else if (key == "LABEL") {
      p.label = unescape(val);
    }
  }
  p.value = line.substr(colon + 1);
  if (qp) p.value = decodeQuotedPrintable(p.value);
  return true;
}

bool has(const std::vector<std::string>& types, const char* t) {
  for (const std::string& s : types)
    if (s == t) return true;
  return false;
}

}  // namespace

std::vector<Vcard> readVcards(std::string_view bytes) {
  std::vector<Vcard> cards;
  bool inCard = false;
  std::vector<std::string> otherPhones;
  std::string separateLabel;  // 2.1 and 3.0 keep the label as a line of its own
  for (const std::string& line : logicalLines(bytes)) {
    Property p;
    if (!parseProperty(line, p)) continue;
    const std::string value = upper(p.value);
    if (p.name == "BEGIN" && value == "VCARD") {
      cards.emplace_back();
      inCard = true;
      otherPhones.clear();
      separateLabel.clear();
      continue;
    }
    if (!inCard) continue;
    Vcard& c = cards.back();
    if (p.name == "END" && value == "VCARD") {
      inCard = false;
      for (const std::string& t : otherPhones) {
        if (c.homePhone.empty()) {
          c.homePhone = t;
        } else if (c.workPhone.empty()) {
          c.workPhone = t;
        }
      }
      // A label line of its own that begins with one of the streets is a
      // delivery address, for none of them a name.
      for (const VcardAddress& a : c.addresses)
        if (labelNameOf(separateLabel, a.street, a).empty()) separateLabel.clear();
      for (VcardAddress& a : c.addresses)
        if (a.label.empty()) a.label = firstLine(separateLabel);
    } else if (p.name == "FN") {
      c.fullName = unescape(p.value);
    } else if (p.name == "N") {
      const auto parts = splitUnescaped(p.value, ';');
      c.surname = unescape(parts[0]);
      if (parts.size() > 1)
        c.given = joined({unescape(parts[1]), parts.size() > 2 ? unescape(parts[2]) : ""}, " ");
    } else if (p.name == "ADR") {
      auto parts = splitUnescaped(p.value, ';');
      parts.resize(7);
      VcardAddress a;
      a.street = joined({unescape(parts[0]), unescape(parts[1]), unescape(parts[2])}, ", ");
      a.city = joined({unescape(parts[3]), unescape(parts[4])}, " ");
      a.zip = joined({unescape(parts[5])}, " ");
      a.label = labelNameOf(p.label, unescape(parts[2]), a);
      a.work = has(p.types, "WORK");
      c.addresses.push_back(std::move(a));
    } else if (p.name == "LABEL") {
      if (separateLabel.empty()) separateLabel = unescape(p.value);
    } else if (p.name == "TEL") {
      std::string number = unescape(p.value);
      if (upper(number.substr(0, 4)) == "TEL:") number.erase(0, 4);
      if (number.empty()) continue;
      if (has(p.types, "WORK") && c.workPhone.empty()) {
        c.workPhone = number;
      } else if (has(p.types, "HOME") && c.homePhone.empty()) {
        c.homePhone = number;
      } else if (!has(p.types, "FAX") && !has(p.types, "PAGER")) {
        otherPhones.push_back(number);
      }
    } else if (p.name == "NOTE") {
      if (c.note.empty()) c.note = unescape(p.value);
    }
  }
  if (inCard) cards.pop_back();  // a card cut off before its end is not taken
  return cards;
}

}  // namespace rw::addresses
