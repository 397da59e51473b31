// Doubles for the data-entry screens: a fresh screen, a scripted keyboard
// that can look at the screen before each key is read, a clock that can look
// at it during a pause, a TestDos whose drive C: is a private folder holding
// the SAMPLE data file set, and a fresh Desk.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "toolkit/fieldEditor.h"

namespace rw::testing {

namespace keys {
using platform::KeyEvent;
inline const KeyEvent kEnter{13, 0}, kEsc{27, 0}, kDel{0, 0x53}, kRight{0, 0x4D}, kLeft{0, 0x4B};
inline const KeyEvent kUp{0, 0x48}, kDown{0, 0x50}, kHome{0, 0x47}, kEnd{0, 0x4F}, kPgUp{0, 0x49};
inline const KeyEvent kPgDn{0, 0x51}, kCtrlA{1, 0};
inline KeyEvent fkey(int n) { return {0, static_cast<std::uint8_t>(0x3B + n - 1)}; }
}  // namespace keys

// Keys in, and a look at the screen before the n-th key (0-based) is read.
class WatchingKeyboard : public platform::ScriptedKeyboard {
 public:
  platform::KeyEvent readEvent() override {
    if (beforeRead) beforeRead(consumed());
    return ScriptedKeyboard::readEvent();
  }
  std::function<void(std::size_t)> beforeRead;
};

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
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("rw-desk-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    dos.mapDrive('C', dir.string());
    dos.setCurrentDrive('C');
    platform::installVideo(&video);
    platform::installKeyboard(&keyboard);
    platform::installClock(&clock);
    platform::installDos(&dos);
    test::useFreshSettings("SAMPLE");
    editorState() = EditorState{};
    cacheLimits() = CacheLimits{};
  }
  void TearDown() override {
    platform::installVideo(nullptr);
    platform::installKeyboard(nullptr);
    platform::installClock(nullptr);
    platform::installDos(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

  // Code page 437 characters of cells col..col+len-1 on a row.
  std::string cells(int col, int row, int len) const {
    std::string s;
    for (int c = col; c < col + len; ++c) s += static_cast<char>(video.cell(c, row).ch);
    return s;
  }
  bool allAttr(int left, int top, int right, int bottom, std::uint8_t attr) const {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        if (video.cell(c, r).attr != attr) return false;
    return true;
  }
  void type(const std::string& text) { keyboard.type(text); }
  void press(platform::KeyEvent e) { keyboard.press(e); }

  std::filesystem::path dir;
  platform::VideoBuffer video;
  WatchingKeyboard keyboard;
  WatchingClock clock;
  platform::TestDos dos;
  Desk desk;
};

}  // namespace rw::testing
