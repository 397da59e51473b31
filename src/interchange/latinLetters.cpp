/*
 * Converts text to ICU's UTF-16 strings, lets ICU transliterate or compose it, and converts it
 * back to UTF-32. The two public functions share the conversions but fail differently: toLatin
 * gives an empty text, composedLetters the text it was given.
 */
#include "interchange/latinLetters.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace rw::interchange {
namespace {

// Null when ICU cannot build the rules, and then null for the rest of the run, since the static is
// set once.
const icu::Transliterator* transliterator() {
  // Made once: building the rules takes longer than a whole file's names.
  static const std::unique_ptr<icu::Transliterator> t = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Two steps in this order: the first takes "Δράμα" to Latin letters that may still carry
    // marks, the second strips them to "Drama".
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return t.get();
}

}  // namespace

namespace {

icu::UnicodeString unicodeString(std::u32string_view text) {
  return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                       static_cast<int32_t>(text.size()));
}

// Empty when it cannot be done.
std::u32string characters(const icu::UnicodeString& s) {
  // Counted in code points, so a surrogate pair takes one place and the buffer fits exactly. The
  // missing room for a terminator is only a warning to ICU, which U_FAILURE does not report.
  std::u32string out(static_cast<std::size_t>(s.countChar32()), U'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = s.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::u32string toLatin(std::u32string_view text) {
  const icu::Transliterator* t = transliterator();
  if (!t) return {};
  icu::UnicodeString s = unicodeString(text);
  t->transliterate(s);
  return characters(s);
}

std::u32string composedLetters(std::u32string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || !nfc) return std::u32string(text);
  const icu::UnicodeString s = nfc->normalize(unicodeString(text), status);
  std::u32string out = U_FAILURE(status) ? std::u32string() : characters(s);
  // Composing never empties a text that had characters, so an empty result here means a failed
  // conversion.
  return out.empty() && !text.empty() ? std::u32string(text) : out;
}

}  // namespace rw::interchange
