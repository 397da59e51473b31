// The alert box and the prompt box, drawn over the screen and taken away
// again, and the block frame they are drawn in.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "toolkit/keyCodes.h"
#include "toolkit/screenImage.h"

namespace rw {

// What the alert box waits for before it closes.
enum class AlertWait {
  ThreeSeconds,  // a pause on the clock
  Answer,        // a one-character answer, which alertBox returns
  None,          // closed at once
};

// The characters an alert line holds; a longer line is cut there.
constexpr std::size_t kAlertLineWidth = 44;

// Returns the answer's character for AlertWait::Answer, otherwise 0.
int alertBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
             AlertWait wait);
KeyCode promptBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string& answer,
                  int size);
// The prompt box with a field of width cells for an answer of up to
// maxChars characters, which scrolls within it (a path, say).
KeyCode promptBoxScrolling(std::string_view line1, std::string_view line2, std::string_view line3,
                           std::string& answer, int maxChars, int width);

// A sentence broken between words into lines of an alert, as many as
// count (at most 3); what does not fit in them is cut.
std::array<std::string, 3> alertLines(std::string_view text, std::size_t count = 3);

// An empty window of cols x rows in the boxes' double-line style.
ScreenImage blockFrame(int cols, int rows);

}  // namespace rw
