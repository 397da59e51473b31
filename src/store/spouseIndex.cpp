#include "store/spouseIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <emmintrin.h>
#define ROOTWEAVE_SSE2_MASKS 1
#else
#define ROOTWEAVE_SSE2_MASKS 0
#endif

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
constexpr int kSpouseBars[4] = {7, 10, 13, 16};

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
      if (slot < 4 && bars + count >= kSpouseBars[slot]) {
        // Walk the block's bars once, dropping those before each spouse field.
        Mask rest = lineBars;
        int at = bars;  // bars of the line before the lowest one in rest
        while (slot < 4 && bars + count >= kSpouseBars[slot]) {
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
// With the processor's own bit count where it has one (asked at run time).
[[gnu::target("popcnt"), gnu::flatten]] void scanPopcnt(const char* text, std::size_t length, Named& named,
                                                        std::vector<std::uint32_t>& odd) {
  scanSpouseFields(text, length, named, odd);
}
#endif

}  // namespace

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
#if ROOTWEAVE_SSE2_MASKS
  static const bool popcnt = __builtin_cpu_supports("popcnt");
  if (popcnt) {
    scanPopcnt(text.data(), length, named, odd_);
  } else {
    scanPlain(text.data(), length, named, odd_);
  }
#else
  scanPlain(text.data(), length, named, odd_);
#endif

  // Counting sort by number: the lines of each number stay in text order.
  first_.assign(kIndexSize + 1, 0);
  for (const auto& e : named) ++first_[e.first + 1];
  for (int n = 0; n < kIndexSize; ++n) first_[n + 1] += first_[n];
  lines_.resize(named.size());
  std::vector<std::uint32_t> fill(first_.begin(), first_.end() - 1);
  for (const auto& e : named) lines_[fill[e.first]++] = e.second;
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
