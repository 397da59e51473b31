#include "store/dataText.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "store/tempFiles.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kBlock = 65536;

// Whether the text ends with a newline (or is empty). A Ctrl+Z that ends a
// file from DOS is not text: appending drops it, so the byte before counts.
bool endsWithNewline(const std::string& dataFile) {
  auto f = platform::DosFile::open(dataFile, "rb");
  if (!f) return true;
  long size = f->size();
  if (size > 0 && f->seek(size - 1) && f->getc() == kCtrlZ) --size;
  if (size <= 0) return true;
  if (!f->seek(size - 1)) return true;
  return f->getc() == '\n';
}

}  // namespace

long embeddedEndMark(const std::string& dosName) {
  auto f = platform::DosFile::open(dosName, "rb");
  if (!f) return -1;
  std::string block(kBlock, '\0');
  long at = 0;
  long mark = -1;
  for (;;) {
    const std::size_t got = f->read(block.data(), block.size());
    if (got == 0) break;
    if (mark >= 0) return mark;  // a Ctrl+Z ended the last block, and more follows
    const void* z = std::memchr(block.data(), kCtrlZ, got);
    if (z) {
      const auto i = static_cast<std::size_t>(static_cast<const char*>(z) - block.data());
      if (i + 1 < got) return at + static_cast<long>(i);
      mark = at + static_cast<long>(i);
    }
    at += static_cast<long>(got);
  }
  return -1;
}

void tellEmbeddedEndMark(const std::string& dosName, long offset) {
  alertBox("FILE NOT CHANGED!", dosName, "It holds a Ctrl+Z at byte " + std::to_string(offset),
           "with more data after it", AlertWait::ThreeSeconds);
}

bool mayRewrite(const std::string& dosName) {
  if (!lockStillOurs(dosName)) return false;
  const long mark = embeddedEndMark(dosName);
  if (mark < 0) return true;
  tellEmbeddedEndMark(dosName, mark);
  return false;
}

bool readWholeText(const std::string& dosName, FileCache& text) { return loadWholeText(text, dosName) == 1; }

bool readWholeFile(const std::string& dosName, std::string& bytes) {
  bytes.clear();
  auto f = platform::DosFile::open(dosName, "rb");
  if (!f) return false;
  const long size = f->size();
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  std::string block(kBlock, '\0');
  for (;;) {
    const std::size_t got = f->read(block.data(), block.size());
    if (got == 0) break;
    bytes.append(block, 0, got);
  }
  return !f->error();
}

bool mayRewrite(const std::string& dosName, const FileCache& text) {
  if (text.embeddedEndMark < 0) return true;
  tellEmbeddedEndMark(dosName, text.embeddedEndMark);
  return false;
}

WriteStatus readRewritableText(const std::string& dosName, FileCache& text) {
  if (!readWholeText(dosName, text)) return WriteStatus::noFile;
  return mayRewrite(dosName, text) ? WriteStatus::done : WriteStatus::refused;
}

WriteStatus appendDataLine(const std::string& dosName, const std::string& line, WrittenText* written) {
  if (!mayRewrite(dosName)) return WriteStatus::refused;
  const bool needNewline = !endsWithNewline(dosName);
  auto f = platform::DosFile::open(dosName, "a");
  if (!f) return WriteStatus::noFile;
  // Taken after the open, which drops a final Ctrl+Z.
  const long oldLength = f->size();
  std::string text;
  text.reserve(line.size() + 2);
  if (needNewline) text.push_back('\n');
  text += line;
  text.push_back('\n');
  bool ok = f->write(text.data(), text.size()) == text.size();
  ok = f->flush() && ok;
  if (!ok && oldLength >= 0) f->truncate(oldLength);
  ok = f->close() && ok;
  if (!ok) return WriteStatus::notWritten;
  if (written) {
    written->content = std::move(text);
    written->binary = false;
    written->appended = written->handed = true;
  }
  return WriteStatus::done;
}

int keepWrittenText(FileCache& cache, WrittenText& written, IndexRule rule, IndexBuild* build) {
  if (!written.handed) {
    cache.release();
    return 0;
  }
  if (!written.appended) return keepCacheText(cache, written.content, written.binary, rule, build);
  // The file is the text held plus the tail only when the text is exactly
  // the file's bytes read back: no control byte in it (a lone CR would
  // read differently once a line end follows), and no NUL or Ctrl+Z in the
  // tail, whose place in the file would then count. A size limit is
  // checked against the file, which may hold bytes the text dropped.
  const bool joinable = cache.loaded() && !cache.controlBytes && cache.embeddedEndMark < 0 &&
                        cacheLimits().maxTextBytes == 0 &&
                        written.content.find_first_of(std::string_view("\0\x1a", 2)) == std::string::npos;
  if (!joinable) {
    cache.release();
    return 0;
  }
  std::string whole;
  whole.reserve(cache.text.size() + written.content.size());
  whole.append(cache.text, 0, cache.text.size() - 1);  // without the 0 that ends it
  whole += written.content;
  return keepCacheText(cache, whole, false, rule, build);
}

WriteStatus replaceContent(const std::string& tempName, const std::string& dataFile,
                           const std::string& content, bool binary) {
  const WriteStatus prepared = prepareContent(tempName, dataFile, content, binary);
  if (prepared != WriteStatus::done) return prepared;
  return replaceFile(tempName, dataFile) == 1 ? WriteStatus::done : WriteStatus::notReplaced;
}

WriteStatus replaceContent(const std::string& tempName, const std::string& dataFile, std::string&& content,
                           bool binary, WrittenText* written) {
  const WriteStatus status = replaceContent(tempName, dataFile, content, binary);
  if (status == WriteStatus::done && written) {
    written->content = std::move(content);
    written->binary = binary;
    written->handed = true;
  }
  return status;
}

WriteStatus prepareContent(const std::string& tempName, const std::string& dataFile,
                           const std::string& content, bool binary) {
  // The space is checked here and the file opened directly (createTempFile
  // would check a second time and, on a full disk, say so twice), so that
  // a refusal that was told can be told apart from one that was not.
  if (!lockStillOurs(dataFile)) return WriteStatus::refused;
  if (checkDiskSpace(dataFile) != 0) return WriteStatus::noSpace;
  auto out = createFreshFile(tempName, binary ? "wb" : "w");
  if (!out) return WriteStatus::notCreated;
  bool written = true;
  // In blocks: each write goes to the disk double's budget once, not per byte.
  for (std::size_t at = 0; written && at < content.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, content.size() - at);
    written = out->write(content.data() + at, n) == n;
  }
  written = out->close() && written;
  out.reset();
  if (!written) {
    platform::dos().remove(tempName);
    return WriteStatus::notWritten;
  }
  return WriteStatus::done;
}

}  // namespace rw
