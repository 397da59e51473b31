// Colour or monochrome. The toolkit is told which (the configuration is read
// above it, in the store); until then it draws in colour.
#pragma once
#include <cstdint>

namespace rw {

void setMonochrome(bool on);
bool monochrome();

// The monochrome mapping of one attribute byte.
std::uint8_t monochromeAttribute(std::uint8_t attr);

}  // namespace rw
