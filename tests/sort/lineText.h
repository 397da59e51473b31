// Lines as a DOS text file, and in KEYRANK's order: what the sort tests
// compare its output with.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "sort/lineOrder.h"

namespace rw::sort {

inline std::string dosText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

inline std::vector<std::string> inLineOrder(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return compareLines(a, b) < 0; });
  return lines;
}

}  // namespace rw::sort
