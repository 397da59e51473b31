// The editor's text: 450 line slots of at most 70 characters. An empty
// slot holds no text; a slot with a space in it does.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace rw::editor {

inline constexpr int kBufferLines = 450;
inline constexpr int kWindowLines = 16;
inline constexpr int kLastTop = kBufferLines - kWindowLines;  // 434
inline constexpr int kLineChars = 70;

class TextBuffer {
 public:
  void clear();
  // Lines past the buffer's end are not taken; the loader refuses such texts.
  void assign(const std::vector<std::string>& lines);

  std::string& line(int i) { return lines_[static_cast<std::size_t>(i)]; }
  const std::string& line(int i) const { return lines_[static_cast<std::size_t>(i)]; }

  bool holdsText(int i) const { return !line(i).empty(); }
  // Whether any of the 16 lines from top holds text.
  bool windowHoldsText(int top) const;

  // Leading codes 1 to 32 and trailing codes 0 to 32 go; what is left is
  // put in the middle of the 70 columns. Accented letters (128 to 255) are
  // text. A line of blanks becomes empty.
  void center(int i);
  // Lines i.. move down one (the last is lost); line i becomes one space.
  void insertLine(int i);
  // Lines i+1.. move up one; the last line becomes one space.
  void deleteLine(int i);

  // The text as saved: every line up to the last one holding a character
  // other than a space or NUL, that line cut right after it. Empty when
  // there is no such character.
  std::vector<std::string> savedLines() const;

 private:
  std::array<std::string, kBufferLines> lines_;
};

}  // namespace rw::editor
