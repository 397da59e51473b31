#include "store/fileCache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ROOTWEAVE_X86_BLOCKS 1
#else
#define ROOTWEAVE_X86_BLOCKS 0
#endif

#include "platform/dosFile.h"
#include "platform/fieldReader.h"

namespace rw {

void FileCache::release() {
  // Swap with empties so the memory really goes back (a child program may need it).
  std::string().swap(text);
  std::vector<std::uint32_t>().swap(index);
  position = 0;
  controlBytes = false;
  numbersUnique = false;
  ++generation;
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

constexpr int kNumberFieldSize = 6;  // a number field's buffer: 5 characters and the terminator

constexpr int kCtrlZ = 0x1A;

// Raw bytes per read: the platform file's own buffer size, so that each read
// goes straight from the system into our chunk.
constexpr std::size_t kChunk = std::size_t{1} << 16;
// Bytes looked at per step of the loader; chunk and text keep this much slack.
constexpr std::size_t kBlock = 64;

// The integer a field's text stands for (see leadingNumber).
long numberOf(std::string_view text, bool* digits) {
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

// The number a number field of the text reads as, the field running from
// begin to the first bar or to end: what readCachedField with size 6 would
// store (control bytes dropped, at most 5 kept), then its leading number.
[[gnu::noinline]] long fieldNumberByTheRules(const char* begin, const char* end) {
  char kept[kNumberFieldSize - 1];
  std::size_t k = 0;
  for (const char* p = begin; p < end && k < sizeof kept; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '|') break;
    if (c >= 32) kept[k++] = *p;
  }
  return numberOf(std::string_view(kept, k), nullptr);
}

// The same for a field of the usual kind, plain digits, length bytes from
// p. The byte at p[length] must be readable and not a digit (it is the
// field's delimiter, or a CR before one).
[[gnu::always_inline]] inline long fieldNumber(const char* p, std::size_t length) {
  const auto digit = [p](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
  };
  constexpr std::size_t kKept = kNumberFieldSize - 1;
  unsigned d = digit(0);
  if (d <= 9) {
    long value = d;
    std::size_t k = 1;
    for (; k < kKept && (d = digit(k)) <= 9; ++k) value = value * 10 + d;
    // The digits are what would be kept unless a control byte follows
    // inside the field (it would be dropped, and digits after it count).
    if (k == kKept || k == length || static_cast<unsigned char>(p[k]) >= 32) return value;
  }
  return fieldNumberByTheRules(p, p + length);
}

// The same for a field known to be exactly length bytes, without a bar.
// Four bytes from p must be readable.
[[gnu::always_inline]] inline long wholeFieldNumber(const char* p, std::size_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    if (length - 1 < 4) {
      // One to four plain digits at once: each byte less '0' must be 0 to 9.
      std::uint32_t word;
      std::memcpy(&word, p, sizeof word);
      // Shifted so that zero digits lead in the low bytes; borrows only run
      // upwards, into the bytes past the field, which the shift drops.
      std::uint32_t digits = (word - 0x30303030u) << (8 * (4 - length));
      if ((((digits | (digits + 0x76767676u)) & 0x80808080u)) == 0) {
        digits = (digits * 10 + (digits >> 8)) & 0x00FF00FFu;  // two 2-digit numbers
        return static_cast<long>((digits * 100 + (digits >> 16)) & 0xFFFFu);
      }
    }
  }
  return fieldNumber(p, length);
}

using Mask = std::uint64_t;  // one bit per byte of a block

// Bits 0 to n - 1, for n from 1 to kBlock.
inline Mask lowBits(std::size_t n) { return ~Mask{0} >> (kBlock - n); }

// The block primitives of the loader, in as many forms as the processor
// allows. copy copies the kBlock bytes at from to to; copyBlock does too,
// and tells which of them are control bytes (31 or below): bit i for byte
// i. barBytes tells the same of bars.
struct PlainBlocks {
  static void copy(char* to, const void* from) { std::memcpy(to, from, kBlock); }
  static Mask copyBlock(char* to, const void* from) {
    std::memcpy(to, from, kBlock);
    const auto* b = static_cast<const unsigned char*>(from);
    Mask m = 0;
    for (std::size_t i = 0; i < kBlock; ++i) m |= Mask{b[i] < 32} << i;
    return m;
  }
  static Mask barBytes(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    Mask m = 0;
    for (std::size_t i = 0; i < kBlock; ++i) m |= Mask{b[i] == '|'} << i;
    return m;
  }
};

#if ROOTWEAVE_X86_BLOCKS
// Every x86-64 processor has these.
struct Sse2Blocks {
  static void copy(char* to, const void* from) { std::memcpy(to, from, kBlock); }
  static Mask copyBlock(char* to, const void* from) {
    __m128i hit[4];
    for (int part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(static_cast<const __m128i*>(from) + part);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to) + part, v);
      hit[part] = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v);
    }
    // Many blocks of a long line hold none.
    if (!_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(hit[0], hit[1]), _mm_or_si128(hit[2], hit[3]))))
      return 0;
    Mask m = 0;
    for (int part = 0; part < 4; ++part)
      m |= static_cast<Mask>(static_cast<std::uint16_t>(_mm_movemask_epi8(hit[part]))) << (16 * part);
    return m;
  }
  static Mask barBytes(const void* p) {
    Mask m = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(static_cast<const __m128i*>(p) + part);
      m |= static_cast<Mask>(
               static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('|')))))
           << (16 * part);
    }
    return m;
  }
};

