/*
 * Edits the text in a fixed set of slots, shifting whole lines to insert or delete. A slot holding
 * one space counts as text when the window scrolls, yet trailing blank lines are dropped on
 * saving.
 */
#include "editor/textBuffer.h"

namespace rw::editor {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\0'; }

}  // namespace

void TextBuffer::clear() {
  for (auto& l : lines_) l.clear();
}

void TextBuffer::assign(const std::vector<std::string>& lines) {
  // Without this, a shorter text would leave the previous one's lines below it.
  clear();
  for (std::size_t i = 0; i < lines.size() && i < lines_.size(); ++i)
    lines_[i] = lines[i].substr(0, kLineChars);
}

bool TextBuffer::windowHoldsText(int top) const {
  for (int k = 0; k < kWindowLines && top + k < kBufferLines; ++k)
    if (holdsText(top + k)) return true;
  return false;
}

void TextBuffer::center(int i) {
  std::string& s = line(i);
  std::size_t from = 0;
  while (from < s.size() && static_cast<unsigned char>(s[from]) >= 1 &&
         static_cast<unsigned char>(s[from]) <= 32)
    ++from;
  std::size_t to = s.size();
  while (to > from && static_cast<unsigned char>(s[to - 1]) <= 32) --to;
  std::string core = s.substr(from, to - from);
  if (core.empty()) {
    s.clear();
    return;
  }
  // An odd spare column goes to the left: 5 characters get (71 - 5) / 2 = 33 spaces, leaving 32 on
  // the right.
  const std::size_t pad = (kLineChars + 1 - core.size()) / 2;
  s = std::string(pad, ' ') + core;
}

void TextBuffer::insertLine(int i) {
  // Goes from the bottom up; the other way, line i would be copied into every slot below.
  for (int k = kBufferLines - 1; k > i; --k) line(k) = line(k - 1);
  line(i) = " ";
}

void TextBuffer::deleteLine(int i) {
  for (int k = i; k < kBufferLines - 1; ++k) line(k) = line(k + 1);
  line(kBufferLines - 1) = " ";
}

std::vector<std::string> TextBuffer::savedLines() const {
  int last = kBufferLines - 1;
  std::size_t cut = 0;
  // With no text at all, last ends at -1 and the result stays empty.
  for (; last >= 0; --last) {
    const std::string& s = line(last);
    std::size_t end = s.size();
    while (end > 0 && isBlank(s[end - 1])) --end;
    if (end > 0) {
      cut = end;
      break;
    }
  }
  std::vector<std::string> out;
  for (int k = 0; k <= last; ++k) out.push_back(k == last ? line(k).substr(0, cut) : line(k));
  return out;
}

}  // namespace rw::editor
