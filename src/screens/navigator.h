// The form navigator: walks a screen's field table, edits each field with
// the field editor and pairs names with numbers through the name index.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screens/fieldTable.h"
#include "store/nameIndex.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyCodes.h"

namespace rw {

// What the table's edges do with the keys that would leave it.
enum class FormMode {
  // The person form: Up, Down, Home and End stop at the first or last entry.
  stayInside,
  // A window's page: Up or Home on an entry without an up jump, Down, End or
  // Enter on one without a down jump end the form with that key (Enter as 0),
  // so the caller can turn the page.
  leaveAtEdges,
};

// A name and number pair the calling screen shows besides the table's own
// buffers. When either changes (and the name is not still waiting for its
// number), the form ends so the caller can load whom the pair names.
struct WatchedPair {
  const std::string* name;
  const std::string* number;
};
using WatchedPairs = std::vector<WatchedPair>;

// A form of text lines that takes what is typed past the end of a line:
// the navigator then ends with key::LineFull, the current field on that
// line and the overflow here, and the caller moves the word on. startAt is
// where the cursor starts in the start entry (the caller's word for where
// typing goes on); the navigator uses it once.
struct LineWrap {
  FieldOverflow overflow;
  int startAt = 0;
  // Whether the line of this entry may hand its overflow on; when not, a
  // full line keeps the editor's plain rule (the bell, and nothing moves).
  std::function<bool(int entry)> takes;
};

// Edits the table from entry start until a key ends it. Pairs (a name
// entry followed by a number entry) are matched through names; a name the
// index lacks is offered the next free number; a number field takes digits
// only. currentField is set to the entry last edited.
KeyCode navigateForm(NameIndex& names, int& currentField, const FieldTable& table,
                     const FieldBuffers& buffers, int start, FormMode mode, const WatchedPairs& watched = {},
                     LineWrap* wrap = nullptr, std::uint16_t* changeCount = nullptr);
void showFormValues(const FieldTable& table, const FieldBuffers& buffers);
void resolveNameField(NameIndex& names, std::string& name, std::string& number);
// True when name and number name two people: the user is told and the
// number becomes the name's own (or empty).
bool checkNamePair(NameIndex& names, std::string& name, std::string& number);

}  // namespace rw
