#include "printing/pictureLine.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace rw::printing {
namespace {

constexpr std::size_t kCaptionMax = 71;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Digits, optionally "." and more digits, as the nearest double of that
// decimal; from_chars, so that the user's locale can never change what a
// "." means.
double readNumber(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  const std::string_view whole = s.substr(start, i - start);
  std::size_t end = i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i > end + 1) end = i;  // "3." is 3
  }
  double value = 0;
  if (std::from_chars(s.data() + start, s.data() + end, value).ec == std::errc::result_out_of_range) {
    // More than a double holds: as large as can be, or as small.
    value = whole.find_first_not_of('0') != std::string_view::npos ? std::numeric_limits<double>::max() : 0;
  }
  return value;
}

std::string readLetters(std::string_view s, std::size_t& i) {
  std::string out;
  while (i < s.size() && isLetter(s[i])) out.push_back(s[i++]);
  return out;
}

}  // namespace

PictureLine scanPictureLine(std::string_view line) {
  PictureLine p;
  int numbers = 0;  // numbers taken so far; a file name makes the next the third
  std::size_t i = line.empty() ? 0 : 1;
  while (i < line.size()) {
    const char c = line[i];
    const auto code = static_cast<unsigned char>(c);
    if (isDigit(c)) {
      const double v = readNumber(line, i);
      ++numbers;
      if (numbers == 1)
        p.width = v;
      else if (numbers == 2)
        p.height = v;
      else if (numbers == 3)
        p.choice = v;
      continue;
    }
    if (isLetter(c)) {
      if ((c == 'x' || c == 'X') && (i + 1 >= line.size() || !isLetter(line[i + 1]))) {
        ++i;  // "3x4" reads as 3 and 4
        continue;
      }
      std::string name = readLetters(line, i);
      if (i < line.size() && line[i] == ':') {
        ++i;
        name += ':' + readLetters(line, i);
      }
      if (i < line.size() && line[i] == '.') {
        ++i;
        name += '.' + readLetters(line, i);
      }
      p.fileName = name;
      numbers = 2;
      continue;
    }
    if (c == ']') {
      ++i;
      while (i < line.size() && line[i] == ' ') ++i;
      p.caption = std::string(line.substr(i, kCaptionMax));
      break;
    }
    if (code < 32 || code > 127) break;
    ++i;
  }
  return p;
}

}  // namespace rw::printing