// Twice as wide, where the processor has it (asked at run time). Only the
// loader compiled for it (below) calls these.
#define ROOTWEAVE_AVX2_TARGET gnu::target("avx2,bmi,bmi2")
struct Avx2Blocks {
  [[ROOTWEAVE_AVX2_TARGET]] static void copy(char* to, const void* from) {
    const __m256i a = _mm256_loadu_si256(static_cast<const __m256i*>(from));
    const __m256i b = _mm256_loadu_si256(static_cast<const __m256i*>(from) + 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to) + 1, b);
  }
  [[ROOTWEAVE_AVX2_TARGET]] static Mask copyBlock(char* to, const void* from) {
    const __m256i a = _mm256_loadu_si256(static_cast<const __m256i*>(from));
    const __m256i b = _mm256_loadu_si256(static_cast<const __m256i*>(from) + 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to) + 1, b);
    const __m256i highestControl = _mm256_set1_epi8(31);
    const __m256i ha = _mm256_cmpeq_epi8(_mm256_min_epu8(a, highestControl), a);
    const __m256i hb = _mm256_cmpeq_epi8(_mm256_min_epu8(b, highestControl), b);
    if (!_mm256_movemask_epi8(_mm256_or_si256(ha, hb))) return 0;
    return static_cast<Mask>(static_cast<std::uint32_t>(_mm256_movemask_epi8(ha))) |
           static_cast<Mask>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hb))) << 32;
  }
  [[ROOTWEAVE_AVX2_TARGET]] static Mask barBytes(const void* p) {
    const __m256i bar = _mm256_set1_epi8('|');
    const __m256i a = _mm256_cmpeq_epi8(_mm256_loadu_si256(static_cast<const __m256i*>(p)), bar);
    const __m256i b = _mm256_cmpeq_epi8(_mm256_loadu_si256(static_cast<const __m256i*>(p) + 1), bar);
    return static_cast<Mask>(static_cast<std::uint32_t>(_mm256_movemask_epi8(a))) |
           static_cast<Mask>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32;
  }
};
#endif

// Turns raw file bytes into the cached text, chunk by chunk, with the
// text-mode rules (CR LF becomes LF, a lone CR stays, Ctrl+Z ends the text)
// and NUL bytes dropped, and builds the index from the text as each line of
// it is written, so the file is gone over once.
class TextLoader {
 public:
  TextLoader(char* out, std::uint32_t* index, IndexBuild& build) : out_(out), index_(index), build_(build) {}

  // Takes len raw bytes at src and returns how many it used: a CR at the
  // very end waits for the next chunk unless atEnd. At a Ctrl+Z it stops
  // and ended() turns true. The kBlock bytes after the data must be
  // readable and must not start with an LF.
  template <IndexRule R, class Blocks>
  std::size_t translate(const unsigned char* src, std::size_t len, bool atEnd);
  // After the last chunk: the text after the last newline.
  template <IndexRule R>
  void finish();

  std::size_t size() const { return size_; }
  bool ended() const { return ended_; }
  bool indexKept() const { return index_ != nullptr; }
  bool controlBytes() const { return controlBytes_; }
  bool numbersRepeated() const { return repeated_; }

 private:
  template <IndexRule R, class Blocks>
  [[gnu::always_inline]] inline void lineEnd(std::size_t at, const char* body);
  void entryLine(const char* body, std::size_t length, std::size_t start, bool fast);
  void record(long n, std::size_t start) {
    if (static_cast<unsigned long>(n) >= static_cast<unsigned long>(kIndexSize)) {
      index_ = nullptr;  // no index at all, and nothing more to build
      return;
    }
    // An entry already set tells of a repeat; only the first line has
    // start 0. A flag or bit set updated line by line would be a chain
    // through memory, since the stores into the text may alias it.
    if (index_[n] != 0 || n == firstNumber_) [[unlikely]]
      repeated_ = true;
    if (start == 0) firstNumber_ = n;
    index_[n] = static_cast<std::uint32_t>(start);
  }

