#include "store/dataText.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "store/tempFiles.h"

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

namespace {

Outcome endMarkAt(const std::string& dosName, long offset) {
  if (offset < 0) return {};
  Outcome refused{Happened::endMark, dosName};
  refused.at = offset;
  return refused;
}

}  // namespace

Outcome mayRewrite(const std::string& dosName) {
  if (Outcome lock = lockStillOurs(dosName); !lock.ok()) return lock;
  return endMarkAt(dosName, embeddedEndMark(dosName));
}

Outcome readWholeText(const std::string& dosName, FileCache& text) {
  Outcome read = loadWholeText(text, dosName);
  // Without a limit on the size, only memory can refuse the text: the file is unread all the same.
  if (read == Happened::notCached) read.what = Happened::noFile;
  return read;
}

Outcome readWholeFile(const std::string& dosName, std::string& bytes) {
  bytes.clear();
  const Outcome unread{Happened::noFile, dosName};
  auto f = platform::DosFile::open(dosName, "rb");
  if (!f) return unread;
  const long size = f->size();
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  std::string block(kBlock, '\0');
  for (;;) {
    const std::size_t got = f->read(block.data(), block.size());
    if (got == 0) break;
    bytes.append(block, 0, got);
  }
  return f->error() ? unread : Outcome{};
}

Outcome mayRewrite(const std::string& dosName, const FileCache& text) {
  return endMarkAt(dosName, text.embeddedEndMark);
}

Outcome readRewritableText(const std::string& dosName, FileCache& text) {
  if (Outcome read = readWholeText(dosName, text); !read) return read;
  return mayRewrite(dosName, text);
}

Outcome appendDataLine(const std::string& dosName, const std::string& line, WrittenText* written) {
  if (Outcome may = mayRewrite(dosName); !may.ok()) return may;
  const bool needNewline = !endsWithNewline(dosName);
  auto f = platform::DosFile::open(dosName, "a");
  if (!f) return {Happened::noFile, dosName};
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
  if (!ok) return {Happened::notWritten, dosName};
  if (written) {
    written->content = std::move(text);
    written->binary = false;
    written->appended = written->handed = true;
  }
  return {};
}

int keepWrittenText(FileCache& cache, WrittenText& written, IndexRule rule, IndexBuild* build) {
  if (!written.handed) {
    cache.release();
    return 0;
  }
  if (!written.appended)
    return keepCacheText(cache, written.content, written.binary, rule, build).ok() ? 1 : 0;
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
  return keepCacheText(cache, whole, false, rule, build).ok() ? 1 : 0;
}

Outcome replaceContent(const std::string& tempName, const std::string& dataFile, const std::string& content,
                       bool binary) {
  if (Outcome prepared = prepareContent(tempName, dataFile, content, binary); !prepared.ok()) return prepared;
  return replaceFile(tempName, dataFile);
}

Outcome replaceContent(const std::string& tempName, const std::string& dataFile, std::string&& content,
                       bool binary, WrittenText* written) {
  Outcome status = replaceContent(tempName, dataFile, content, binary);
  if (status.ok() && written) {
    written->content = std::move(content);
    written->binary = binary;
    written->handed = true;
  }
  return status;
}

Outcome prepareContent(const std::string& tempName, const std::string& dataFile, const std::string& content,
                       bool binary) {
  if (Outcome lock = lockStillOurs(dataFile); !lock.ok()) return lock;
  if (Outcome space = checkDiskSpace(dataFile); !space.ok()) return space;
  auto out = createFreshFile(tempName, binary ? "wb" : "w");
  if (!out) return {Happened::notCreated, dataFile};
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
    return {Happened::notWritten, dataFile};
  }
  return {};
}

}  // namespace rw
