/*
 * Runs a menu as a loop that draws, reads a key and acts on it; the choice is an index from 0,
 * passed to the caller's draw and run.
 */
#include "toolkit/choiceMenu.h"

#include <string>

#include "toolkit/consoleOutput.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyCodes.h"
#include "toolkit/keyReader.h"

namespace rw {

void runChoiceMenu(const ChoiceMenu& menu) {
  int chosen = 0;
  for (;;) {
    menu.draw(chosen);
    const KeyCode k = readKey();
    if (k == key::Esc || k == key::F10) return;
    if (k == key::F1) {
      showHelp(menu.helpFile);
    } else if (k == key::Up) {
      // Adding choices first keeps the remainder from going negative: with 5 choices, 0 moves to
      // 4.
      chosen = (chosen + menu.choices - 1) % menu.choices;
    } else if (k == key::Down) {
      chosen = (chosen + 1) % menu.choices;
    } else if (k == key::Enter) {
      menu.run(chosen);
    } else if ((k >= '1' && k < '1' + menu.choices) || (k == '0' && menu.choices == 10)) {
      chosen = k == '0' ? 9 : k - '1';
      menu.draw(chosen);
      menu.run(chosen);
    }
  }
}

}  // namespace rw
