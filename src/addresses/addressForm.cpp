// The form is one screen image with the fields' labels; the navigator
// edits the values where the table puts them. F2 opens the names window on
// the pair, F1 the help; F8 saves when the pair names someone.
#include "addresses/addressForm.h"

#include <string>
#include <vector>

#include "screens/namesWindow.h"
#include "screens/navigator.h"
#include "store/nameLine.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/screenImage.h"

namespace rw::addresses {
namespace {

using namespace utilityScreen;

constexpr int kValueCol = 17, kPairNumberCol = 59, kMemoCol = 9;
// Rows of the form: the pair, then label name, street, city, zip, home
// phone, work phone and memo.
constexpr int kPairRow = 7, kFirstLineRow = 9;

ScreenImage formImage() {
  std::vector<std::string> rows(25);
  rows[0] = "╔══════════════════════════════════════════════════════════════════════════════╗";
  rows[1] = "║                     R O O T W E A V E   A D D R E S S                        ║";
  rows[2] = "║          Enter: next field   F8: save   Esc: leave without a change          ║";
  rows[3] = "╚══════════════════════════════════════════════════════════════════════════════╝";
  rows[kPairRow - 1] = "  PERSON:                                         NUMBER:";
  rows[kFirstLineRow - 1] = "  LABEL NAME:";
  rows[kFirstLineRow + 0] = "  STREET:";
  rows[kFirstLineRow + 1] = "  CITY:";
  rows[kFirstLineRow + 2] = "  ZIP:";
  rows[kFirstLineRow + 3] = "  HOME PHONE:";
  rows[kFirstLineRow + 4] = "  WORK PHONE:";
  rows[kFirstLineRow + 5] = "  MEMO:";
  ScreenImage img = ScreenImage::fromText(80, rows, kScreen);
  img.setAttr(2, 2, 79, 3, kTitle);
  return img;
}

// The navigator's table: entries 0 and 1 are the pair; Up and Down step
// one entry, the pair's two entries counting as one row.
FieldTable formTable() {
  using S = std::int16_t;
  // An address value: its characters and the terminator.
  const auto line = [](int row, std::size_t chars, int up, int down, int column = kValueCol) {
    return FieldSpec{S(column), S(row), S(chars + 1), S(up), S(down), FieldUse::text};
  };
  return {
      recordField(FieldUse::name, kValueCol, kPairRow, 0, 2),
      recordField(FieldUse::number, kPairNumberCol, kPairRow, 1, 1),
      line(kFirstLineRow + 0, kAddressLabelChars, 2, 1),
      line(kFirstLineRow + 1, kAddressLabelChars, 1, 1),
      line(kFirstLineRow + 2, kAddressLabelChars, 1, 1),
      line(kFirstLineRow + 3, kAddressLabelChars, 1, 1),
      line(kFirstLineRow + 4, kPhoneChars, 1, 1),
      line(kFirstLineRow + 5, kPhoneChars, 1, 1),
      line(kFirstLineRow + 6, kAddressMemoChars, 1, 0, kMemoCol),
      kTableEnd,
  };
}

void paintForm() {
  paintFullScreen(formImage().bytes);
  showKeyBar({"HELP", "NAMES", "", "", "", "", "", "SAVE", "", ""});
}

}  // namespace

FormEnd editAddress(const FormContext& context, AddressLine& address) {
  AddressLine a = address;
  std::string name;
  if (!a.number.empty()) {
    std::string number = a.number;
    context.names.matchNameNumber(name, number);  // the name of the number, when it has one
    if (number != a.number) name.clear();
  }
  const FieldTable table = formTable();
  const FieldBuffers buffers = {&name,  &a.number,    &a.labelName, &a.street, &a.city,
                                &a.zip, &a.homePhone, &a.workPhone, &a.memo};
  int current = 0, start = 0;
  paintForm();
  for (;;) {
    showFormValues(table, buffers);
    const KeyCode k = navigateForm(context.names, current, table, buffers, start, FormMode::stayInside);
    start = current;
    if (k == key::Esc) return FormEnd::left;
    if (k == key::F1) {
      showHelp("KINBOOK.HLP");
    } else if (k == key::F2) {
      const std::uint16_t chosen = namesWindow(
          NamesWindowContext{context.names, context.persons, context.changeCount, current, &name, &a.number},
          a.number);
      if (chosen != 0) {
        a.number = std::to_string(chosen);
        name.clear();
        std::string number = a.number;
        context.names.matchNameNumber(name, number);
      }
      start = 0;
      paintForm();
    } else if (k == key::F8) {
      if (name.empty() || !context.names.isSavableNumber(a.number)) {
        alertBox("WHOSE ADDRESS IS IT?", "TYPE A NAME OF THE SET,", "OR A NEW NAME AND ACCEPT ITS NUMBER", "",
                 AlertWait::ThreeSeconds);
        start = 0;
        continue;
      }
      a.hasMemo = !a.memo.empty() || address.hasMemo;
      address = a;
      return FormEnd::saved;
    }
  }
}

}  // namespace rw::addresses
