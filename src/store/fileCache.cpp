#include "store/fileCache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/textLoader.h"

namespace rw {

void FileCache::release() {
  // Swap with empties: clearing would keep the memory held by the cache.
  std::string().swap(text);
  std::vector<std::uint32_t>().swap(index);
  position = 0;
  controlBytes = false;
  numbersUnique = false;
  embeddedEndMark = -1;
  ++generation;
}

void FileCache::takeFrom(FileCache& other) {
  release();
  text.swap(other.text);
  index.swap(other.index);
  controlBytes = other.controlBytes;
  numbersUnique = other.numbersUnique;
  embeddedEndMark = other.embeddedEndMark;
  other.release();
}

CacheLimits& cacheLimits() {
  static CacheLimits limits;
  return limits;
}

namespace {

// Byte classes of the cached field reader: 2 ends a field (the 0 at the end
// of the text, newline, bar), 1 is a control byte that is dropped.
struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    for (int c = 1; c < 32; ++c) of[c] = 1;
    of[0] = of[static_cast<unsigned char>('\n')] = of[static_cast<unsigned char>('|')] = 2;
  }
};
constexpr ByteClasses kClasses;

}  // namespace

FieldDelimiter readCachedField(FileCache& cache, std::string& buffer, int size) {
  buffer.clear();
  if (cache.text.empty()) {
    cache.position = 0;
    return FieldDelimiter::end;
  }
  const std::size_t capacity = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
  // std::string keeps a 0 at data()[size()], so a position up to size() is safe to read.
  const auto* text = reinterpret_cast<const unsigned char*>(cache.text.data());
  const std::size_t start = std::min(cache.position, cache.text.size());
  std::size_t end = start;
  unsigned char cls, controls = 0;
  while ((cls = kClasses.of[text[end]]) != 2) {
    controls |= cls;
    ++end;
  }
  if (!controls) {
    buffer.assign(reinterpret_cast<const char*>(text) + start, std::min(end - start, capacity));
  } else {
    for (std::size_t i = start; i < end && buffer.size() < capacity; ++i) {
      if (text[i] >= 32) buffer.push_back(static_cast<char>(text[i]));
    }
  }
  const unsigned char c = text[end];
  if (c == 0) {
    // The end stays where it is: every later read reports it again.
    cache.position = end;
    return FieldDelimiter::end;
  }
  cache.position = end + 1;
  return delimiterOf(c);
}

FieldDelimiter skipCachedField(FileCache& cache) {
  if (cache.text.empty()) {
    cache.position = 0;
    return FieldDelimiter::end;
  }
  const auto* text = reinterpret_cast<const unsigned char*>(cache.text.data());
  std::size_t end = std::min(cache.position, cache.text.size());
  while (kClasses.of[text[end]] != 2) ++end;
  if (text[end] == 0) {
    cache.position = end;
    return FieldDelimiter::end;
  }
  cache.position = end + 1;
  return delimiterOf(text[end]);
}

Outcome loadCacheText(FileCache& cache, const std::string& dosName) {
  return loadCacheText(cache, dosName, IndexRule::none, nullptr);
}

namespace {

Outcome loadText(FileCache& cache, const std::string& dosName, IndexRule rule, IndexBuild* build,
                 bool limited) {
  cache.release();
  // Read raw in bulk and apply the text-mode rules here: a character at a
  // time through the text-mode reader costs many times a plain read.
  auto file = platform::DosFile::open(dosName, "rb");
  const Outcome unread{Happened::noFile, dosName};
  if (!file) return unread;
  const long length = file->size();
  if (length < 0) return unread;
  const std::size_t blockSize = static_cast<std::size_t>(length) + 1;
  const CacheLimits& limits = cacheLimits();
  if (limited && limits.maxTextBytes != 0 && blockSize > limits.maxTextBytes)
    return {Happened::notCached, dosName};

  IndexBuild scratch;
  IndexBuild& built = build ? *build : scratch;
  built = IndexBuild{};
  if (rule != IndexRule::none && !allocateCacheIndex(cache)) rule = IndexRule::none;
  const int loaded = loadTextBody(cache, *file, blockSize, rule, built);
  if (loaded) return {};
  cache.release();
  // The loader gives up on a read error, a file that grew while it was
  // read, and a lack of memory: only a read error says the file is unreadable.
  return file->error() ? unread : Outcome{Happened::notCached, dosName};
}

}  // namespace

Outcome loadCacheText(FileCache& cache, const std::string& dosName, IndexRule rule, IndexBuild* build) {
  return loadText(cache, dosName, rule, build, true);
}

Outcome loadWholeText(FileCache& cache, const std::string& dosName) {
  return loadText(cache, dosName, IndexRule::none, nullptr, false);
}

Outcome keepCacheText(FileCache& cache, std::string_view content, bool binary, IndexRule rule,
                      IndexBuild* build) {
  cache.release();
  // Text-mode content holds plain newlines, which the file holds as CR LF.
  // The loader reads it as it stands unless a CR would pair with one of
  // them or a Ctrl+Z's offset in the file matters: then it reads the
  // file's own bytes, made here.
  std::string diskForm;
  std::string_view bytes = content;
  // (memchr twice: find_first_of goes a byte at a time.)
  const auto holds = [&content](char c) { return std::memchr(content.data(), c, content.size()) != nullptr; };
  if (!binary && (holds('\r') || holds('\x1a'))) {
    diskForm.reserve(content.size() + content.size() / 16);
    for (const char c : content) {
      if (c == '\n') diskForm.push_back('\r');
      diskForm.push_back(c);
    }
    bytes = diskForm;
  }
  const CacheLimits& limits = cacheLimits();
  if (limits.maxTextBytes != 0) {
    std::size_t fileSize = bytes.size();
    if (!binary && bytes.data() == content.data())
      fileSize += static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
    if (fileSize + 1 > limits.maxTextBytes) return {Happened::notCached};
  }
  IndexBuild scratch;
  IndexBuild& built = build ? *build : scratch;
  built = IndexBuild{};
  if (rule != IndexRule::none && !allocateCacheIndex(cache)) rule = IndexRule::none;
  if (loadTextBytes(cache, bytes, rule, built)) return {};
  cache.release();
  return {Happened::notCached};
}

bool allocateCacheIndex(FileCache& cache) {
  if (!cacheLimits().indexAllowed) return false;
  // Offsets are 32-bit; a text beyond that cannot be indexed.
  if (cache.text.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  try {
    cache.index.assign(kIndexSize, 0);
  } catch (const std::bad_alloc&) {
    std::vector<std::uint32_t>().swap(cache.index);
    return false;
  }
  return true;
}

long leadingNumber(const std::string& text, bool* digits) { return numberOf(text, digits); }

}  // namespace rw
