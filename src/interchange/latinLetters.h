// Letters of any script written in Latin ones, for a code page that has few.
#pragma once
#include <string>
#include <string_view>

namespace rw::interchange {

// "Белов" as "Belov", "Δράμα" as "Drama", "ø" as "o": any script to Latin,
// then the Latin letters without their marks. Empty when it cannot be done.
std::u32string toLatin(std::u32string_view text);

// Letters and their combining marks as one character where Unicode has one
// (e and a combining acute as e acute); the text as it was when it cannot
// be done.
std::u32string composedLetters(std::u32string_view text);

}  // namespace rw::interchange
