#include "store/spouseIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(ROOTWEAVE_PORTABLE)
#include <immintrin.h>
#define ROOTWEAVE_SSE2_MASKS 1
#else
#define ROOTWEAVE_SSE2_MASKS 0
#endif

#include "platform/processor.h"
#include "store/fieldLimits.h"

namespace rw {

namespace {

using Mask = std::uint64_t;  // one bit per byte of a 64-byte block
constexpr std::size_t kBlock = 64;

// The bars and the newlines among the kBlock bytes at p.
struct BlockMasks {
  Mask bars, newlines;
};

BlockMasks masksOf(const char* p) {
  BlockMasks m{0, 0};
#if ROOTWEAVE_SSE2_MASKS
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + part);
    m.bars |= static_cast<Mask>(
                  static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('|')))))
              << (16 * part);
    m.newlines |= static_cast<Mask>(
                      static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))))
                  << (16 * part);
  }
#else
  for (std::size_t i = 0; i < kBlock; ++i) {
    m.bars |= Mask{p[i] == '|'} << i;
    m.newlines |= Mask{p[i] == '\n'} << i;
  }
#endif
  return m;
}

// The bars after which spouse fields 8, 11, 14 and 17 start.
constexpr int kSpouseBars[kSpouseSlots] = {7, 10, 13, 16};

// What a spouse field starting at p tells the index: -1 nothing (empty,
// or digits no lookup by a plain number can equal), -2 odd, else the
// number it names.
long spouseFieldNumber(const char* p) {
  long value = 0;
  std::size_t digits = 0;
  for (;; ++digits) {
    const unsigned char c = static_cast<unsigned char>(p[digits]);
    if (c == '|' || c == '\n' || c == 0) break;
    if (c < '0' || c > '9') return -2;
    if (digits < 5) value = value * 10 + (c - '0');
  }
  if (digits == 0 || digits > 4 || (digits > 1 && p[0] == '0')) return -1;
  return value;
}

using Named = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // (number, line start)

// Finds the spouse fields of every line of the text (length bytes, then a
// 0 byte): each one naming a plain number goes into named, and the start
// of each line with an odd one into odd.
[[gnu::always_inline]] inline void scanSpouseFields(const char* text, std::size_t length, Named& named,
                                                    std::vector<std::uint32_t>& odd) {
  std::size_t lineStart = 0;
  int bars = 0, slot = 0;  // bars seen in the line, spouse fields met
  bool oddLine = false;
  const auto field = [&](std::size_t at) {
    const long n = spouseFieldNumber(text + at);
    if (n == -2) {
      oddLine = true;
    } else if (n >= 0 && (named.empty() || named.back().first != static_cast<std::uint32_t>(n) ||
                          named.back().second != lineStart)) {
      named.emplace_back(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(lineStart));
    }
  };
  const auto endLine = [&](std::size_t next) {
    if (oddLine) odd.push_back(static_cast<std::uint32_t>(lineStart));
    lineStart = next;
    bars = slot = 0;
    oddLine = false;
  };
  char tail[kBlock];
  for (std::size_t base = 0; base < length; base += kBlock) {
    const std::size_t left = length - base;
    const char* p = text + base;
    if (left < kBlock) {
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, p, left);
      p = tail;
    }
    BlockMasks m = masksOf(p);
    for (;;) {
      // The bars of this block that belong to the current line.
      const Mask lineBars = m.newlines ? m.bars & ((m.newlines & (0 - m.newlines)) - 1) : m.bars;
      const int count = std::popcount(lineBars);
      if (slot < kSpouseSlots && bars + count >= kSpouseBars[slot]) {
        // Walk the block's bars once, dropping those before each spouse field.
        Mask rest = lineBars;
        int at = bars;  // bars of the line before the lowest one in rest
        while (slot < kSpouseSlots && bars + count >= kSpouseBars[slot]) {
          for (; at + 1 < kSpouseBars[slot]; ++at) rest &= rest - 1;
          field(base + static_cast<std::size_t>(std::countr_zero(rest)) + 1);
          ++slot;
        }
      }
      bars += count;
      if (!m.newlines) break;
      const auto nl = static_cast<std::size_t>(std::countr_zero(m.newlines));
      endLine(base + nl + 1);
      m.bars &= ~lineBars & ~(Mask{1} << nl);
      m.newlines &= m.newlines - 1;
    }
  }
  if (lineStart < length) endLine(length);
}

