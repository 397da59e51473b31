// The order of KEYRANK: lines compared byte by byte as signed 8-bit values,
// a line that ends where the other goes on first. The sorting code keeps the
// first eight bytes of each line as a ready-made key so that most
// comparisons never touch the line text.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rw::sort {

// Negative, 0 or positive. The views hold the line without its newline.
int compareLines(std::string_view a, std::string_view b);

// The first eight bytes, big-endian, each with its top bit flipped so that an
// unsigned comparison of keys orders the bytes as signed values; a shorter
// line is padded with zeros (the comparison then falls back on the length).
inline std::uint64_t lineKey(const char* text, std::uint32_t length) {
  std::uint64_t raw = 0;
  if (length >= 8) {
    std::memcpy(&raw, text, 8);
    if constexpr (std::endian::native == std::endian::little) raw = __builtin_bswap64(raw);
    return raw ^ 0x8080808080808080ull;
  }
  for (std::uint32_t i = 0; i < length; ++i) {
    raw |= std::uint64_t(static_cast<unsigned char>(text[i]) ^ 0x80u) << (56 - 8 * i);
  }
  return raw;
}

// Signed byte comparison of two equally long stretches.
inline int compareSignedBytes(const char* a, const char* b, std::size_t n) {
  while (n >= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      x ^= 0x8080808080808080ull;
      y ^= 0x8080808080808080ull;
      return x < y ? -1 : 1;
    }
    a += 8;
    b += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++a, ++b) {
    if (*a != *b) return static_cast<signed char>(*a) < static_cast<signed char>(*b) ? -1 : 1;
  }
  return 0;
}

// A line known by its key, text and length (without the newline).
inline int compareKeyed(std::uint64_t keyA, const char* a, std::uint32_t lengthA, std::uint64_t keyB,
                        const char* b, std::uint32_t lengthB) {
  if (keyA != keyB) return keyA < keyB ? -1 : 1;
  std::uint32_t common = lengthA < lengthB ? lengthA : lengthB;
  if (common > 8) {
    int c = compareSignedBytes(a + 8, b + 8, common - 8);
    if (c != 0) return c;
  }
  return (lengthA > lengthB) - (lengthA < lengthB);
}

// One entry of the pointer array of the line store: where the line starts in
// the sort buffer, its length, and its key.
struct LineRef {
  std::uint64_t key;
  std::uint32_t offset;
  std::uint32_t length;
};

inline int compareRefs(const LineRef& a, const LineRef& b, const char* base) {
  return compareKeyed(a.key, base + a.offset, a.length, b.key, base + b.offset, b.length);
}

// The quicksort of a range of line pointers: three-way partitioning around a
// middle pivot, recursion into the smaller side only, so the depth stays
// logarithmic.
void partitionSort(LineRef* first, LineRef* end, const char* base);

// The head of a group (in a chunk) or of a run (in a merge).
struct Head {
  std::uint64_t key;
  const char* text;
  std::uint32_t length;
  std::uint32_t source;  // group or run
};

inline int compareHeads(const Head& a, const Head& b) {
  return compareKeyed(a.key, a.text, a.length, b.key, b.text, b.length);
}

// The adaptive counters of placeFront: 32-bit, as the heads of a chunk or the
// merges are written.
struct PlaceCounters {
  std::uint32_t stayCredit = 0;
  std::uint32_t moveCount = 0;
};

// floor(log2(c + 1)) for c >= 2, else 0: what a binary search over c heads
// costs in comparisons.
inline std::uint32_t stayWeight(std::size_t count) {
  return count >= 2 ? static_cast<std::uint32_t>(std::bit_width(count + 1) - 1) : 0;
}

// heads[1..count) is sorted and heads[0] is a new line: move it to its place.
// While heads tend to stay in front, one comparison with the second head is
// tried before the binary search. Both ways give the same order; an equal
// head keeps the new line in front of it.
inline void placeFront(Head* heads, std::size_t count, PlaceCounters& counters) {
  if (count < 2) return;
  if (counters.stayCredit > counters.moveCount && count > 2) {
    if (compareHeads(heads[0], heads[1]) <= 0) {
      counters.stayCredit += stayWeight(count);
      return;
    }
  }
  std::size_t low = 1, high = count;  // the place is the first head greater than the front
  while (low < high) {
    std::size_t mid = low + (high - low) / 2;
    int c = compareHeads(heads[0], heads[mid]);
    if (c == 0) {
      low = mid;
      break;
    }
    if (c < 0) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  std::size_t place = low - 1;
  if (place == 0) {
    counters.stayCredit += stayWeight(count);
    return;
  }
  Head front = heads[0];
  std::memmove(heads, heads + 1, place * sizeof(Head));
  heads[place] = front;
  ++counters.moveCount;
}

}  // namespace rw::sort
