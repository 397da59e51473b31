// The one-line field editor through which every typed value passes, and the
// small display routines that go with it.
#include "toolkit/fieldEditor.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/cursorShape.h"
#include "toolkit/displayMode.h"
#include "toolkit/keyReader.h"

namespace rw {

namespace {

constexpr int kMaxFieldSize = 100;  // the editor's working buffer

std::uint8_t messageAttribute() {
  return monochrome() ? kNormalAttr : attribute(Colour::LightCyan, Colour::Black);
}

// Field output never wraps: a character in the last column stays there with
// the cursor, so that a field ending in column 80 (of row 25 above all)
// cannot push the cursor to the next row or scroll the screen.
void printInRow(std::string_view text) {
  auto& v = platform::video();
  for (char c : text) {
    if (v.cursorCol() < platform::VideoBuffer::kCols)
      v.putChar(static_cast<std::uint8_t>(c));
    else
      v.setCell(v.cursorCol(), v.cursorRow(), {static_cast<std::uint8_t>(c), v.attribute()});
  }
}

bool allBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// One editing session. Field positions count from the column where the
// cursor stood on entry; `cur_` is where the screen cursor stands in those
// terms, `p_` the edit position. Outside of a screen update the two agree.
class FieldEditor {
 public:
  FieldEditor(std::string_view value, int size, const FieldRules& rules) : n_(size), rules_(rules) {
    auto& v = platform::video();
    originCol_ = v.cursorCol();
    originRow_ = v.cursorRow();
    std::string_view entry = value.substr(0, std::min(value.find('\0'), value.size()));
    entry = entry.substr(0, std::min<std::size_t>(entry.size(), n_ - 1));
    original_.assign(entry);
    work_ = original_;
  }

  const std::string& value() const { return value_; }

  KeyCode run() {
    auto& st = editorState();
    setTextAttribute(fieldEditingAttribute());
    paint();
    if (rules_.startAt > 0) {
      p_ = std::min(rules_.startAt, length());
      print(std::string_view(work_).substr(0, static_cast<std::size_t>(p_)));
    }
    KeyCode k = 0;
    for (;;) {
      setCursorShape(st.insertMode ? CursorShape::HalfBlock : CursorShape::Block);
      k = readKey();
      setCursorShape(CursorShape::Hidden);
      if (st.forceUppercase && k >= 'a' && k <= 'z') k = static_cast<KeyCode>(k - 'a' + 'A');
      // Tab moves on like Right and any unlisted extended key acts as Left,
      // so that Tab (and Shift+Tab) leave a field in replace mode.
      if (k == key::Tab)
        k = key::Right;
      else if (k == key::Other)
        k = key::Left;
      if (act(k, st.insertMode)) break;
    }
    if (overflowed_) return finishOverflow();
    return finish(k, st.insertMode);
  }

 private:
  int length() const { return static_cast<int>(work_.size()); }
  bool hasCharAt(int pos) const { return pos >= 0 && pos < length(); }

  // Returns true when the key ends editing.
  bool act(KeyCode k, bool insert) {
    switch (k) {
      case 0:
      case key::Bar:
        return false;  // the bar separates fields in the data files
      case key::Ins:
        if (!insert) {
          editorState().insertMode = true;
        } else {
          editorState().insertMode = false;
          backTo(0);
          p_ = 0;
        }
        return false;
      case key::Del:
        if (hasCharAt(p_)) {
          work_.erase(static_cast<std::size_t>(p_), 1);
          repaintFrom(p_);
        }
        return false;
      case key::Backspace:
        backspace(insert);
        return false;
      case key::Esc:
        return true;
      case key::Right:
        if (!insert) return true;
        if (p_ < n_ && hasCharAt(p_)) {
          print(std::string_view(&work_[p_], 1));
          ++p_;
        }
        return false;
      case key::Left:
        if (!insert) return true;
        if (p_ > 0) {
          backTo(p_ - 1);
          --p_;
        }
        return false;
      case key::Up:
      case key::Down:
        return true;
      case key::Home:
        if (!insert || p_ == 0) return true;
        backTo(0);
        p_ = 0;
        return false;
      case key::End:
        if (!insert || p_ >= n_ || !hasCharAt(p_)) return true;
        print(std::string_view(work_).substr(p_));
        p_ = length();
        return false;
      case key::PgUp:
      case key::PgDn:
        return true;
      default:
        break;
    }
    if (k >= key::F1 && k <= key::F10) return true;
    if (k == key::LineFeed || k == key::Enter) return true;
    if (k < 32) return true;  // the caller receives the control code
    if (rules_.digitsOnly && (k < '0' || k > '9')) {
      ringBell();
      return false;
    }
    return typed(static_cast<char>(static_cast<unsigned char>(k)), insert);
  }

  // Hands a character that would be lost to the caller that takes it;
  // true when editing ends so.
  bool overflow(char c, bool insert) {
    if (rules_.overflow == nullptr || n_ < 2) return false;
    const bool atEnd = p_ == n_ - 1;
    if (!atEnd && !(insert && length() >= n_ - 1)) return false;
    std::string text = work_;
    text.insert(static_cast<std::size_t>(std::min(p_, length())), 1, c);
    rules_.overflow->text = std::move(text);
    rules_.overflow->cursor = p_ + 1;
    overflowed_ = true;
    return true;
  }

