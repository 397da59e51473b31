#include "store/editorText.h"

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/tempFiles.h"

namespace rw {
namespace {

// One more than a line holds, so that a longer line shows itself.
constexpr int kProbeSize = static_cast<int>(kEntryLineChars) + 2;

void dropMargin(platform::DosFile& in) {
  for (int k = 0; k < kMarginSpaces; ++k) {
    const long at = in.tell();
    if (in.getc() != ' ') {
      in.seek(at);
      return;
    }
  }
}

// Whether the field reader would drop a byte of the file: a control
// character other than a line end (a Ctrl+Z is allowed as the last byte,
// where DOS editors put it), a CR not followed by LF, or code 255.
bool holdsDroppedBytes(const std::string& name) {
  auto in = platform::DosFile::open(name, "rb");
  if (!in) return false;
  const long size = in->size();
  long at = 0;
  bool pendingCR = false;
  for (int c; (c = in->getc()) >= 0; ++at) {
    if (pendingCR && c != '\n') return true;
    pendingCR = c == '\r';
    if (c == '\r' || c == '\n') continue;
    if (c == 0x1A && at == size - 1) continue;
    if (c < 32 || c == 255) return true;
  }
  return pendingCR;
}

}  // namespace

TextLoad loadEditorText(const std::string& name, TextMargin margin, int maxLines,
                        std::vector<std::string>& lines) {
  lines.clear();
  auto in = platform::DosFile::open(name, "r");
  if (!in) return platform::dos().exists(name) ? TextLoad::Unreadable : TextLoad::Loaded;
  if (margin == TextMargin::FiveSpaces && holdsDroppedBytes(name)) return TextLoad::HoldsControl;
  std::string line;
  for (;;) {
    if (margin == TextMargin::FiveSpaces) dropMargin(*in);
    const FieldDelimiter delimiter = readField(line, kProbeSize, *in);
    if (line.size() > kEntryLineChars) return TextLoad::LineTooLong;
    if (delimiter == FieldDelimiter::bar) return TextLoad::HoldsBar;
    if (delimiter == FieldDelimiter::end) {
      if (!line.empty()) lines.push_back(line);
      return TextLoad::Loaded;
    }
    lines.push_back(line);
    // maxLines line ends leave no slot for the end of the file.
    if (static_cast<int>(lines.size()) == maxLines) return TextLoad::TooManyLines;
  }
}

Outcome saveEditorText(const std::string& name, const std::string& workName, TextMargin margin,
                       const std::vector<std::string>& lines) {
  Outcome made;
  auto out = createTempFile(workName, name, made);
  if (!out) return made;
  const std::string pad(margin == TextMargin::FiveSpaces ? kMarginSpaces : 0, ' ');
  bool ok = true;
  for (const auto& l : lines) {
    ok = out->puts(pad) && ok;
    ok = out->puts(l) && ok;
    ok = out->putc('\n') && ok;
  }
  ok = out->close() && ok;
  if (!ok) {
    platform::dos().remove(workName);
    return {Happened::notWritten, name};
  }
  return replaceFile(workName, name);
}

}  // namespace rw
