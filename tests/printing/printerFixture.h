// The test platform wired for the document printer: fresh settings and
// editor flags, a document written to the test folder, its output read
// back, and a keyboard that photographs the screen at every prompt.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "printing/documentPrinter.h"
#include "store/settings.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"

namespace rw::testing {

// Answers every key read with Enter (or the keys queued first) and keeps
// what the screen showed at that moment; never reports a waiting key, so
// the printer's polls find none.
class PromptKeyboard : public platform::Keyboard {
 public:
  explicit PromptKeyboard(const platform::VideoBuffer& v) : video_(v) {}
  bool keyWaiting() override { return false; }
  platform::KeyEvent readEvent() override {
    screens.push_back(video_.screenText());
    if (!answers.empty()) {
      auto e = answers.front();
      answers.erase(answers.begin());
      return e;
    }
    return {13, 0};
  }
  std::vector<platform::KeyEvent> answers;
  std::vector<std::string> screens;

 private:
  const platform::VideoBuffer& video_;
};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshSettings();
    settings().printerAddsNewlines = "Y";
    editorState() = EditorState{};
    tp.video.echo = [this](std::uint8_t c) { screenBytes.push_back(static_cast<char>(c)); };
  }

  // Prints text as DOC.TXT on the printer type to the output device and
  // gives back what the device file holds.
  std::string print(const std::string& type, const std::string& doc, std::uint16_t pageNumber = 0,
                    const std::string& device = "OUT.PRN") {
    settings().printerType = type;
    settings().outputDevice = device;
    tp.writeFile("DOC.TXT", doc);
    printing::DocumentPrinter printer;
    printer.pageNumber = pageNumber;
    EXPECT_EQ(printer.openOutputDevice(), 1);
    EXPECT_EQ(printer.printDocument("DOC.TXT"), 1);
    printer.closeOutput();
    return tp.readFile(device);
  }

  // What went to the screen when the document is printed there; prompts
  // are answered with Enter.
  std::string printToScreen(const std::string& type, const std::string& doc) {
    platform::installKeyboard(&prompts);
    settings().printerType = type;
    settings().outputDevice = "SCREEN";
    tp.writeFile("DOC.TXT", doc);
    printing::DocumentPrinter printer;
    EXPECT_EQ(printer.openOutputDevice(), 1);
    EXPECT_EQ(printer.printDocument("DOC.TXT"), 1);
    return screenBytes;
  }

  // Opens a device that must fail; what the screen showed at the prompt.
  std::string failedOpen(const std::string& device) {
    platform::installKeyboard(&prompts);
    settings().outputDevice = device;
    printing::DocumentPrinter printer;
    EXPECT_EQ(printer.openOutputDevice(), 0);
    EXPECT_TRUE(printer.outputIsScreen());
    EXPECT_EQ(prompts.screens.size(), 1u);
    return prompts.screens.empty() ? std::string() : prompts.screens[0];
  }

  test::TestPlatform tp;
  PromptKeyboard prompts{tp.video};
  std::string screenBytes;
};

inline std::string esc(const std::string& s) { return "\x1b" + s; }

}  // namespace rw::testing
