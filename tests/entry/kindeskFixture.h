// Doubles for the data-entry screens: the test platform (a fresh screen and
// a TestDos whose drive C: is a private folder for the SAMPLE data file set),
// a scripted keyboard that can look at the screen before each key is read, a
// clock that can look at it during a pause, and a fresh Desk.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "entry/desk.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "store/fileCache.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "support/watchingKeyboard.h"
#include "toolkit/fieldEditor.h"

namespace rw::testing {

namespace keys {
using platform::KeyEvent;
namespace scan = platform::scan;
inline const KeyEvent kEnter{13, 0}, kEsc{27, 0}, kDel{0, scan::kDel}, kRight{0, scan::kRight},
    kLeft{0, scan::kLeft};
inline const KeyEvent kUp{0, scan::kUp}, kDown{0, scan::kDown}, kHome{0, scan::kHome}, kEnd{0, scan::kEnd},
    kPgUp{0, scan::kPgUp};
inline const KeyEvent kPgDn{0, scan::kPgDn}, kCtrlA{1, 0};
inline KeyEvent fkey(int n) { return {0, scan::functionKey(n)}; }
}  // namespace keys

using test::WatchingKeyboard;

class WatchingClock : public platform::TestClock {
 public:
  void sleepMilliseconds(int ms) override {
    if (duringPause) duringPause(ms);
    TestClock::sleepMilliseconds(ms);
  }
  std::function<void(int)> duringPause;
};

class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installKeyboard(&keyboard);
    platform::installClock(&clock);
    test::useFreshSettings("SAMPLE");
    editorState() = EditorState{};
    cacheLimits() = CacheLimits{};
  }
  void TearDown() override {
    platform::installKeyboard(&tp.keys);
    platform::installClock(&tp.clock);
  }

  void writeFile(const std::string& name, const std::string& bytes) { tp.writeFile(name, bytes); }
  std::string readFile(const std::string& name) const { return tp.readFile(name); }
  bool exists(const std::string& name) const { return tp.fileExists(name); }
  std::string cells(int col, int row, int len) const { return tp.cells(col, row, len); }
  bool allAttr(int left, int top, int right, int bottom, std::uint8_t attr) const {
    return tp.allAttr(left, top, right, bottom, attr);
  }
  void type(const std::string& text) { keyboard.type(text); }
  // Look at the screen before key n (0-based) is read.
  void at(std::size_t n, std::function<void()> look) {
    looks.emplace_back(n, std::move(look));
    keyboard.beforeRead = [this](std::size_t k) {
      for (auto& [when, fn] : looks)
        if (when == k) fn();
    };
  }
  std::vector<std::pair<std::size_t, std::function<void()>>> looks;
  void press(platform::KeyEvent e) { keyboard.press(e); }

  test::TestPlatform tp;
  std::filesystem::path dir{tp.dir()};
  platform::VideoBuffer& video = tp.video;
  WatchingKeyboard keyboard;
  WatchingClock clock;
  platform::TestDos& dos = tp.dos;
  Desk desk;
};

}  // namespace rw::testing
