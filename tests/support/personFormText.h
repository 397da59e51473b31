// The text of the person form as the user sees it (rows 1 to 22), written
// out here once for the screen-level and the end-to-end tests to compare
// with: the title with the set's name and the output device, the item rows
// with their headings.
#pragma once
#include <array>
#include <string>

namespace rw::test {

inline const char* const kPersonFormRows[22] = {
    "                              GENEALOGICAL INFORMATION",
    "",
    "         NAME ______________________________   NUMBER _____",
    "",
    "     PLACE OF BIRTH ________________________   DATE OF BIRTH ___________",
    "     PLACE OF DEATH ________________________   DATE OF DEATH ___________",
    "       MOTHER ______________________________   NUMBER _____",
    "       FATHER ______________________________   NUMBER _____",
    "    SPOUSE #1 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "    SPOUSE #2 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "    SPOUSE #3 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "    SPOUSE #4 ______________________________   NUMBER _____",
    "  PLACE OF MARRIAGE ________________________   DATE ___________",
    "                                               _______________________________",
    "                                               _______________________________",
    "                                               _______________________________",
    "                                               _______________________________",
    "                                               _______________________________",
    "",
};

// Row r (1 to 22) of the form for this set name, device and item headings
// (each heading ends in column 44), padded with blanks to 80 columns.
inline std::string personFormRow(int r, const std::string& base, const std::string& device,
                                 const std::array<std::string, 5>& headings) {
  std::string row = kPersonFormRows[r - 1];
  row.resize(80, ' ');
  if (r == 1) {
    row.replace(1, base.size() + 2, "[" + base + "]");
    row.replace(77 - device.size(), device.size() + 2, "<" + device + ">");
  } else if (r >= 17 && r <= 21) {
    const std::string& h = headings[static_cast<std::size_t>(r - 17)];
    row.replace(44 - h.size(), h.size(), h);
  }
  return row;
}

}  // namespace rw::test
