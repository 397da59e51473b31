// Attribute bytes by name: the PC's 16 colours, a foreground and a
// background (the background's bright bit is blink).
#pragma once
#include <cstdint>

namespace rw {

enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

constexpr std::uint8_t attribute(Colour foreground, Colour background) {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(background) << 4 |
                                   static_cast<std::uint8_t>(foreground));
}
constexpr std::uint8_t blinking(std::uint8_t attr) { return static_cast<std::uint8_t>(attr | 0x80); }

// The one look of the utility programs' screens (kinport, kinprint,
// kinbook): their files take it with `using namespace utilityScreen`.
namespace utilityScreen {
inline constexpr std::uint8_t kScreen = attribute(Colour::White, Colour::Blue);
inline constexpr std::uint8_t kTitle = attribute(Colour::Yellow, Colour::Blue);
inline constexpr std::uint8_t kChosen = attribute(Colour::Black, Colour::LightGrey);
inline constexpr std::uint8_t kText = attribute(Colour::LightCyan, Colour::Blue);
}  // namespace utilityScreen

// The two a monochrome display shows, and what most text is written in.
inline constexpr std::uint8_t kNormalAttr = attribute(Colour::LightGrey, Colour::Black);
inline constexpr std::uint8_t kReverseAttr = attribute(Colour::Black, Colour::LightGrey);

}  // namespace rw
