// Random file contents for the fuzz tests, biased towards the bytes that
// readers must survive.
#pragma once
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

namespace rw::test {

// Equal rng states give equal contents, so a seed repeats a run.
inline std::string randomContent(std::mt19937& rng) {
  static const std::uint8_t special[] = {0, 0x1A, 0xFF, '\r', '\n', '|', '\t', 0x7F, 0x80, 0x01};
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> printable(32, 126);
  std::string s;
  const int shape = pick(rng);
  // Of 100 shapes, 5 give an empty string, 10 a long one of 5000 to 9950 steps, and the rest 0 to
  // 792 steps.
  const int length = shape < 5 ? 0 : shape < 15 ? 5000 + pick(rng) * 50 : pick(rng) * 8;
  // A step adds one byte, except for the CR LF pair, so the result can be longer than length.
  for (int i = 0; i < length; ++i) {
    const int kind = pick(rng);
    if (kind < 12)
      s += static_cast<char>(special[pick(rng) % std::size(special)]);
    else if (kind < 20)
      s += static_cast<char>(byte(rng));
    else if (kind < 24)
      s += "\r\n";
    else
      s += static_cast<char>(printable(rng));
  }
  return s;
}

}  // namespace rw::test
