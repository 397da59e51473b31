/*
 * Gives a test a temporary folder that is both its current folder and drive C, and points the
 * global platform services at the object's own members. The destructor undoes this, so the object
 * must outlive the code that uses those services. The file helpers work on host paths and raw
 * bytes, and the last function runs a job with a kill planned at a chosen step.
 */
#include "support/testPlatform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/console.h"

namespace rw::test {

void writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write test file " + name);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file " + name);
}

std::string readFile(const std::string& name) {
  // Binary mode keeps CR LF and Ctrl+Z as they are; a file that cannot be opened reads as empty.
  std::ifstream in(name, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TestPlatform::TestPlatform() {
  std::error_code ec;
  oldCwd_ = std::filesystem::current_path(ec).string();
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "rwtest-XXXXXX").string();
  // mkdtemp replaces the six X in place, so tmpl then holds the real folder name.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = tmpl;
  if (::chdir(dir_.c_str()) != 0) throw std::runtime_error("cannot enter " + dir_);
  dos.mapDrive('C', dir_);
  platform::installVideo(&video);
  platform::installKeyboard(&keys);
  platform::installDos(&dos);
  platform::installClock(&clock);
  platform::installPrinterPort(&printer);
}

TestPlatform::~TestPlatform() {
  // The services are detached first, while the members they point to still exist.
  platform::installVideo(nullptr);
  platform::installKeyboard(nullptr);
  platform::installDos(nullptr);
  platform::installClock(nullptr);
  platform::installPrinterPort(nullptr);
  // Leaves the folder before it is removed, so the process does not stay in a deleted one.
  if (!oldCwd_.empty() && ::chdir(oldCwd_.c_str()) != 0) {
    // The old folder is gone; there is nothing better to go back to.
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TestPlatform::path(std::string_view name) const { return dir_ + "/" + std::string(name); }

void TestPlatform::writeFile(std::string_view name, std::string_view bytes) const {
  // Needs the full name: the member writeFile hides the free function of the same name.
  rw::test::writeFile(path(name), bytes);
}

std::string TestPlatform::readFile(std::string_view name) const { return rw::test::readFile(path(name)); }

void TestPlatform::copySampleSet() const {
  for (const char* f :
       {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT", "KINCFG.DAT"})
    writeFile(f, rw::test::readFile(std::string(ROOTWEAVE_SHARE_DIR) + "/" + f));
}

bool TestPlatform::fileExists(std::string_view name) const {
  std::error_code ec;
  return std::filesystem::exists(path(name), ec);
}

std::string TestPlatform::cells(int col, int row, int len) const {
  std::string s;
  for (int c = col; c < col + len; ++c) s += static_cast<char>(video.cell(c, row).ch);
  return s;
}

// Both corners are included; a rectangle with no cells gives true.
bool TestPlatform::allAttr(int left, int top, int right, int bottom, std::uint8_t attr) const {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (video.cell(c, r).attr != attr) return false;
  return true;
}

// Returns false when the job ends in fewer than n steps, so a caller can raise n from 1 until
// every step has been the one killed.
bool killedAtStep(platform::TestDos& dos, int n, const std::function<void()>& job) {
  dos.killAtStep = n;
  dos.killed = false;
  bool killed = false;
  try {
    job();
  } catch (const platform::KilledByTest&) {
    killed = true;
  }
  // Disarms what is left: a job of 3 steps run with n = 5 leaves 2, which would kill the second
  // write after it.
  dos.killAtStep = 0;
  // Lets later writes reach the disk again, so a test can examine or recover the files left by the
  // kill.
  dos.killed = false;
  return killed;
}

}  // namespace rw::test
