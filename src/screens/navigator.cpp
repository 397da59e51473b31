#include "screens/navigator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "screens/newName.h"
#include "store/settings.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyCodes.h"
#include "toolkit/keyReader.h"

namespace rw {
namespace {

// Entries before the end entry that also have a buffer; a table without an
// end entry, or with fewer buffers than entries, is cut short here.
int entryCount(const FieldTable& table, const FieldBuffers& buffers) {
  const int length = tableLength(table);
  int n = 0;
  while (n < length && n < static_cast<int>(buffers.size()) && buffers[n] != nullptr) ++n;
  return n;
}

// The value with spaces to the field's width, so the offer covers the field.
std::string paddedToField(std::string value, const FieldSpec& f) {
  const std::size_t width = f.size > 1 ? static_cast<std::size_t>(f.size - 1) : 0;
  if (value.size() < width) value.resize(width, ' ');
  return value;
}

void showAt(const FieldSpec& f, const std::string& value) {
  gotoXY(f.column, f.row);
  showFieldValue(value, f.size);
}

// The watched pairs' values, name and number of each in turn.
std::vector<std::string> watchedValues(const WatchedPairs& watched) {
  std::vector<std::string> values;
  values.reserve(2 * watched.size());
  for (const WatchedPair& pair : watched) {
    values.push_back(*pair.name);
    values.push_back(*pair.number);
  }
  return values;
}

// Offers the next free number to a name the index does not know. Returns
// true when the user took it and the name index now holds the new entry.
bool offerNewPerson(NameIndex& names, std::uint16_t* changeCount, const FieldSpec& nameSpec,
                    const FieldSpec& numberSpec, std::string& name, std::string& number,
                    std::string& nameBuffer, std::string& numberBuffer) {
  const std::uint16_t next = names.nextPersonNumber();
  if (next == 0) {
    alertBox(name, "", "NO NUMBER LEFT!",
             "Every number from 1 to " + std::to_string(kHighestPersonNumber) + " is taken",
             AlertWait::ThreeSeconds);
    number.clear();
    numberBuffer.clear();
    showAt(numberSpec, numberBuffer);
    return false;
  }
  const std::uint8_t offer = !monochrome() ? blinking(attribute(Colour::Yellow, Colour::Red))
                                           : blinking(attribute(Colour::Black, Colour::LightGrey));
  setTextAttribute(offer);
  gotoXY(nameSpec.column, nameSpec.row);
  consolePrint(paddedToField(name, nameSpec));
  gotoXY(numberSpec.column, numberSpec.row);
  ringBell();
  setTextAttribute(offer);
  consolePrint(paddedToField(std::to_string(next), numberSpec));

  const KeyCode answer = readKey();
  if (answer == key::Esc) {
    name.clear();
    number.clear();
    nameBuffer.clear();
    numberBuffer.clear();
    showAt(nameSpec, nameBuffer);
    showAt(numberSpec, numberBuffer);
    return false;
  }
  // A name the index could not take keeps no number.
  const bool added = addNewName(names, name, number, "", "", changeCount).ok();
  nameBuffer = name;
  numberBuffer = number;
  showAt(nameSpec, nameBuffer);
  showAt(numberSpec, numberBuffer);
  return added;
}

// Fills the empty name of a pair from the number typed beside it. False
// when no index entry has that number: the user is told, as for a
// mismatched pair, and the number is emptied.
bool nameTheNumber(NameIndex& names, const FieldSpec& nameSpec, const FieldSpec& numberSpec,
                   std::string& nameBuffer, std::string& numberBuffer) {
  std::string name, number = numberBuffer;
  names.matchNameNumber(name, number);
  if (number.empty()) {
    alertBox("", "(#" + numberBuffer + ")", "DATA ERROR!", "No one has this number", AlertWait::ThreeSeconds);
    numberBuffer.clear();
    showAt(numberSpec, numberBuffer);
    return false;
  }
  nameBuffer = name;
  numberBuffer = number;
  showAt(nameSpec, nameBuffer);
  showAt(numberSpec, numberBuffer);
  return true;
}

}  // namespace

void showFormValues(const FieldTable& table, const FieldBuffers& buffers) {
  const int count = entryCount(table, buffers);
  for (int i = 0; i < count; ++i) showAt(table[i], *buffers[i]);
}

void resolveNameField(NameIndex& names, std::string& name, std::string& number) {
  names.resolveNamePattern(name);
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
    // A number typed (or found) in the name field; the number field holds kNumberLen.
    number = name.substr(0, kNumberLen);
    name.clear();
  }
  names.matchNameNumber(name, number);
}

