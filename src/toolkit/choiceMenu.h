// A menu screen of numbered choices, as the programs beyond the data entry
// show them: the caller draws the screen with the chosen line marked, this
// loop moves the choice with Up and Down, runs it on Enter or its digit,
// shows the help file on F1 and ends on Esc or F10.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace rw {

struct ChoiceMenu {
  int choices = 0;  // 1 to 10, typed as their digits (the tenth as 0)
  const char* helpFile = "";
  std::function<void(int chosen)> draw;   // the whole screen, chosen marked
  std::function<void(int chosen)> run;    // the choice's job; the screen is drawn again after it
};

// Runs until Esc or F10.
void runChoiceMenu(const ChoiceMenu& menu);

}  // namespace rw
