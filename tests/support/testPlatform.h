// A fresh platform for one test: its own temporary folder as the current
// directory (and drive C:), a blank video buffer, a scripted keyboard and the
// test doubles of the DOS services, clock and printer port. Everything is
// put back, and the folder removed, when it goes out of scope.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printerPort.h"
#include "platform/video.h"

namespace rw::test {

class TestPlatform {
 public:
  TestPlatform();
  ~TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  // The temporary folder (absolute), which is also the current directory.
  const std::string& dir() const { return dir_; }
  // A file of the temporary folder by name.
  std::string path(std::string_view name) const;
  void writeFile(std::string_view name, std::string_view bytes) const;
  std::string readFile(std::string_view name) const;
  bool fileExists(std::string_view name) const;
  // The SAMPLE data file set of the source tree's share folder, with its
  // KINCFG.DAT, copied into the folder.
  void copySampleSet() const;

  // Code page 437 characters of cells col..col+len-1 on a row of the screen.
  std::string cells(int col, int row, int len) const;
  // True when every cell of the rectangle (1-based, inclusive) has attr.
  bool allAttr(int left, int top, int right, int bottom, std::uint8_t attr) const;

  platform::VideoBuffer video;
  platform::ScriptedKeyboard keys;
  platform::TestDos dos;
  platform::TestClock clock;
  platform::TestPrinterPort printer;

 private:
  std::string dir_;
  std::string oldCwd_;
};

// Runs job with a kill -9 planned at its n-th write or rename (see
// TestDos::killAtStep): true when the kill came, false when job ran to its
// end. Either way the disk works again afterwards, as for the next program.
bool killedAtStep(platform::TestDos& dos, int n, const std::function<void()>& job);

// Raw bytes of a host file (relative names are taken from the current
// directory); readFile gives "" for a missing file, so compare with care.
void writeFile(const std::string& name, std::string_view bytes);
std::string readFile(const std::string& name);
// The names in a host folder, sorted.
std::vector<std::string> folderNames(const std::string& dir);

}  // namespace rw::test
