// BIOS keyboard events: a character byte and a scan code. A key with a
// character gives that byte (code page 437); an extended key gives ch = 0 and
// its PC scan code (scanCodes.h).
#pragma once
#include <cstdint>

#include "platform/scanCodes.h"

namespace rw::platform {

struct KeyEvent {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // BIOS function 01h: is a key waiting? Never blocks.
  virtual bool keyWaiting() = 0;
  // BIOS function 00h: wait for a key and take it.
  virtual KeyEvent readEvent() = 0;
};

}  // namespace rw::platform