  char* out_;  // the text, with kBlock bytes of slack after what is written
  std::size_t size_ = 0;
  bool ended_ = false;
  bool controlBytes_ = false;
  bool repeated_ = false;                            // a number was recorded twice
  long firstNumber_ = -1;                            // the number of the line at 0, once recorded
  std::uint32_t* index_;                             // null once the index is given up (or never wanted)
  IndexBuild& build_;
  std::size_t lineStart_ = 0;
};

// A line of the name index: an entry once it has a bar, its number the
// field after the first bar. fast: the byte after the line is readable and
// not a digit (the line end), so the quick number reader may be used.
void TextLoader::entryLine(const char* body, std::size_t length, std::size_t start, bool fast) {
  const void* bar = std::memchr(body, '|', length);
  if (!bar) return;
  const char* number = static_cast<const char*>(bar) + 1;
  const auto rest = static_cast<std::size_t>(body + length - number);
  build_.anyEntry = true;
  build_.lastEntryStart = start;
  record(fast ? fieldNumber(number, rest) : fieldNumberByTheRules(number, number + rest), start);
}

// A newline at text offset at: the line before it is complete in the text.
// body is the line's own bytes in the raw chunk when they are all there and
// were copied unchanged, else null. Reading them there rather than in the
// text just written spares the processor loads that straddle recent stores.
template <IndexRule R, class Blocks>
void TextLoader::lineEnd(std::size_t at, const char* body) {
  const std::size_t start = lineStart_;
  lineStart_ = at + 1;
  if constexpr (R == IndexRule::none) return;
  if (!index_) return;
  if (!body) body = out_ + start;
  const std::size_t length = at - start;
  if constexpr (R == IndexRule::lineNumber) {
    record(fieldNumber(body, length), start);
  } else {
    // The usual line is short enough for one block: its bars at once, and
    // a number of up to four digits read in one step.
    if (length - 1 < kBlock) {
      const Mask bars = Blocks::barBytes(body) & lowBits(length);
      if (!bars) return;
      const auto first = static_cast<std::size_t>(std::countr_zero(bars));
      const Mask later = bars & (bars - 1);
      const std::size_t end = later ? static_cast<std::size_t>(std::countr_zero(later)) : length;
      build_.anyEntry = true;
      build_.lastEntryStart = start;
      record(later ? wholeFieldNumber(body + first + 1, end - first - 1)
                   : fieldNumber(body + first + 1, end - first - 1),
             start);
      return;
    }
    entryLine(body, length, start, true);
  }
}

template <IndexRule R, class Blocks>
std::size_t TextLoader::translate(const unsigned char* src, std::size_t len, bool atEnd) {
  const std::size_t limit = !atEnd && len > 0 && src[len - 1] == '\r' ? len - 1 : len;
  char* __restrict const text = out_;
  // A byte at src[i] goes to text[i - shift]: shift starts where the text
  // stands and grows by one with each dropped byte (modulo arithmetic).
  std::size_t shift = 0 - size_;
  // The current line's bytes in src, while they are known to be there whole
  // and unchanged; the first line of a chunk is read from the text.
  const char* lineSource = nullptr;
  std::size_t in = 0;
  while (in < limit) {
    // Copy the whole block; a dropped byte copies the rest of it once more,
    // one place further down.
    Mask controls = Blocks::copyBlock(text + (in - shift), src + in);
    if (limit - in < kBlock) controls &= lowBits(limit - in);
    std::size_t next = in + kBlock;
    while (controls) {
      const auto j = in + static_cast<std::size_t>(std::countr_zero(controls));
      controls &= controls - 1;
      const unsigned char c = src[j];
      const std::size_t at = j - shift;
      // A CR at len - 1 comes here only at the end of the file, and src[len] is no LF.
      if (c == '\r' && src[j + 1] == '\n') {
        // CR LF, the usual line end, in one step: the LF takes the CR's place.
        lineEnd<R, Blocks>(at, lineSource);
        lineSource = reinterpret_cast<const char*>(src + j + 2);
        ++shift;
        Blocks::copy(text + at, src + j + 1);
        // The LF is always before limit; it may be the next block's first byte.
        if (j + 1 < next) {
          controls &= controls - 1;
        } else {
          next = j + 2;
        }
      } else if (c == '\n') {
        lineEnd<R, Blocks>(at, lineSource);
        lineSource = reinterpret_cast<const char*>(src + j + 1);
      } else if (c == 0) {
        ++shift;
        lineSource = nullptr;
        Blocks::copy(text + at, src + j + 1);
      } else if (c == kCtrlZ) {
        size_ = at;
        ended_ = true;
        return j;
      } else {
        controlBytes_ = true;  // kept in the text, dropped by the field reader
      }
    }
    in = std::min(next, limit);
  }
  size_ = limit - shift;
  return limit;
}

