// The function-key bar on rows 24 and 25.
#pragma once
#include <array>
#include <string_view>

namespace rw {

void showKeyBar(const std::array<std::string_view, 10>& labels);

}  // namespace rw
