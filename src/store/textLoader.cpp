#include "store/textLoader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(ROOTWEAVE_PORTABLE)
#include <immintrin.h>
#define ROOTWEAVE_X86_BLOCKS 1
#else
#define ROOTWEAVE_X86_BLOCKS 0
#endif

#include "platform/processor.h"

namespace rw {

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

namespace {

constexpr int kCtrlZ = 0x1A;

// Raw bytes per read: the platform file's own buffer size, so that each read
// goes straight from the system into our chunk.
constexpr std::size_t kChunk = std::size_t{1} << 16;
// Bytes looked at per step of the loader; chunk and text keep this much slack.
constexpr std::size_t kBlock = 64;

// The number a number field of the text reads as, the field running from
// begin to the first bar or to end: what readCachedField with kNumberFieldSize would
// store (control bytes dropped, at most 5 kept), then its leading number.
[[gnu::noinline]] long fieldNumberByTheRules(const char* begin, const char* end) {
  char kept[kNumberLen];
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
  constexpr std::size_t kKept = kNumberLen;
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

// The block primitives of the plain loader. copy copies the kBlock bytes at from to to; copyBlock does too,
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
// The wide form, with AVX-512 (TextLoader::translateWidest).
#define ROOTWEAVE_AVX512_TARGET \
  gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi2,avx512cd,bmi,bmi2,lzcnt,popcnt")
#endif

// The widest form's state while it goes over a chunk, kept in locals: the
// stores into the text may alias any member of the loader.
struct WidestState {
  std::size_t out;        // the text's size so far
  std::size_t lineStart;  // where the line being written starts
  std::size_t queued;     // fields queued
  bool noBarYet;          // entryNumber: that line has no bar so far
};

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
#if ROOTWEAVE_X86_BLOCKS
  // The same with AVX-512 (asked at run time): each block is compacted in
  // one step, and the number fields are queued and read eight at a time.
  template <IndexRule R>
  [[ROOTWEAVE_AVX512_TARGET]] std::size_t translateWidest(const unsigned char* src, std::size_t len,
                                                          bool atEnd);
#endif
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
#if ROOTWEAVE_X86_BLOCKS
  // Off the block loop, which needs every register. The count goes by
  // value: a local whose address escapes would live in memory.
  template <IndexRule R>
  [[ROOTWEAVE_AVX512_TARGET, gnu::noinline]] std::size_t readQueued(std::size_t written, std::size_t queued,
                                                                    bool last);
  template <IndexRule R>
  [[ROOTWEAVE_AVX512_TARGET, gnu::always_inline]] inline void queueBlock(__m512i v, Mask keep, Mask ends,
                                                                         WidestState& s);
#endif
  bool queuedNumber(std::size_t field, std::size_t written, bool last, long& n) const;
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
  bool repeated_ = false;  // a number was recorded twice
  long firstNumber_ = -1;  // the number of the line at 0, once recorded
  std::uint32_t* index_;   // null once the index is given up (or never wanted)
  IndexBuild& build_;
  std::size_t lineStart_ = 0;

  // The widest form's queue of number fields not read yet, in text order:
  // where each starts, and (entryNumber) where its line starts, the offset
  // recorded. Read when this long, and at the end of each chunk.
  static constexpr std::size_t kQueueRead = 256;
  // A read leaves at most a few (fields whose bytes are not all written);
  // a block adds at most kBlock and writes two slots past the count.
  static constexpr std::size_t kQueueRoom = kQueueRead + 4 * kBlock;
  std::size_t queuedField_[kQueueRoom];
  std::size_t queuedLine_[kQueueRoom];
  std::size_t queued_ = 0;
  bool queues_ = false;   // the widest form ran: every entry went through the queue
  bool noBarYet_ = true;  // entryNumber: the line being written has no bar so far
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

// A queued number field at text offset field, by the rules, once its end
// (a bar or the line's newline) is written; at the last, the text's end
// does. False while it is not.
bool TextLoader::queuedNumber(std::size_t field, std::size_t written, bool last, long& n) const {
  const char* p = out_ + field;
  const char* end = out_ + written;
  const char* stop = p;
  while (stop < end && *stop != '|' && *stop != '\n') ++stop;
  if (stop == end && !last) return false;
  n = fieldNumberByTheRules(p, stop);
  return true;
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
#if ROOTWEAVE_X86_BLOCKS
  if (queued_) queued_ = readQueued<R>(size_, queued_, true);
#endif
  if (!index_) return;
  if constexpr (R == IndexRule::lineNumber) {
    // What follows the text here is stale, so not the fast reader.
    if (lineStart_ < size_) record(fieldNumberByTheRules(out_ + lineStart_, out_ + size_), lineStart_);
  } else if constexpr (R == IndexRule::entryNumber) {
    // The widest form has queued the last line's entry already.
    if (!queues_ && lineStart_ < size_) entryLine(out_ + lineStart_, size_ - lineStart_, lineStart_, false);
  }
}

#if ROOTWEAVE_X86_BLOCKS

// After a block is in the text at s.out (its kept bytes keep, its
// newlines ends, both as bits of v): queues its number fields.
template <IndexRule R>
[[ROOTWEAVE_AVX512_TARGET, gnu::always_inline]] inline void TextLoader::queueBlock(__m512i v, Mask keep,
                                                                                   Mask ends,
                                                                                   WidestState& s) {
  const Mask lineEnds = _pext_u64(ends, keep);  // where the newlines land in the text
  // The first two of a block are queued without a branch (slots past the
  // count are written and left): whether a block holds a line end, or
  // two, is a coin toss the processor would lose often.
  if constexpr (R == IndexRule::lineNumber) {
    // Every newline completes a line; its number field starts the line.
    Mask m = lineEnds;
    for (int k = 0; k < 2; ++k) {
      queuedField_[s.queued] = s.lineStart;
      s.queued += m != 0;
      s.lineStart = m ? s.out + static_cast<std::size_t>(std::countr_zero(m)) + 1 : s.lineStart;
      m &= m - 1;
    }
    for (; m; m &= m - 1) {
      queuedField_[s.queued] = s.lineStart;
      ++s.queued;
      s.lineStart = s.out + static_cast<std::size_t>(std::countr_zero(m)) + 1;
    }
  } else {
    const Mask bars = _pext_u64(_mm512_mask_cmpeq_epi8_mask(keep, v, _mm512_set1_epi8('|')), keep);
    if (bars) {
      // A bar is a line's first when the newline or bar before it is a
      // newline: the marks in order, as bits set for the newlines.
      const Mask marks = bars | lineEnds;
      const Mask isEnd = _pext_u64(lineEnds, marks);
      const auto count = static_cast<unsigned>(std::popcount(marks));
      Mask m = _pdep_u64(_bzhi_u64(((isEnd << 1) | Mask{s.noBarYet}) & ~isEnd, count), marks);
      s.noBarYet = (isEnd >> (count - 1)) & 1;
      // (A loop, not a lambda: GCC 12 does not give a lambda its function's target.)
      for (int k = 0; m || k < 2; ++k) {
        const auto at = static_cast<unsigned>(std::countr_zero(m));
        const Mask endsBefore = _bzhi_u64(lineEnds, at);
        queuedField_[s.queued] = s.out + at + 1;
        queuedLine_[s.queued] = endsBefore
                                    ? s.out + kBlock - static_cast<std::size_t>(std::countl_zero(endsBefore))
                                    : s.lineStart;
        s.queued += m != 0;
        m &= m - 1;
      }
    } else if (lineEnds) {
      s.noBarYet = true;
    }
  }
  if constexpr (R == IndexRule::entryNumber)  // (lineNumber's loop has set it)
    s.lineStart =
        lineEnds ? s.out + kBlock - static_cast<std::size_t>(std::countl_zero(lineEnds)) : s.lineStart;
}

template <IndexRule R>
[[ROOTWEAVE_AVX512_TARGET]] std::size_t TextLoader::translateWidest(const unsigned char* src, std::size_t len,
                                                                    bool atEnd) {
  queues_ = true;
  const std::size_t limit = !atEnd && len > 0 && src[len - 1] == '\r' ? len - 1 : len;
  char* const text = out_;
  WidestState s{size_, lineStart_, queued_, noBarYet_};
  bool indexing = R != IndexRule::none && index_;
  const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n');
  const __m512i highestControl = _mm512_set1_epi8(31);
  Mask otherControls = 0, ctrlZ = 0;
  std::size_t in = 0;
  while (in < limit) {
    // The usual block, whole and without control bytes but newlines, in
    // as few instructions as may be: their count is what limits this loop.
    // A CR is dropped when an LF follows, even as the next block's first
    // byte; never past limit (the byte there is a CR or the zeroed slack).
    for (; in + kBlock <= limit; in += kBlock) {
      const __m512i v = _mm512_loadu_si512(src + in);
      const Mask pairs =
          _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(v, cr), _mm512_loadu_si512(src + in + 1), lf);
      if (_mm512_mask_cmpneq_epi8_mask(_mm512_cmple_epu8_mask(v, highestControl), v, lf) & ~pairs) break;
      _mm512_storeu_si512(text + s.out, _mm512_maskz_compress_epi8(~pairs, v));
      if (R != IndexRule::none && indexing) queueBlock<R>(v, ~pairs, _mm512_cmpeq_epi8_mask(v, lf), s);
      s.out += kBlock - static_cast<std::size_t>(std::popcount(pairs));
      if (R != IndexRule::none && s.queued >= kQueueRead) [[unlikely]] {
        s.queued = readQueued<R>(s.out, s.queued, false);
        indexing = index_ != nullptr;
      }
    }
    if (in >= limit) break;
    // Any other block: the last of the chunk, or one with a NUL, a Ctrl+Z
    // or another control byte.
    const __m512i v = _mm512_loadu_si512(src + in);
    Mask valid = limit - in < kBlock ? lowBits(limit - in) : ~Mask{0};
    ctrlZ = _mm512_mask_cmpeq_epi8_mask(valid, v, _mm512_set1_epi8(kCtrlZ));
    if (ctrlZ) valid = (ctrlZ & (0 - ctrlZ)) - 1;  // the bytes before the first
    const Mask ends = _mm512_mask_cmpeq_epi8_mask(valid, v, lf);
    const Mask pairs = _mm512_mask_cmpeq_epi8_mask(_mm512_mask_cmpeq_epi8_mask(valid, v, cr),
                                                   _mm512_loadu_si512(src + in + 1), lf);
    const Mask nul = _mm512_mask_testn_epi8_mask(valid, v, v);
    const Mask keep = valid & ~(pairs | nul);
    // Kept in the text, dropped by the field reader.
    otherControls |= _mm512_mask_cmple_epu8_mask(valid, v, highestControl) & ~(pairs | ends | nul);
    _mm512_storeu_si512(text + s.out, _mm512_maskz_compress_epi8(keep, v));
    if (R != IndexRule::none && indexing) queueBlock<R>(v, keep, ends, s);
    s.out += static_cast<std::size_t>(std::popcount(keep));
    if (ctrlZ) break;
    in += kBlock;
    if (R != IndexRule::none && s.queued >= kQueueRead) {
      s.queued = readQueued<R>(s.out, s.queued, false);
      indexing = index_ != nullptr;
    }
  }
  size_ = s.out;
  lineStart_ = s.lineStart;
  noBarYet_ = s.noBarYet;
  if (otherControls) controlBytes_ = true;
  if constexpr (R != IndexRule::none) s.queued = readQueued<R>(s.out, s.queued, false);
  queued_ = s.queued;
  if (ctrlZ) {
    ended_ = true;
    return in + static_cast<std::size_t>(std::countr_zero(ctrlZ));
  }
  return limit;
}

// The numbers of eight number fields at text + field[k] (eight bytes of
// each readable) into value, for those of the usual kind: one to four
// digits, then what ends them. The mask tells which those are.
[[ROOTWEAVE_AVX512_TARGET, gnu::always_inline]] inline unsigned eightNumbers(const char* text,
                                                                             const std::size_t* field,
                                                                             std::uint32_t* value) {
  // Eight plain loads: a gather costs several times more on Zen 4.
  long long word[8];
  for (unsigned k = 0; k < 8; ++k) std::memcpy(&word[k], text + field[k], 8);
  const __m512i bytes =
      _mm512_set_epi64(word[7], word[6], word[5], word[4], word[3], word[2], word[1], word[0]);
  const __m512i digits = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
  const __m512i other = _mm512_movm_epi8(~_mm512_cmplt_epu8_mask(digits, _mm512_set1_epi8(10)));
  // 8 times the digit count: the lowest bit of the first byte that is no digit (-1: none).
  const __m512i firstOther = _mm512_and_si512(other, _mm512_sub_epi64(_mm512_setzero_si512(), other));
  const __m512i digitBits = _mm512_sub_epi64(_mm512_set1_epi64(63), _mm512_lzcnt_epi64(firstOther));
  // (maskz forms here and below: GCC 12 warns falsely on the plain ones)
  const __m512i after =
      _mm512_and_si512(_mm512_maskz_srlv_epi64(0xFF, bytes, digitBits), _mm512_set1_epi64(0xFF));
  // The digits are the number when what follows them is kept by the field
  // reader (32 up: a bar, or a letter after which digits no longer count)
  // or is the line's end.
  const __mmask8 ends = _mm512_cmpge_epu64_mask(after, _mm512_set1_epi64(32)) |
                        _mm512_cmpeq_epi64_mask(after, _mm512_set1_epi64('\n'));
  const __mmask8 oneToFour =
      _mm512_cmple_epu64_mask(_mm512_sub_epi64(digitBits, _mm512_set1_epi64(8)), _mm512_set1_epi64(24));
  // The digits moved up so that zeros lead them to four, then joined two by two.
  const __m512i four =
      _mm512_maskz_sllv_epi64(0xFF, digits, _mm512_sub_epi64(_mm512_set1_epi64(32), digitBits));
  const __m512i pairs = _mm512_maddubs_epi16(four, _mm512_set1_epi16(0x010A));
  const __m512i whole = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(value), _mm512_maskz_cvtepi64_epi32(0xFF, whole));
  return ends & oneToFour;
}

// Reads the queued number fields whose bytes are written (below written),
// in order, and records them; at the last call, all of them.
template <IndexRule R>
[[ROOTWEAVE_AVX512_TARGET, gnu::noinline]] std::size_t TextLoader::readQueued(std::size_t written,
                                                                              std::size_t queued, bool last) {
  // A person line's number field starts the line: one queue serves.
  const std::size_t* const line = R == IndexRule::lineNumber ? queuedField_ : queuedLine_;
  std::size_t i = 0;
  while (i < queued && index_) {
    // Whole groups of eight usual fields after the first line: their
    // numbers are below kIndexSize and their lines do not start at 0, so
    // each takes only the check for a repeat and the store.
    std::uint32_t* const index = index_;
    bool repeated = false;
    while (i + 8 <= queued && queuedField_[i + 7] + 8 <= written && line[i] != 0) {
      std::uint32_t value[8];
      if (eightNumbers(out_, queuedField_ + i, value) != 0xFF) break;
      for (unsigned k = 0; k < 8; ++k) {
        const std::uint32_t n = value[k];
        repeated |= index[n] != 0 || n == firstNumber_;
        index[n] = static_cast<std::uint32_t>(line[i + k]);
      }
      i += 8;
      if constexpr (R == IndexRule::entryNumber) {
        build_.anyEntry = true;
        build_.lastEntryStart = line[i - 1];
      }
    }
    if (repeated) repeated_ = true;
    // Then one by the rules: the first line, a field of another kind, or
    // one of the last few.
    if (i == queued) break;
    long n = 0;
    if (!queuedNumber(queuedField_[i], written, last, n))
      break;  // its end is not written: it and the rest wait
    if constexpr (R == IndexRule::entryNumber) {
      build_.anyEntry = true;
      build_.lastEntryStart = line[i];
    }
    record(n, line[i]);
    ++i;
  }
  if (!index_) return 0;
  std::copy(queuedField_ + i, queuedField_ + queued, queuedField_);
  std::copy(queuedLine_ + i, queuedLine_ + queued, queuedLine_);
  return queued - i;
}
#endif

// The loader's inner loop: AVX-512 where the processor has it, else plain
// C++. (SSE2 and AVX2 forms were measured no more than a tenth faster than
// each other and a third slower than AVX-512: not kept.)
using Translate = std::size_t (*)(TextLoader&, const unsigned char*, std::size_t, bool);

template <IndexRule R, class Blocks>
std::size_t translateWith(TextLoader& loader, const unsigned char* src, std::size_t len, bool atEnd) {
  return loader.translate<R, Blocks>(src, len, atEnd);
}

#if ROOTWEAVE_X86_BLOCKS
// flatten puts every helper inline here, where the wide instructions are allowed.
template <IndexRule R>
[[ROOTWEAVE_AVX512_TARGET, gnu::flatten]] std::size_t translateAvx512(TextLoader& loader,
                                                                      const unsigned char* src,
                                                                      std::size_t len, bool atEnd) {
  return loader.translateWidest<R>(src, len, atEnd);
}
#endif

template <IndexRule R>
Translate chooseTranslate() {
#if ROOTWEAVE_X86_BLOCKS
  // The wide form compacts with vpcompressb (VBMI2) and spreads masks with
  // pdep and pext, which every processor with AVX-512 runs quickly.
  if (platform::processorFeatures().avx512Bytes && cacheLimits().simdAllowed) return &translateAvx512<R>;
#endif
  return &translateWith<R, PlainBlocks>;
}

// Bytes already in memory, handed out as a file would hand them.
struct MemoryBytes {
  std::string_view bytes;
  std::size_t at = 0;
  std::size_t read(void* to, std::size_t n) {
    n = std::min(n, bytes.size() - at);
    std::memcpy(to, bytes.data() + at, n);
    at += n;
    return n;
  }
  bool error() const { return false; }
};

template <IndexRule R, class Source>
int loadWith(FileCache& cache, Source& file, std::size_t blockSize, IndexBuild& build) {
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
    if (loader.ended()) {
      // The chunk starts at file offset total - length. A Ctrl+Z as the
      // file's last byte is DOS's end mark; any other ends the text early.
      const std::size_t at = total - length + used;
      if (at + 2 < blockSize) cache.embeddedEndMark = static_cast<long>(at);
      break;
    }
    if (atEnd) break;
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

template <class Source>
int loadBody(FileCache& cache, Source& file, std::size_t blockSize, IndexRule rule, IndexBuild& build) {
  switch (rule) {
    case IndexRule::none:
      return loadWith<IndexRule::none>(cache, file, blockSize, build);
    case IndexRule::lineNumber:
      return loadWith<IndexRule::lineNumber>(cache, file, blockSize, build);
    case IndexRule::entryNumber:
      return loadWith<IndexRule::entryNumber>(cache, file, blockSize, build);
  }
  return 0;
}


}  // namespace

int loadTextBody(FileCache& cache, platform::DosFile& file, std::size_t blockSize, IndexRule rule,
                 IndexBuild& build) {
  return loadBody(cache, file, blockSize, rule, build);
}

int loadTextBytes(FileCache& cache, std::string_view bytes, IndexRule rule, IndexBuild& build) {
  MemoryBytes source{bytes};
  return loadBody(cache, source, bytes.size() + 1, rule, build);
}

}  // namespace rw