template <IndexRule R>
void TextLoader::finish() {
  if (!index_) return;
  if constexpr (R == IndexRule::lineNumber) {
    // What follows the text here is stale, so not the fast reader.
    if (lineStart_ < size_) record(fieldNumberByTheRules(out_ + lineStart_, out_ + size_), lineStart_);
  } else if constexpr (R == IndexRule::entryNumber) {
    if (lineStart_ < size_) entryLine(out_ + lineStart_, size_ - lineStart_, lineStart_, false);
  }
}

// The loader's inner loop in the widest form this processor runs.
using Translate = std::size_t (*)(TextLoader&, const unsigned char*, std::size_t, bool);

template <IndexRule R, class Blocks>
std::size_t translateWith(TextLoader& loader, const unsigned char* src, std::size_t len, bool atEnd) {
  return loader.translate<R, Blocks>(src, len, atEnd);
}

#if ROOTWEAVE_X86_BLOCKS
// flatten puts every helper inline here, where the wide instructions are allowed.
template <IndexRule R>
[[ROOTWEAVE_AVX2_TARGET, gnu::flatten]] std::size_t translateAvx2(TextLoader& loader,
                                                                  const unsigned char* src, std::size_t len,
                                                                  bool atEnd) {
  return loader.translate<R, Avx2Blocks>(src, len, atEnd);
}
#endif

template <IndexRule R>
Translate chooseTranslate() {
  const CacheLimits& limits = cacheLimits();
#if ROOTWEAVE_X86_BLOCKS
  static const bool avx2 =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  if (avx2 && limits.wideBlocksAllowed && limits.simdAllowed) return &translateAvx2<R>;
  if (limits.simdAllowed) return &translateWith<R, Sse2Blocks>;
#else
  (void)limits;
#endif
  return &translateWith<R, PlainBlocks>;
}

template <IndexRule R>
int loadWith(FileCache& cache, platform::DosFile& file, std::size_t blockSize, IndexBuild& build) {
  const Translate translate = chooseTranslate<R>();
  std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[1 + kChunk + kBlock]);
  if (!chunk) return 0;
  std::string text;
  try {
    text.reserve(blockSize + kBlock);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The text never moves (it is grown within what was reserved), so the loader may keep a pointer.
  TextLoader loader(text.data(), cache.hasIndex() ? cache.index.data() : nullptr, build);
  std::size_t carried = 0, total = 0;
  for (;;) {
    // Never more than the file's size plus one: a byte beyond it means the
    // file grew while we read it, and a half copy must not pass for the file.
    const std::size_t want = std::min(kChunk, blockSize - total);
    const std::size_t got = file.read(chunk.get() + carried, want);
    total += got;
    if (total >= blockSize) return 0;
    const bool atEnd = got < want;
    const std::size_t length = carried + got;
    // The block after the data is looked at (and ignored); give it defined bytes.
    std::memset(chunk.get() + length, 0, kBlock);
    // Grown a chunk at a time, so the zeroing that resize does meets memory
    // the copy is about to write anyway.
    text.resize(loader.size() + length + kBlock);
    const std::size_t used = translate(loader, chunk.get(), length, atEnd);
    if (loader.ended() || atEnd) break;
    carried = length - used;
    if (carried) chunk[0] = chunk[length - 1];
  }
  if (file.error()) return 0;
  loader.finish<R>();
  text.resize(loader.size());
  text.push_back('\0');
  // Offsets are 32-bit; a text beyond that cannot be indexed.
  if (!loader.indexKept() || text.size() > std::numeric_limits<std::uint32_t>::max())
    std::vector<std::uint32_t>().swap(cache.index);
  cache.text = std::move(text);
  cache.position = 0;
  cache.controlBytes = loader.controlBytes();
  cache.numbersUnique = cache.hasIndex() && !loader.numbersRepeated();
  return 1;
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
  return loadCacheText(cache, dosName, IndexRule::none, nullptr);
}

int loadCacheText(FileCache& cache, const std::string& dosName, IndexRule rule, IndexBuild* build) {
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

  IndexBuild scratch;
  IndexBuild& built = build ? *build : scratch;
  built = IndexBuild{};
  if (rule != IndexRule::none && !allocateCacheIndex(cache)) rule = IndexRule::none;
  int loaded = 0;
  switch (rule) {
    case IndexRule::none:
      loaded = loadWith<IndexRule::none>(cache, *file, blockSize, built);
      break;
    case IndexRule::lineNumber:
      loaded = loadWith<IndexRule::lineNumber>(cache, *file, blockSize, built);
      break;
    case IndexRule::entryNumber:
      loaded = loadWith<IndexRule::entryNumber>(cache, *file, blockSize, built);
      break;
  }
  if (!loaded) cache.release();
  return loaded;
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
