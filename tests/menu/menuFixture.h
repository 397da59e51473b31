// The test platform wired for KINMENU's screens: a scripted keyboard that
// can look at the screen before each key is read, fresh settings and editor
// flags, and a document printer that only records what it is asked.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/instructionPrinter.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "store/settings.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "support/watchingKeyboard.h"
#include "toolkit/fieldEditor.h"

namespace rw::testing {

using test::WatchingKeyboard;

class RecordingPrinter : public menu::InstructionPrinter {
 public:
  void numberPagesFromOne() override { calls.push_back("pages"); }
  bool openOutputDevice() override {
    calls.push_back("open");
    screen = !opens;
    return opens;
  }
  bool outputIsScreen() const override { return screen; }
  void printDocument(const std::string& fileName) override { calls.push_back("print " + fileName); }
  void flushOutput() override { calls.push_back("flush"); }
  void closeOutput() override {
    calls.push_back("close");
    screen = true;
  }
  std::string stoppedNote() const override { return note; }
  bool opens = true;   // what openOutputDevice answers
  std::string note;    // what stoppedNote answers
  bool screen = true;  // the output is the screen until a device opens
  std::vector<std::string> calls;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installKeyboard(&keys);
    test::useFreshSettings();
    editorState() = EditorState{};
  }
  void TearDown() override { platform::installKeyboard(nullptr); }

  void writeFile(const std::string& name, const std::string& bytes) { tp.writeFile(name, bytes); }
  std::string readFile(const std::string& name) { return tp.readFile(name); }
  // Code page 437 characters of one row, from col to toCol.
  std::string text(int row, int col = 1, int toCol = 80) const {
    std::string s;
    for (int c = col; c <= toCol; ++c) s += static_cast<char>(video.cell(c, row).ch);
    return s;
  }
  // Types text, then presses Enter.
  void typeLine(const std::string& cp437) { keys.type(cp437).enter(); }

  test::TestPlatform tp;
  platform::VideoBuffer& video = tp.video;
  WatchingKeyboard keys;
};

// KINCFG.DAT lines: base name, printer type, five headings, new-lines,
// date format, monochrome, output device; each ended by CR LF.
inline std::string configBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace rw::testing
