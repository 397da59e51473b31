// The test platform wired for the console toolkit, with a scripted keyboard
// that can photograph the screen at every key read, colour display and fresh
// editor flags.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "support/testPlatform.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyReader.h"

namespace rw::testing {

// A scripted keyboard that records, at each read, what the screen showed.
class SnapshotKeyboard : public platform::ScriptedKeyboard {
 public:
  struct Shot {
    std::string row;  // the watched row, UTF-8
    int col = 0;
    int cursorRow = 0;
    std::uint16_t shape = 0;
  };
  explicit SnapshotKeyboard(const platform::VideoBuffer& v) : video_(v) {}
  platform::KeyEvent readEvent() override {
    shots.push_back({video_.rowText(watchRow), video_.cursorCol(), video_.cursorRow(), video_.cursorShape()});
    return ScriptedKeyboard::readEvent();
  }
  int watchRow = 1;
  std::vector<Shot> shots;

 private:
  const platform::VideoBuffer& video_;
};

// Records the ten text rows of the help window (from column 10 to lastCol)
// at every key read.
struct PageKeyboard : platform::ScriptedKeyboard {
  explicit PageKeyboard(const platform::VideoBuffer& v, int lastCol = 69) : video(v), lastCol(lastCol) {}
  platform::KeyEvent readEvent() override {
    std::vector<std::string> page;
    for (int r = 8; r <= 17; ++r) page.push_back(video.rowText(r, 10, lastCol));
    pages.push_back(page);
    return ScriptedKeyboard::readEvent();
  }
  const platform::VideoBuffer& video;
  int lastCol;
  std::vector<std::vector<std::string>> pages;
};

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installKeyboard(&keys);
    setMonochrome(false);
    editorState() = EditorState{};
  }

  void writeFile(const std::string& name, const std::string& bytes) { tp.writeFile(name, bytes); }
  std::string readFile(const std::string& name) { return tp.readFile(name); }

  std::string cells(int col, int row, int len) const { return tp.cells(col, row, len); }
  bool allAttr(int left, int top, int right, int bottom, std::uint8_t attr) const {
    return tp.allAttr(left, top, right, bottom, attr);
  }
  // Fills the screen with a recognisable pattern so that restores can be checked.
  void fillPattern() {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        video.setCell(
            c, r, {static_cast<std::uint8_t>('A' + (c + r) % 26), static_cast<std::uint8_t>(0x10 + r % 7)});
  }
  std::vector<platform::Cell> snapshot() const {
    std::vector<platform::Cell> all(80 * 25);
    video.readRect(1, 1, 80, 25, all.data());
    return all;
  }

  test::TestPlatform tp;
  std::filesystem::path dir{tp.dir()};
  platform::VideoBuffer& video = tp.video;
  SnapshotKeyboard keys{tp.video};
  platform::TestClock& clock = tp.clock;
  platform::TestDos& dos = tp.dos;
};

}  // namespace rw::testing
