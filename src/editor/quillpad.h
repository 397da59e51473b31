// QUILLPAD, the text editor: one person's biography or references gathered
// from their entry file (entry mode), or any text file with a margin of 5
// spaces (file mode, the bibliography among them).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rw::editor {

// Temporary files of entry mode, in the current folder: the other persons'
// blocks, and the person's text (also the work file of every save).
inline constexpr const char* kOthersFile = "EDIT.TMP";
inline constexpr const char* kTextFile = "EDIT1.TMP";

// args are the command line after the program name: none (ask for file
// names), a file name, or a person number and a kind ("1" references, "2"
// biography). Settings must be loaded. Returns the number of data file
// changes made, the exit status.
std::uint16_t runQuillpad(const std::vector<std::string>& args);

}  // namespace rw::editor
