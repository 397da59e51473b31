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

}  // namespace

TextLoad loadEditorText(const std::string& name, TextMargin margin, int maxLines,
                        std::vector<std::string>& lines) {
  lines.clear();
  auto in = platform::DosFile::open(name, "r");
  if (!in) return platform::dos().exists(name) ? TextLoad::Unreadable : TextLoad::Loaded;
  std::string line;
  for (;;) {
    if (margin == TextMargin::FiveSpaces) dropMargin(*in);
    const int delimiter = readField(line, kProbeSize, *in);
    if (line.size() > kEntryLineChars) return TextLoad::LineTooLong;
    if (delimiter == kFieldBar) return TextLoad::HoldsBar;
    if (delimiter == kFieldEnd) {
      if (!line.empty()) lines.push_back(line);
      return TextLoad::Loaded;
    }
    lines.push_back(line);
    // maxLines line ends leave no slot for the end of the file.
    if (static_cast<int>(lines.size()) == maxLines) return TextLoad::TooManyLines;
  }
}

EntryRewrite saveEditorText(const std::string& name, const std::string& workName, TextMargin margin,
                            const std::vector<std::string>& lines) {
  auto out = createTempFile(workName, name);
  if (!out) return EntryRewrite::NotWritten;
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
    return EntryRewrite::NotWritten;
  }
  return replaceFile(workName, name) == 1 ? EntryRewrite::Written : EntryRewrite::NotReplaced;
}

}  // namespace rw
