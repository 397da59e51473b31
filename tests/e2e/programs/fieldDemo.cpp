// A small full-screen program for the field editor's end-to-end test: it
// edits a name field holding SMITH, listing every key code that ends an
// edit, until Enter; then it shows the value, asks in an alert box and
// shows the answer, and ends on Esc with the answer as its exit status.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "toolkit/boxes.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyCodes.h"
#include "toolkit/keyReader.h"

using namespace rw;

namespace {

void show(int col, int row, const std::string& cp437) {
  gotoXY(col, row);
  setTextAttribute(0x07);
  clearToLineEnd();
  consolePrint(cp437);
}

}  // namespace

int main() {
  platform::TerminalSession session;
  setMonochrome(false);
  clearScreen();
  show(1, 2, "FIELD DEMO");
  show(10, 5, "NAME");
  std::string value = "SMITH";
  std::string codes = "KEYS:";
  for (;;) {
    gotoXY(20, 5);
    KeyCode k = editField(value, 21);
    codes += " " + std::to_string(k);
    show(1, 7, codes);
    show(1, 8, "VALUE: " + value + "|");
    if (k == 0) break;
  }
  int answer = alertBox("FIELD DEMO", "Value kept:", value, "Answer Y or N", AlertWait::Answer);
  show(1, 9, "ALERT: " + std::to_string(answer));
  show(1, 11, "DONE - press Esc");
  while (readKey() != key::Esc) {
  }
  return answer;
}
