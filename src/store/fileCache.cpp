#include "store/fileCache.h"

#include <algorithm>
#include <cstring>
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

constexpr int kCtrlZ = 0x1A;

// The text-mode reading of raw bytes, in place: Ctrl+Z ends the text and a
// CR directly before an LF goes (a CR elsewhere stays, as the platform's
// text mode keeps it). Returns the new length.
std::size_t reduceToText(char* data, std::size_t length) {
  if (const auto* z = static_cast<const char*>(std::memchr(data, kCtrlZ, length)))
    length = static_cast<std::size_t>(z - data);
  std::size_t out = 0, in = 0;
  while (in < length) {
    const auto* cr = static_cast<const char*>(std::memchr(data + in, '\r', length - in));
    const std::size_t run = cr ? static_cast<std::size_t>(cr - data) - in : length - in;
    if (out != in) std::memmove(data + out, data + in, run);
    out += run;
    in += run;
    if (!cr) break;
    // data[in] is the CR: kept unless an LF follows.
    if (in + 1 < length && data[in + 1] == '\n') {
      data[out++] = '\n';
      in += 2;
    } else {
      data[out++] = '\r';
      in += 1;
    }
  }
  return out;
}

}  // namespace

int readCachedField(FileCache& cache, std::string& buffer, int size) {
  buffer.clear();
  if (cache.text.empty()) {
    cache.position = 0;
    return kFieldEnd;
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
    return kFieldEnd;
  }
  cache.position = end + 1;
  return c;
}

int skipCachedField(FileCache& cache) {
  if (cache.text.empty()) {
    cache.position = 0;
    return kFieldEnd;
  }
  const auto* text = reinterpret_cast<const unsigned char*>(cache.text.data());
  std::size_t end = std::min(cache.position, cache.text.size());
  while (kClasses.of[text[end]] != 2) ++end;
  if (text[end] == 0) {
    cache.position = end;
    return kFieldEnd;
  }
  cache.position = end + 1;
  return text[end];
}

int loadCacheText(FileCache& cache, const std::string& dosName) {
  cache.release();
  // Read raw in bulk and apply the text-mode rules here: a character at a
  // time through the text-mode reader costs many times a plain read.
  auto file = platform::DosFile::open(dosName, "rb");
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
  // More bytes than the file's size means it grew while we read it, and a
  // half copy must not pass for the file.
  if (stored >= blockSize || file->error()) return 0;
  text.resize(reduceToText(text.data(), stored));
  // A 0 byte marks the end of the cached text; one inside the file would cut
  // the rest off, while the plain reader merely drops it. Drop it here too.
  if (std::memchr(text.data(), 0, text.size())) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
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
