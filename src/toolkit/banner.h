// The start-up banner: a full-screen image with the data set's name, the
// output device and the version filled in; it waits for a key.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace rw {

inline constexpr const char* kVersionText = "9.1";

void showBanner(std::span<const std::uint8_t> image, std::string_view baseName,
                std::string_view outputDevice);

}  // namespace rw
