// The address book's lines. The reader takes each field through readField
// (control characters dropped, at most the field's size kept); the writer
// keeps each value inside what the reader takes, so a line written here
// reads back as it was meant. Fields past the memo are another program's
// business: they are skipped on reading and not written back.
#include "store/addressBook.h"

#include "platform/dos.h"
#include "platform/fieldReader.h"
#include "store/lineFields.h"
#include "store/settings.h"

namespace rw {
namespace {

constexpr int kNumberSize = kAddressNumberChars + 1, kLabelSize = kAddressLabelChars + 1,
              kPhoneSize = kPhoneChars + 1, kMemoSize = kAddressMemoChars + 1;

// The six fields between the number and the memo, in file order.
struct Middle {
  std::string AddressLine::*field;
  int size;
};
constexpr Middle kMiddle[] = {
    {&AddressLine::labelName, kLabelSize}, {&AddressLine::street, kLabelSize},
    {&AddressLine::city, kLabelSize},      {&AddressLine::zip, kLabelSize},
    {&AddressLine::homePhone, kPhoneSize}, {&AddressLine::workPhone, kPhoneSize},
};

}  // namespace

bool readAddressLine(platform::DosFile& file, AddressLine& line) {
  line = AddressLine{};
  FieldDelimiter d = readField(line.number, kNumberSize, file);
  if (d == FieldDelimiter::end && line.number.empty()) return false;
  for (const Middle& m : kMiddle) {
    if (d != FieldDelimiter::bar) break;
    d = readField(line.*m.field, m.size, file);
  }
  if (d == FieldDelimiter::bar) {
    line.hasMemo = true;
    d = readField(line.memo, kMemoSize, file);
  }
  std::string rest;
  while (d == FieldDelimiter::bar) d = readField(rest, 1, file);
  return true;
}

std::string formatAddressLine(const AddressLine& line) {
  std::string out;
  appendFieldValue(out, line.number, kNumberSize - 1);
  for (const Middle& m : kMiddle) {
    out.push_back('|');
    appendFieldValue(out, line.*m.field, m.size - 1);
  }
  if (line.hasMemo) {
    out.push_back('|');
    appendFieldValue(out, line.memo, kMemoSize - 1);
  }
  return out;
}

bool addressLineBelongsTo(std::string_view line, std::string_view number) {
  return line.substr(0, line.find('|')) == number;
}

Outcome readAddressBook(std::vector<AddressLine>& lines) {
  lines.clear();
  const std::string& name = settings().addressFile;
  auto file = platform::DosFile::open(name, "r");
  if (!file) return platform::dos().exists(name) ? Outcome{Happened::noFile, name} : Outcome{};
  AddressLine a;
  while (readAddressLine(*file, a)) {
    // A blank line is no address: kept, it would come back as "||||||".
    if (formatAddressLine(a) == formatAddressLine(AddressLine{}) && !a.hasMemo) continue;
    lines.push_back(a);
  }
  return {};
}

Outcome writeAddressBook(const std::vector<AddressLine>& lines) {
  const std::string& name = settings().addressFile;
  if (platform::dos().exists(name))
    if (Outcome may = mayRewrite(name); !may.ok()) return may;
  std::string text;
  for (const AddressLine& a : lines) text += formatAddressLine(a) + '\n';
  return replaceContent(kAddressTempName, name, text);
}

}  // namespace rw
