#include "store/fileCache.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "platform/dosFile.h"
#include "store/config/fieldReader.h"

namespace rw {

void FileCache::release() {
  // Swap with empties so the memory really goes back (a child program may need it).
  std::string().swap(text);
  std::vector<std::uint32_t>().swap(index);
  position = 0;
}

CacheLimits& cacheLimits() {
  static CacheLimits limits;
  return limits;
}

int readCachedField(FileCache& cache, std::string& buffer, int size) {
  buffer.clear();
  if (cache.text.empty()) {
    cache.position = 0;
    return kFieldEnd;
  }
  const std::size_t capacity = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
  const char* text = cache.text.data();
  // std::string keeps a 0 at data()[size()], so a position up to size() is safe to read.
  std::size_t pos = std::min(cache.position, cache.text.size());
  for (;;) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c == 0) {
      // The end stays where it is: every later read reports it again.
      cache.position = pos;
      return kFieldEnd;
    }
    ++pos;
    if (c == '\n' || c == '|') {
      cache.position = pos;
      return c;
    }
    if (c >= 32 && buffer.size() < capacity) buffer.push_back(static_cast<char>(c));
  }
}

int loadCacheText(FileCache& cache, const std::string& dosName) {
  cache.release();
  auto file = platform::DosFile::open(dosName, "r");
  if (!file) return 0;
  const long length = file->size();
  if (length < 0) return 0;
  const std::size_t blockSize = static_cast<std::size_t>(length) + 1;
  const CacheLimits& limits = cacheLimits();
  if (limits.maxTextBytes != 0 && blockSize > limits.maxTextBytes) return 0;

  std::string text;
  try {
    text.resize(blockSize);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::size_t stored = 0;
  while (stored < blockSize) {
    const std::size_t got = file->read(text.data() + stored, blockSize - stored);
    if (got == 0) break;
    stored += got;
  }
  // Text mode never yields more than the bytes on disk; more means the file
  // grew while we read it, and a half copy must not pass for the file.
  if (stored >= blockSize || file->error()) return 0;
  text.resize(stored);
  // A 0 byte marks the end of the cached text; one inside the file would cut
  // the rest off, while the plain reader merely drops it. Drop it here too.
  if (text.find('\0') != std::string::npos) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  text.push_back('\0');
  cache.text = std::move(text);
  cache.position = 0;
  return 1;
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

long leadingNumber(const std::string& text, bool* digits) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  if (digits) *digits = i < text.size() && text[i] >= '0' && text[i] <= '9';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Field texts are short; the cap only keeps a caller's long string from overflowing.
    if (value < 100000000L) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace rw