bool checkNamePair(NameIndex& names, std::string& name, std::string& number) {
  if (name.empty() || number.empty()) return false;
  std::string scratch = number;
  names.matchNameNumber(name, scratch);
  if (!scratch.empty()) return false;
  alertBox(name, "(#" + number + ")", "DATA ERROR!", "Mis-matched name and number", AlertWait::ThreeSeconds);
  number.clear();
  names.matchNameNumber(name, number);
  return true;
}

KeyCode navigateForm(NameIndex& names, int& currentField, const FieldTable& table,
                     const FieldBuffers& buffers, int start, FormMode mode, const WatchedPairs& watchedPairs,
                     LineWrap* wrap, std::uint16_t* changeCount) {
  const int count = entryCount(table, buffers);
  if (count == 0) return key::Esc;
  const bool leaveAtEdges = mode == FormMode::leaveAtEdges;
  const auto watched = watchedValues(watchedPairs);
  int i = std::clamp(start, 0, count - 1);
  const int last = count - 1;
  auto advance = [&] {
    if (i < last) ++i;
  };

  for (;;) {
    std::string& value = *buffers[i];
    const std::string before = value;
    gotoXY(table[i].column, table[i].row);
    FieldRules rules;
    rules.digitsOnly = table[i].use == FieldUse::number;
    if (wrap != nullptr) {
      if (!wrap->takes || wrap->takes(i)) rules.overflow = &wrap->overflow;
      rules.startAt = std::exchange(wrap->startAt, 0);
    }
    KeyCode k = editField(value, table[i].size, rules);
    currentField = i;
    if (k == key::Esc || k == key::LineFull) return k;

    if (isPairName(table, count, i) && value != before) {
      std::string name = value;
      // A changed name no longer belongs to the old number (and an emptied
      // one clears it): the name is looked up alone, so a known name finds
      // its own number and only an unknown one is offered a new one.
      std::string number;
      resolveNameField(names, name, number);
      value = name;
      *buffers[i + 1] = number;
      showAt(table[i], value);
      showAt(table[i + 1], *buffers[i + 1]);
      if (!name.empty() && number.empty()) {
        if (!offerNewPerson(names, changeCount, table[i], table[i + 1], name, number, value, *buffers[i + 1]))
          continue;
        i = i + 1;
      }
    } else if (isPairNumber(table, count, i) && value != before) {
      std::string name = *buffers[i - 1];
      std::string number = value;
      if (name.empty() && !number.empty()) {
        // A number typed beside an empty name gets its name at once; a
        // number nobody has is told and taken away.
        if (!nameTheNumber(names, table[i - 1], table[i], *buffers[i - 1], value)) continue;
      } else if (checkNamePair(names, name, number)) {
        value = number;
        continue;
      }
      if (!name.empty() && number.empty()) {
        if (!offerNewPerson(names, changeCount, table[i - 1], table[i], name, number, *buffers[i - 1], value))
          continue;
      }
    }

    // A changed watched pair ends the form so the caller can load what it
    // names; a name still waiting for its number does not.
    const auto now = watchedValues(watchedPairs);
    for (std::size_t p = 0; p < watchedPairs.size(); ++p) {
      const std::string& n = now[2 * p];
      const std::string& num = now[2 * p + 1];
      if (n != watched[2 * p] || num != watched[2 * p + 1]) {
        if (n.empty() || !num.empty()) return k;
        k = 0;
      }
    }

    const FieldSpec& f = table[i];
    switch (k) {
      case 0:
        if (leaveAtEdges && f.downJump == 0) return 0;
        advance();
        break;
      case key::Right:
        advance();
        break;
      case key::Left:
        if (i > 0) --i;
        break;
      // A jump that would leave the table stops at its first or last entry.
      case key::Up:
        if (leaveAtEdges && f.upJump == 0) return key::Up;
        i = std::clamp(i - f.upJump, 0, last);
        break;
      case key::Down:
        if (leaveAtEdges && f.downJump == 0) return key::Down;
        i = std::clamp(i + f.downJump, 0, last);
        break;
      case key::Home:
        if (leaveAtEdges && f.upJump == 0) return key::Home;
        i = 0;
        break;
      case key::End:
        if (leaveAtEdges && f.downJump == 0) return key::End;
        i = last;
        break;
      case key::PgUp:
      case key::PgDn:
        return k;
      default:
        if (k >= key::F1 && k <= key::F10) return k;
        advance();
        break;
    }
  }
}

}  // namespace rw
