// Code page 437 <-> Unicode, for the renderer, keyboard input and for
// writing screen texts in source as UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rw::platform {

char32_t cp437ToUnicode(std::uint8_t byte);
// -1 when the character has no code page 437 form.
int unicodeToCp437(char32_t cp);
// The code page 437 form of a character, or of its nearest one when it has
// none (È to E, Ł to L, curly quotes to straight ones); -1 when there is
// none near enough.
int nearestCp437(char32_t cp);

std::string cp437ToUtf8(std::string_view cp437);
// One character as UTF-8, appended to out.
void appendUtf8(std::string& out, char32_t cp);
// Characters without a code page 437 form become '?'.
std::string utf8ToCp437(std::string_view utf8);

}  // namespace rw::platform
