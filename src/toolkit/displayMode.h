// Colour or monochrome. The toolkit is told which by the programs, which
// read the configuration through the store (telling/displaySettings.h);
// until then it draws in colour.
#pragma once
#include <cstdint>

namespace rw {

void setMonochrome(bool on);
bool monochrome();

// The monochrome mapping of one attribute byte.
std::uint8_t monochromeAttribute(std::uint8_t attr);

}  // namespace rw