void scanPlain(const char* text, std::size_t length, Named& named, std::vector<std::uint32_t>& odd) {
  scanSpouseFields(text, length, named, odd);
}

#if ROOTWEAVE_SSE2_MASKS
// The wide form. The plain forms lose their time to branches whose outcome
// the data decides (how many lines end in a block, whether a spouse field
// is empty), so this one goes over the text a block at a time with the
// same work for nearly every block: bit operations give the bars opening
// spouse fields that hold something, and each such field is noted. The
// noted fields' digits are read after each chunk of text.
#define ROOTWEAVE_AVX512_TARGET gnu::target("avx512f,avx512bw,avx512vl,bmi,bmi2,lzcnt,popcnt")

// A noted spouse field: where it starts in the text (low 32 bits) and where
// its line starts (high 32).
using FieldRef = std::uint64_t;
constexpr std::size_t kChunk = 2048;  // text bytes whose fields are noted before their digits are read
constexpr std::uint32_t kNoLine = 0xFFFFFFFF;
// The bars that open spouse fields, by their rank in the line from 0.
constexpr Mask kSpouseRanks = Mask{1} << (kSpouseBars[0] - 1) | Mask{1} << (kSpouseBars[1] - 1) |
                              Mask{1} << (kSpouseBars[2] - 1) | Mask{1} << (kSpouseBars[3] - 1);
constexpr std::size_t kRanksSeen = kSpouseBars[3];  // bars of a line after which none opens a spouse field

struct ByteSet {
  bool has[256];
};
constexpr ByteSet kFieldEnds = [] {
  ByteSet t{};
  t.has[static_cast<unsigned char>('|')] = t.has[static_cast<unsigned char>('\n')] = t.has[0] = true;
  return t;
}();

// Appends to named as the plain scan does: a number is dropped when it
// repeats the entry before it from the same line. Copied into locals by
// its users, so that its counts stay in registers.
struct NamedWriter {
  std::pair<std::uint32_t, std::uint32_t>* out;
  std::size_t count;
  std::vector<std::uint32_t>* odd;
  std::uint64_t last = ~std::uint64_t{0};  // the entry before, number and line; no entry has this
  std::uint32_t lastOdd = kNoLine;

  void take(std::uint32_t number, std::uint32_t line, bool plainNumber) {
    const std::uint64_t entry = number | std::uint64_t{line} << 32;
    const bool fresh = plainNumber & (entry != last);
    out[count] = {number, line};  // written always, kept when fresh
    count += fresh;
    last = fresh ? entry : last;
  }
  void takeField(long n, std::uint32_t line) {
    if (n == -2) {
      oddLine(line);
    } else if (n >= 0) {
      take(static_cast<std::uint32_t>(n), line, true);
    }
  }
  void oddLine(std::uint32_t line) {
    if (line != lastOdd) odd->push_back(line);
    lastOdd = line;
  }
};
static_assert(sizeof(Named::value_type) == sizeof(std::uint64_t) &&
              std::endian::native == std::endian::little);

// Notes the fields opened by the bars in opening, of the block at base, all
// in the line starting at line.
[[ROOTWEAVE_AVX512_TARGET, gnu::always_inline]] inline void noteFields(std::size_t base, Mask opening,
                                                                       std::uint32_t line, FieldRef* out,
                                                                       std::size_t& count) {
  for (; opening; opening &= opening - 1)
    out[count++] = (base + static_cast<std::size_t>(std::countr_zero(opening)) + 1) | FieldRef{line} << 32;
}

// The wide scan's place in the text: where the current line starts and its
// bars in the blocks before; the fields noted so far.
struct WidePlace {
  std::size_t bars = 0;
  std::uint32_t lineStart = 0;
  std::size_t noted = 0;
};

