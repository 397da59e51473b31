// The file is read in binary and looked at as it lies on disk. Without
// bytes that the field reader drops, a field's value is a run of the file's
// own bytes (a CR before a LF only ends the line), so a text the bytes do
// not hold is in no value. Fields cut at their size only lose matches.
#include "store/textPrefilter.h"

#include <cstring>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/dosFile.h"

namespace rw {
namespace {

constexpr std::size_t kChunk = 1 << 20;

unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

enum class Seen { nothing, text, unsure };

class Scanner {
 public:
  explicit Scanner(std::string_view text) {
    for (char c : text) text_.push_back(static_cast<char>(upper(static_cast<unsigned char>(c))));
  }
  std::size_t length() const { return text_.size(); }

  // Looks at the positions [0, stop) of data[0, size): a match must lie
  // wholly inside size, and a CR at the last byte of the file (final) has no
  // LF after it.
  Seen scan(const unsigned char* data, std::size_t stop, std::size_t size, bool final) const {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(fold(0))),
                  c1 = _mm_set1_epi8(static_cast<char>(fold(1)));
    const __m128i bit0 = _mm_set1_epi8(isLetter(at(0)) ? 0x20 : 0);
    const __m128i bit1 = _mm_set1_epi8(isLetter(at(1)) ? 0x20 : 0);
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                  ff = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i c31 = _mm_set1_epi8(31);
    const bool two = text_.size() >= 2;
    for (; i + 17 <= size && i + 16 <= stop; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
      const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, c31), x);
      const __m128i lineEnd =
          _mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_and_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(y, lf)));
      const __m128i dropped = _mm_or_si128(_mm_andnot_si128(lineEnd, control), _mm_cmpeq_epi8(x, ff));
      if (_mm_movemask_epi8(dropped)) return Seen::unsure;
      __m128i hit = _mm_cmpeq_epi8(_mm_or_si128(x, bit0), c0);
      if (two) hit = _mm_and_si128(hit, _mm_cmpeq_epi8(_mm_or_si128(y, bit1), c1));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
      while (mask) {
        const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(mask));
        if (matchesAt(data, k, size)) return Seen::text;
        mask &= mask - 1;
      }
    }
#endif
    for (; i < stop; ++i) {
      const unsigned char b = data[i];
      if (b == 255) return Seen::unsure;
      if (b < 32 && b != '\n') {
        const bool crlf = b == '\r' && i + 1 < size && data[i + 1] == '\n';
        if (!crlf && (b != '\r' || i + 1 < size || final)) return Seen::unsure;
      }
      if (matchesAt(data, i, size)) return Seen::text;
    }
    return Seen::nothing;
  }

 private:
  unsigned char at(std::size_t k) const {
    return k < text_.size() ? static_cast<unsigned char>(text_[k]) : static_cast<unsigned char>(0);
  }
  // The byte to compare with after or-ing the case bit into a letter.
  unsigned char fold(std::size_t k) const {
    const unsigned char c = at(k);
    return isLetter(c) ? static_cast<unsigned char>(c | 0x20) : c;
  }
  bool matchesAt(const unsigned char* data, std::size_t i, std::size_t size) const {
    if (size - i < text_.size()) return false;
    for (std::size_t j = 0; j < text_.size(); ++j)
      if (upper(data[i + j]) != static_cast<unsigned char>(text_[j])) return false;
    return true;
  }

  std::string text_;
};

}  // namespace

bool fileMayHoldText(const std::string& dosName, std::string_view text) {
  if (text.empty()) return true;
  auto file = platform::DosFile::open(dosName, "rb");
  if (!file) return true;
  const Scanner scanner(text);
  // Each chunk is read behind the last bytes of the one before, so that a
  // text (and a CR LF pair) across the seam is seen whole.
  const std::size_t carry = scanner.length();
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(carry + kChunk);
  std::size_t held = 0;
  for (;;) {
    const std::size_t got = file->read(buffer.get() + held, kChunk);
    if (file->error()) return true;
    const std::size_t size = held + got;
    const bool final = got < kChunk;
    const std::size_t stop = final ? size : size - carry;
    const Seen seen = scanner.scan(buffer.get(), stop, size, final);
    if (seen != Seen::nothing) return true;
    if (final) return false;
    std::memmove(buffer.get(), buffer.get() + stop, carry);
    held = carry;
  }
}

}  // namespace rw
