// Key reading: BIOS key events translated into key codes.
#include "toolkit/keyReader.h"

#include <array>
#include <utility>

#include "platform/console.h"

namespace rw {

namespace {

// Scan code -> KeyCode, searched in this order; the closing (0, 255) pair
// gives the result for a scan code that is not listed.
namespace scan = platform::scan;

constexpr std::array<std::pair<std::uint8_t, KeyCode>, 25> kExtendedKeys{{
    {scan::kUp, key::Up},
    {scan::kDown, key::Down},
    {scan::kLeft, key::Left},
    {scan::kRight, key::Right},
    {scan::kHome, key::Home},
    {scan::kEnd, key::End},
    {scan::kPgUp, key::PgUp},
    {scan::kPgDn, key::PgDn},
    {scan::kCtrlHome, key::CtrlHome},
    {scan::kCtrlEnd, key::CtrlEnd},
    {scan::kIns, key::Ins},
    {scan::kDel, key::Del},
    {scan::kCtrlLeft, key::CtrlLeft},
    {scan::kCtrlRight, key::CtrlRight},
    {scan::kF1, key::F1},
    {scan::kF2, key::F2},
    {scan::kF3, key::F3},
    {scan::kF4, key::F4},
    {scan::kF5, key::F5},
    {scan::kF6, key::F6},
    {scan::kF7, key::F7},
    {scan::kF8, key::F8},
    {scan::kF9, key::F9},
    {scan::kF10, key::F10},
    {0, key::Other},
}};

KeyCode translate(platform::KeyEvent e) {
  if (e.ch != 0) return e.ch;
  for (const auto& [scanCode, code] : kExtendedKeys) {
    if (scanCode == e.scan || scanCode == 0) return code;
  }
  return key::Other;
}

}  // namespace

KeyCode readKey() {
  // The keyboard's own read waits for a key (and lets the terminal redraw
  // meanwhile) instead of spinning on the "key waiting?" query.
  return translate(platform::keyboard().readEvent());
}

KeyCode pollKey() {
  if (!platform::keyboard().keyWaiting()) return 0;
  return readKey();
}

}  // namespace rw