// The block of 64 bytes at base, given its bars and newlines and the bytes
// that end a field (those and any past the text). Notes into out, with room
// for 64 more.
[[ROOTWEAVE_AVX512_TARGET, gnu::always_inline]] inline void noteBlock(std::size_t base, Mask bars,
                                                                      Mask newlines, Mask ends, WidePlace& at,
                                                                      FieldRef* out) {
  // Bars right before the end of a field open empty ones. A bar ending the
  // block is noted all the same: the digit reader finds its field empty.
  const Mask filled = ~(ends >> 1);
  if (newlines & (newlines - 1)) {
    // Lines shorter than a block: one at a time.
    for (;;) {
      const Mask segment = bars & ((newlines - 1) & ~newlines);
      const Mask opening = _pdep_u64(kSpouseRanks >> std::min(at.bars, kRanksSeen), segment) & filled;
      noteFields(base, opening, at.lineStart, out, at.noted);
      if (!newlines) {
        at.bars += static_cast<std::size_t>(std::popcount(segment));
        return;
      }
      at.lineStart =
          static_cast<std::uint32_t>(base + static_cast<std::size_t>(std::countr_zero(newlines)) + 1);
      at.bars = 0;
      bars &= ~segment;
      newlines &= newlines - 1;
    }
  }
  // At most one line ends here: the bars before its newline go on the
  // current line, those after start the next.
  const Mask before = (newlines - 1) & ~newlines, after = bars & ~before;
  const Mask opening = (_pdep_u64(kSpouseRanks >> std::min(at.bars, kRanksSeen), bars & before) |
                        _pdep_u64(kSpouseRanks, after)) &
                       filled;
  const auto newline = static_cast<unsigned>(std::countr_zero(newlines));  // 64 when none
  const auto nextLine = static_cast<std::uint32_t>(base + newline + 1);
  // The first field noted always, kept when there is one.
  const auto first = static_cast<unsigned>(std::countr_zero(opening));
  const std::uint32_t line = first > newline ? nextLine : at.lineStart;
  out[at.noted] = (base + first + 1) | FieldRef{line} << 32;
  at.noted += opening != 0;
  if (opening & (opening - 1)) {
    --at.noted;  // noted again, with the others in text order
    noteFields(base, opening & before, at.lineStart, out, at.noted);
    noteFields(base, opening & ~before, nextLine, out, at.noted);
  }
  const auto afterBars = static_cast<std::size_t>(std::popcount(after));
  const auto allBars = at.bars + static_cast<std::size_t>(std::popcount(bars));
  at.bars = newlines ? afterBars : allBars;
  at.lineStart = newlines ? nextLine : at.lineStart;
}

// Reads the noted fields' digits into named, in the order noted.
[[ROOTWEAVE_AVX512_TARGET]] void readNotedFields(const char* text, std::size_t length, const FieldRef* refs,
                                                 std::size_t count, NamedWriter& into) {
  NamedWriter named = into;
  for (std::size_t i = 0; i < count; ++i) {
    const auto start = static_cast<std::uint32_t>(refs[i]);
    const auto line = static_cast<std::uint32_t>(refs[i] >> 32);
    // Up to 16 bytes of the field, those past the text read as 0. The field
    // is filled, so it starts inside the text.
    const __m128i v =
        start + 16 <= length
            ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start))
            : _mm_maskz_loadu_epi8(
                  static_cast<__mmask16>(_bzhi_u32(0xFFFF, static_cast<unsigned>(length - start))),
                  text + start);
    const auto others =
        static_cast<unsigned>(_mm_cmpgt_epu8_mask(_mm_sub_epi8(v, _mm_set1_epi8('0')), _mm_set1_epi8(9)));
    const auto width =
        static_cast<unsigned>(std::countr_zero(others | 0x10000));  // the digits before the first other byte
    if (!kFieldEnds.has[static_cast<unsigned char>(text[start + width])]) {
      // Something other than a digit in the field, or 16 digits and more.
      named.takeField(spouseFieldNumber(text + start), line);
      continue;
    }
    // Up to four digits, first one highest, moved up so that the last is
    // byte 3; then pairs of digits, then the number. No digit borrows from
    // one before it.
    const std::uint32_t low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) - 0x30303030u;
    const std::uint32_t aligned = low << ((32 - 8 * width) & 31);
    const std::uint32_t pairs = aligned * 10 + (aligned >> 8);
    const std::uint32_t number = (pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF);
    // One to four digits, without a leading zero unless alone.
    static constexpr std::uint32_t kLeast[4] = {1000, 0, 10, 100};
    named.take(number, line, (width - 1 < 4) & (number >= kLeast[width & 3]));
  }
  into = named;
}

