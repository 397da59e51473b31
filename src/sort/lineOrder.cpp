#include "sort/lineOrder.h"

#include <utility>

namespace rw::sort {

int compareLines(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  int c = compareSignedBytes(a.data(), b.data(), common);
  if (c != 0) return c;
  return (a.size() > b.size()) - (a.size() < b.size());
}

namespace {

// Below this many lines a straight insertion beats another partition.
constexpr std::ptrdiff_t kInsertionRange = 12;

void insertionSort(LineRef* a, std::ptrdiff_t n, const char* base) {
  for (std::ptrdiff_t i = 1; i < n; ++i) {
    LineRef x = a[i];
    std::ptrdiff_t j = i;
    while (j > 0 && compareRefs(x, a[j - 1], base) < 0) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = x;
  }
}

void swapRanges(LineRef* a, LineRef* b, std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i) std::swap(a[i], b[i]);
}

// The pivot: the middle line, or for larger ranges the middle value of it and
// its two neighbours when it is not already between them.
std::ptrdiff_t choosePivot(const LineRef* a, std::ptrdiff_t n, const char* base) {
  std::ptrdiff_t m = n / 2;
  if (m < 8) return m;
  int below = compareRefs(a[m], a[m - 1], base);
  int above = compareRefs(a[m], a[m + 1], base);
  if ((below < 0 && above < 0) || (below > 0 && above > 0)) {
    int sides = compareRefs(a[m - 1], a[m + 1], base);
    if (sides != 0) {
      bool smallest = below < 0;  // m below both: the smaller neighbour is the middle value
      if (smallest == (sides < 0)) {
        m = m - 1;
      } else {
        m = m + 1;
      }
    }
  }
  return m;
}

}  // namespace

void partitionSort(LineRef* first, LineRef* end, const char* base) {
  LineRef* a = first;
  std::ptrdiff_t n = end - first;
  while (n > 1) {
    if (n < kInsertionRange) {
      insertionSort(a, n, base);
      return;
    }
    std::swap(a[0], a[choosePivot(a, n, base)]);
    const LineRef pivot = a[0];
    // Lines equal to the pivot are parked at both ends while the rest is
    // split, then swapped into one block in the middle.
    std::ptrdiff_t leftEqual = 1, lo = 1, hi = n - 1, rightEqual = n - 1;
    for (;;) {
      while (lo <= hi) {
        int c = compareRefs(a[lo], pivot, base);
        if (c > 0) break;
        if (c == 0) std::swap(a[leftEqual++], a[lo]);
        ++lo;
      }
      while (lo <= hi) {
        int c = compareRefs(a[hi], pivot, base);
        if (c < 0) break;
        if (c == 0) std::swap(a[hi], a[rightEqual--]);
        --hi;
      }
      if (lo > hi) break;
      std::swap(a[lo++], a[hi--]);
    }
    std::ptrdiff_t less = lo - leftEqual;
    std::ptrdiff_t greater = rightEqual - hi;
    std::ptrdiff_t s = leftEqual < less ? leftEqual : less;
    swapRanges(a, a + lo - s, s);
    std::ptrdiff_t tailEqual = n - 1 - rightEqual;
    s = greater < tailEqual ? greater : tailEqual;
    swapRanges(a + lo, a + n - s, s);
    // Recurse into the smaller side, go on with the larger one here.
    if (less < greater + 1) {
      partitionSort(a, a + less, base);
      a = a + n - greater;
      n = greater;
    } else {
      partitionSort(a + n - greater, a + n, base);
      n = less;
    }
  }
}

}  // namespace rw::sort
