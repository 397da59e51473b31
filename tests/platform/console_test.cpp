/*
 * Checks the layer that stands between the program and the machine. TestPlatform puts its own
 * screen, keyboard, DOS, clock and printer behind the global access functions and moves into a
 * temporary folder; when it goes out of scope, the former ones must be back and the folder gone.
 * The real printer port and clock are then tried by themselves, the port through devices mapped to
 * files. The tests share these globals, so each has to leave them as it found them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/printerPort.h"
#include "support/testPlatform.h"

namespace rw::platform {
namespace {

TEST(ConsoleWiring, TestPlatformInstallsAndRestoresEverything) {
  VideoBuffer& ownVideo = video();
  Dos& hostDos = dos();
  std::string cwd = std::filesystem::current_path().string();
  std::string tempDir;
  {
    test::TestPlatform tp;
    tempDir = tp.dir();
    EXPECT_EQ(&video(), &tp.video);
    EXPECT_EQ(&keyboard(), &tp.keys);
    EXPECT_EQ(&dos(), &tp.dos);
    EXPECT_EQ(&clock(), &tp.clock);
    EXPECT_EQ(&printerPort(), &tp.printer);
    EXPECT_EQ(std::filesystem::current_path().string(), tp.dir());
    tp.keys.type("ab").enter();
    EXPECT_EQ(keyboard().readEvent().ch, 'a');
    EXPECT_EQ(tp.keys.consumed(), 1u);
    // "ab" and Enter are three events; one is read and two remain.
    EXPECT_EQ(tp.keys.pending(), 2u);
    clock().sleepMilliseconds(3000);
    EXPECT_EQ(tp.clock.slept, 3000);
    EXPECT_EQ(tp.clock.pauses, 1);
    tp.writeFile("X.DAT", "1\r\n");
    EXPECT_EQ(test::readFile("X.DAT"), "1\r\n");  // relative to the temporary folder
  }
  EXPECT_EQ(&video(), &ownVideo);
  EXPECT_EQ(&dos(), &hostDos);
  EXPECT_NE(&clock(), nullptr);
  EXPECT_EQ(std::filesystem::current_path().string(), cwd);
  EXPECT_FALSE(std::filesystem::exists(tempDir));
}

TEST(ConsoleWiring, ScriptedKeyboardThrowsWhenItRunsOut) {
  ScriptedKeyboard k;
  k.fkey(3).ext(scan::kIns).esc();
  EXPECT_EQ(k.readEvent().scan, scan::kF3);
  EXPECT_EQ(k.readEvent().scan, scan::kIns);
  EXPECT_EQ(k.readEvent().ch, 27);
  EXPECT_FALSE(k.keyWaiting());
  EXPECT_THROW(k.readEvent(), KeyScriptExhausted);
}

TEST(ConsoleWiring, NoTerminalSessionIsActiveInTests) {
  EXPECT_FALSE(TerminalSession::active());
  TerminalSession::refresh();  // harmless without a session
}

TEST(ShareDirectory, EnvironmentWinsThenTheBuildsFolder) {
  const char* old = std::getenv("ROOTWEAVE_SHARE");
  // Copied at once, as the setenv below may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("ROOTWEAVE_SHARE", "/opt/rw/share", 1);
  EXPECT_EQ(shareDirectory(), "/opt/rw/share");
  ::unsetenv("ROOTWEAVE_SHARE");
  EXPECT_EQ(shareDirectory(), ROOTWEAVE_SHARE_DIR);
  if (old) ::setenv("ROOTWEAVE_SHARE", saved.c_str(), 1);
}

TEST(RealPrinterPort, StatusAndBytesFollowTheMappedDevice) {
  test::TestPlatform tp;
  // A null pointer selects the real port in place of the double that tp installed.
  installPrinterPort(nullptr);
  PrinterPort& port = printerPort();
  tp.dos.mapDevice("LPT2", tp.path("lpt2.out"));
  tp.dos.mapDevice("LPT3", tp.path("no/such/dir/lpt3.out"));
  // Ports count from 0, so 1 is LPT2 and 2 is LPT3.
  EXPECT_EQ(port.status(1), 0x90);
  EXPECT_EQ(port.send(1, 'H'), 0x90);
  EXPECT_EQ(port.send(1, '\r'), 0x90);
  EXPECT_EQ(tp.readFile("lpt2.out"), "H\r");
  EXPECT_EQ(port.status(2) & 0x01, 0x01);  // timed out: the device cannot be opened
  EXPECT_EQ(port.send(2, 'x') & 0x01, 0x01);
  EXPECT_EQ(port.status(7) & 0x01, 0x01);  // no such port
  // The double goes back in before tp is destroyed and restores the former port.
  installPrinterPort(&tp.printer);
}

TEST(TestPrinterPortDouble, RecordsBytesPerPort) {
  TestPrinterPort p;
  p.send(0, 'A');
  p.send(0, 'B');
  p.readyStatus = 0x01;
  // The byte is recorded even when the status reports a failure.
  EXPECT_EQ(p.send(2, 'C'), 0x01);
  EXPECT_EQ(p.bytes[0], (std::vector<std::uint8_t>{'A', 'B'}));
  EXPECT_EQ(p.bytes[2], (std::vector<std::uint8_t>{'C'}));
  EXPECT_EQ(p.status(0), 0x01);
}

TEST(RealClock, SleepsAtLeastTheTime) {
  Clock c;
  auto start = std::chrono::steady_clock::now();
  c.sleepMilliseconds(30);
  // Only a lower bound, since a busy machine may sleep longer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
}  // namespace rw::platform