[[ROOTWEAVE_AVX512_TARGET]] void scanAvx512(const char* text, std::size_t length, Named& named,
                                            std::vector<std::uint32_t>& odd) {
  FieldRef refs[kChunk + 1];
  NamedWriter writer{nullptr, 0, &odd};
  WidePlace at;
  const __m512i bar = _mm512_set1_epi8('|'), newline = _mm512_set1_epi8('\n');
  for (std::size_t from = 0; from < length; from += kChunk) {
    const std::size_t to = std::min(length, from + kChunk);
    std::size_t base = from;
    at.noted = 0;
    for (; base + kBlock <= to; base += kBlock) {
      const __m512i v = _mm512_loadu_si512(text + base);
      const Mask bars = _mm512_cmpeq_epi8_mask(v, bar), newlines = _mm512_cmpeq_epi8_mask(v, newline);
      noteBlock(base, bars, newlines, bars | newlines, at, refs);
    }
    if (base < to) {
      const __mmask64 inText = _bzhi_u64(~Mask{0}, static_cast<unsigned>(to - base));
      const __m512i v = _mm512_maskz_loadu_epi8(inText, text + base);
      const Mask bars = _mm512_cmpeq_epi8_mask(v, bar), newlines = _mm512_cmpeq_epi8_mask(v, newline);
      noteBlock(base, bars, newlines, bars | newlines | ~inText, at, refs);
    }
    named.resize(writer.count + at.noted);
    writer.out = named.data();
    readNotedFields(text, length, refs, at.noted, writer);
  }
  named.resize(writer.count);
}
#endif

}  // namespace

SpouseScanLimits& spouseScanLimits() {
  static SpouseScanLimits limits;
  return limits;
}

SpouseScan spouseScanInUse() {
  const SpouseScanLimits& limits = spouseScanLimits();
  if (limits.avx512Allowed && platform::processorFeatures().avx512) return SpouseScan::avx512;
  return SpouseScan::plain;
}

void SpouseIndex::clear() {
  built_ = false;
  std::vector<std::uint32_t>().swap(first_);
  std::vector<std::uint32_t>().swap(lines_);
  std::vector<std::uint32_t>().swap(odd_);
}

void SpouseIndex::build(const FileCache& cache) {
  clear();
  const std::string& text = cache.text;
  Named named;
  named.reserve(text.size() / 64);
  const std::size_t length = text.empty() ? 0 : text.size() - 1;  // without the closing 0
  switch (spouseScanInUse()) {
#if ROOTWEAVE_SSE2_MASKS
    case SpouseScan::avx512:
      // It notes text offsets in 32 bits, none of them kNoLine.
      if (length < 0xFFFFFF00u) {
        scanAvx512(text.data(), length, named, odd_);
        break;
      }
      scanPlain(text.data(), length, named, odd_);
      break;
#endif
    default:
      scanPlain(text.data(), length, named, odd_);
  }

  // Counting sort by number: the lines of each number stay in text order.
  // Counted one place up, first_[n + 1] is where n's lines start while
  // they are put, and where they end after.
  first_.assign(kIndexSize + 2, 0);
  for (const auto& e : named) ++first_[e.first + 2];
  for (std::size_t n = 2; n < first_.size(); ++n) first_[n] += first_[n - 1];
  lines_.resize(named.size());
  for (const auto& e : named) lines_[first_[e.first + 1]++] = e.second;
  built_ = true;
  generation_ = cache.generation;
}

bool SpouseIndex::linesNaming(const std::string& number, std::vector<std::uint32_t>& lines) const {
  lines.clear();
  if (!built_ || number.empty() || number.size() > 4 || (number.size() > 1 && number[0] == '0')) return false;
  long n = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  const auto from = lines_.begin() + first_[n], to = lines_.begin() + first_[n + 1];
  std::merge(from, to, odd_.begin(), odd_.end(), std::back_inserter(lines));
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return true;
}

}  // namespace rw
