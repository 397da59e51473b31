#include "platform/console.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/consoleInternal.h"
#include "platform/dos.h"
#include "platform/dosInternal.h"
#include "platform/lineConsole.h"

namespace rw::platform {
namespace {

VideoBuffer& ownVideo() {
  static VideoBuffer v;
  return v;
}
// Before (or without) a terminal session, keys come from standard input.
FdKeyboard& stdinKeyboard() {
  static FdKeyboard k(STDIN_FILENO);
  return k;
}
VideoBuffer* installedVideo = nullptr;
Keyboard* installedKeyboard = nullptr;
Keyboard* ownKeyboard = nullptr;

}  // namespace

namespace detail {
void setOwnKeyboard(Keyboard* k) { ownKeyboard = k; }
}  // namespace detail

VideoBuffer& video() { return installedVideo ? *installedVideo : ownVideo(); }
Keyboard& keyboard() {
  if (installedKeyboard) return *installedKeyboard;
  if (ownKeyboard) return *ownKeyboard;
  return stdinKeyboard();
}
void installVideo(VideoBuffer* v) { installedVideo = v; }
void installKeyboard(Keyboard* k) { installedKeyboard = k; }

void useLineConsole() {
  LineEcho echo(stdout, utf8Locale());
  // The callback owns a copy of the echo, and mutable lets it change that copy from one character
  // to the next.
  ownVideo().echo = [echo](std::uint8_t ch) mutable { echo(ch); };
  detail::setOwnKeyboard(nullptr);
}

std::string shareDirectory() {
  // An installed program uses the share folder installed with it, whatever
  // the environment says; a program run from the build tree has none there.
  std::error_code ec;
  if (const std::string exeDir = detail::executableDirectory(); !exeDir.empty()) {
    const auto installed = std::filesystem::path(exeDir) / ".." / "share" / "rootweave";
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
  }
  if (const char* env = std::getenv("ROOTWEAVE_SHARE"); env && *env) return env;
  // Then the source tree's, as the build knows it.
#ifdef ROOTWEAVE_SHARE_DIR
  return ROOTWEAVE_SHARE_DIR;
#else
  return "share";
#endif
}

std::string sharedFileName(std::string_view name) {
  const std::string share = shareDirectory();
  if (share.empty()) return {};
  auto& d = dos();
  if (auto driveDir = d.driveDirectory(d.currentDrive())) {
    std::error_code ec;
    // With the drive's folder at /a/c and the share folder at /a/share, this gives ../share, and
    // the name is appended.
    auto rel = std::filesystem::relative(share, *driveDir, ec);
    if (!ec && !rel.empty()) return (rel / name).string();
  }
  return share + "/" + std::string(name);
}

}  // namespace rw::platform