  // Returns true when the character ended editing (see FieldRules::overflow).
  bool typed(char c, bool insert) {
    if (overflow(c, insert)) return true;
    if (p_ == n_ - 1) {
      // Field full: the last position takes the character, nothing moves.
      if (n_ >= 2) {
        work_[n_ - 2] = c;
        left(1);
        print(std::string_view(&c, 1));
      }
      ringBell();
      return false;
    }
    if (insert) {
      work_.insert(static_cast<std::size_t>(p_), 1, c);
      if (length() > n_ - 1) work_.resize(n_ - 1);
      print(std::string_view(work_).substr(p_));
      ++p_;
      backTo(p_);
      return false;
    }
    print(std::string_view(&c, 1));
    if (hasCharAt(p_))
      work_[p_] = c;
    else
      work_.push_back(c);
    if (p_ == 0 && !original_.empty()) {
      // The first key typed visibly replaces the whole old value.
      underscores(n_ - 2);
      backTo(1);
    }
    ++p_;
    return false;
  }

  void backspace(bool insert) {
    if (p_ == 0) {
      ringBell();
      return;
    }
    if (insert) {
      work_.erase(static_cast<std::size_t>(p_ - 1), 1);
      backTo(p_ - 1);
      --p_;
      repaintFrom(p_);
      return;
    }
    left(1);
    underscores(1);
    backTo(p_ - 1);
    --p_;
    if (p_ == 0) {
      // Backing up to the start gives the old value back.
      work_ = original_;
      paint();
      ringBell();
    }
  }

  KeyCode finish(KeyCode k, bool insert) {
    if (p_ == 1 && !work_.empty() && static_cast<unsigned char>(work_[0]) <= 32) work_.clear();
    if (!insert && p_ > 0 && length() > p_) work_.resize(static_cast<std::size_t>(p_));
    backTo(0);
    std::string value = work_.substr(0, static_cast<std::size_t>(n_ - 1));
    showFieldValue(value, n_);
    if (allBlank(value)) value.clear();
    value_ = std::move(value);
    return (k == key::Enter || k == key::LineFeed) ? 0 : k;
  }

  // The line is whole (the caller moves part of it on), so none of the
  // leaving rules that cut or empty a value apply.
  KeyCode finishOverflow() {
    backTo(0);
    showFieldValue(work_, n_);
    value_ = work_;
    return key::LineFull;
  }

  // The value, underscores up to the last position, cursor back at 0.
  void paint() {
    print(work_);
    underscores(n_ - 1 - length());
    backTo(0);
  }

  // The value from pos to its end and underscores to the last position;
  // the cursor ends at pos.
  void repaintFrom(int pos) {
    print(std::string_view(work_).substr(static_cast<std::size_t>(pos)));
    underscores(n_ - 1 - length());
    backTo(pos);
  }

  void print(std::string_view s) {
    printInRow(s);
    cur_ += static_cast<int>(s.size());
  }

  void underscores(int count) {
    if (count > 0) print(std::string(static_cast<std::size_t>(count), '_'));
  }

  // Cursor moves to the left are backspaces on standard output, which
  // move without erasing.
  void left(int count) {
    for (int i = 0; i < count; ++i) stdoutPrint("\b");
    cur_ -= count;
    // A field that runs into the last column wraps the cursor, which a
    // backspace cannot undo; put it where it belongs.
    auto& v = platform::video();
    const int col = originCol_ + cur_;
    if (col >= 1 && col <= platform::VideoBuffer::kCols &&
        (v.cursorCol() != col || v.cursorRow() != originRow_))
      v.gotoXY(col, originRow_);
  }

  // Moves the screen cursor back to a field position; p_ is the caller's.
  void backTo(int pos) {
    if (cur_ > pos) left(cur_ - pos);
  }

  int n_;
  FieldRules rules_;
  bool overflowed_ = false;
  int originCol_ = 1;
  int originRow_ = 1;
  int p_ = 0;
  int cur_ = 0;
  std::string original_;
  std::string work_;
  std::string value_;
};

}  // namespace

std::uint8_t fieldEditingAttribute() {
  return monochrome() ? kReverseAttr : attribute(Colour::Red, Colour::LightGrey);
}
std::uint8_t fieldValueAttribute() {
  return monochrome() ? kReverseAttr : attribute(Colour::LightGrey, Colour::Red);
}

EditorState& editorState() {
  static EditorState state;
  return state;
}

void setReplaceMode() { editorState().insertMode = false; }
void setInsertMode() { editorState().insertMode = true; }

KeyCode editField(std::string& buffer, int size) { return editField(buffer, size, FieldRules{}); }

KeyCode editField(std::string& buffer, int size, const FieldRules& rules) {
  if (size < 1) return 0;
  FieldEditor editor(buffer, std::min(size, kMaxFieldSize), rules);
  KeyCode k = editor.run();
  buffer = editor.value();
  return k;
}

void showFieldValue(std::string_view text, int size) {
  setTextAttribute(fieldValueAttribute());
  printInRow(text);
  int count = size - 1 - static_cast<int>(text.size());
  if (count > 0) printInRow(std::string(static_cast<std::size_t>(std::min(count, 80)), '_'));
}

void printMessage(std::string_view text) {
  setTextAttribute(messageAttribute());
  for (char c : text) {
    if (c == '\n') stdoutPrint("\r");
    consolePrint(std::string_view(&c, 1));
  }
}

KeyCode waitForEnter() {
  stdoutPrint("\r\n");
  clearToLineEnd();
  printMessage("        Press <ENTER> to continue ");
  std::string answer;
  KeyCode k = editField(answer, 2);
  if (k == key::Esc) ++editorState().escapeCount;
  return k;
}

}  // namespace rw
