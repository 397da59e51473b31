#include "store/nameList.h"

#include <algorithm>
#include <string_view>

#include "store/settings.h"

namespace rw {

void NameListReader::open(NameIndex& names) {
  close();
  names_ = &names;
  useCache_ = names.loadNameCache() == 1;
  if (!useCache_) file_ = platform::DosFile::open(settings().nameFile, "r");
  setPosition(0);
}

void NameListReader::close() {
  if (file_) file_->close();
  file_.reset();
}

bool NameListReader::readEntry(NameEntry& entry) {
  for (;;) {
    NameLineRead r;
    if (useCache_) {
      if (!names_ || !names_->cache().loaded()) return false;
      r = readCachedNameLine(names_->cache(), entry);
    } else if (file_) {
      r = readNameLine(*file_, entry);
    } else {
      return false;
    }
    if (r.kind == NameLine::end) return false;
    if (r.kind == NameLine::entry && r.fields >= 2) return true;
    if (r.lastLine) return false;
  }
}

long NameListReader::position() {
  if (useCache_ && names_) return static_cast<long>(names_->cache().position);
  if (file_) return file_->tell();
  return 0;
}

void NameListReader::setPosition(long position) {
  if (useCache_ && names_) {
    FileCache& cache = names_->cache();
    const std::size_t last = cache.text.empty() ? 0 : cache.text.size() - 1;
    cache.position = std::min(static_cast<std::size_t>(position < 0 ? 0 : position), last);
  } else if (file_) {
    file_->seek(position < 0 ? 0 : position);
  }
}

void NameListReader::toEnd() {
  if (useCache_ && names_) {
    FileCache& cache = names_->cache();
    cache.position = cache.text.empty() ? 0 : cache.text.size() - 1;  // on the closing 0 byte
  } else if (file_) {
    file_->seekEnd();
  }
}

void NameListReader::skipToward(const std::string& text) {
  if (!useCache_ || !names_ || text.empty()) return;
  FileCache& cache = names_->cache();
  // A control byte inside a field is dropped by the reader, so the raw
  // text could hide a match: only a text without them is searched raw.
  if (!cache.loaded() || !cache.hasIndex() || cache.controlBytes) return;
  // Only digits: then a name matches the search exactly when it holds them
  // (one word, and case plays no part).
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
  const long n = leadingNumber(text);
  if (n < 0 || n >= kIndexSize) return;
  const std::size_t from = cache.position, to = cache.index[static_cast<std::size_t>(n)];
  if (to <= from || to >= cache.text.size()) return;
  // The last entry of that number starts at to. An earlier line matches
  // only where the digits stand in its name or number (its first two
  // fields): the first such line is where to read on from.
  const std::string_view before(cache.text.data(), to);
  std::size_t at = from;
  for (;;) {
    const std::size_t found = before.find(text, at);
    if (found == std::string_view::npos) break;
    const std::size_t newline = before.rfind('\n', found);
    const std::size_t lineStart = newline == std::string_view::npos || newline < from ? from : newline + 1;
    if (std::count(before.begin() + static_cast<long>(lineStart), before.begin() + static_cast<long>(found),
                   '|') < 2) {
      cache.position = lineStart;
      return;
    }
    // In a birth date or group: the line cannot match by it.
    const std::size_t lineEnd = before.find('\n', found);
    if (lineEnd == std::string_view::npos) break;
    at = lineEnd + 1;
  }
  cache.position = to;
}

void NameListReader::backUpLines(int n) {
  const long pos = position();
  if (pos <= 0 || n <= 0) return;
  // The position normally stands at the start of a line, so the newline just
  // before it ends the previous line: n lines back is the (n + 1)-th newline.
  // At the end of a last line without a newline, the n-th is enough.
  auto backFrom = [&](auto byteAt) {
    const int wanted = byteAt(pos - 1) == '\n' ? n + 1 : n;
    int seen = 0;
    for (long i = pos - 1; i >= 0; --i) {
      if (byteAt(i) == '\n' && ++seen == wanted) return i + 1;
    }
    return 0L;
  };
  if (useCache_ && names_) {
    const std::string& text = names_->cache().text;
    setPosition(backFrom([&](long i) { return text[static_cast<std::size_t>(i)]; }));
    return;
  }
  if (!file_) return;
  // Step back through the bytes on disk (lines end with CR LF there), a
  // block at a time.
  auto raw = platform::DosFile::open(settings().nameFile, "rb");
  if (!raw) return;
  constexpr long kBlock = 4096;
  std::string block;
  long blockStart = pos;
  auto byteAt = [&](long i) -> char {
    if (i < blockStart) {
      const long start = std::max(0L, i - kBlock + 1);
      block.assign(static_cast<std::size_t>(i - start + 1), '\0');
      raw->seek(start);
      const std::size_t got = raw->read(block.data(), block.size());
      block.resize(got);
      blockStart = start;
    }
    const auto at = static_cast<std::size_t>(i - blockStart);
    return at < block.size() ? block[at] : '\0';
  };
  const long target = backFrom(byteAt);
  raw->close();
  setPosition(target);
}

}  // namespace rw
