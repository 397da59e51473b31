// A scripted keyboard that lets a test look at the screen before the n-th
// key (0-based) is read.
#pragma once
#include <cstddef>
#include <functional>

#include "platform/keyboard.h"
#include "support/scriptedKeyboard.h"

namespace rw::test {

class WatchingKeyboard : public platform::ScriptedKeyboard {
 public:
  platform::KeyEvent readEvent() override {
    if (beforeRead) beforeRead(consumed());
    return ScriptedKeyboard::readEvent();
  }
  std::function<void(std::size_t)> beforeRead;
};

}  // namespace rw::test
