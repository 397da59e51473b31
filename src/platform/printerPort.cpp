/*
 * Writes printer bytes one at a time to whatever host path the DOS layer maps to an LPT port.
 * status and send both go through portFd, which keeps one descriptor per port between calls and
 * looks the path up each time, so a changed mapping takes effect at the next byte. Callers reach
 * the port through printerPort, where an installed replacement comes before the real one.
 */
#include "platform/printerPort.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos.h"

namespace rw::platform {
namespace {

constexpr std::uint8_t kReady = 0x90;  // selected, not busy
constexpr std::uint8_t kTimedOut = 0x01;

std::string portPath(int port) {
  // Port 0 is LPT1 and port 2 is LPT3; any other number gives an empty path, which also keeps
  // portFd's index within ports.
  if (port < 0 || port > 2) return {};
  auto p = dos().devicePath("LPT" + std::to_string(port + 1));
  return p ? *p : std::string();
}

bool isDevicePath(const std::string& p) { return p.rfind("/dev/", 0) == 0; }

// Opens the port's host file for writing. A configured plain file is
// created when missing; device nodes are never created.
int openPort(const std::string& path) {
  // O_NOCTTY keeps a terminal device from becoming the program's controlling terminal.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (isDevicePath(path))
    flags |= O_NONBLOCK;
  else
    flags |= O_CREAT | O_APPEND;
  return ::open(path.c_str(), flags, 0666);
}

struct OpenPort {
  std::string path;
  int fd = -1;
};
OpenPort ports[3];

int portFd(int port) {
  std::string path = portPath(port);
  if (path.empty()) return -1;
  OpenPort& p = ports[port];
  if (p.fd >= 0 && p.path == path) return p.fd;
  if (p.fd >= 0) ::close(p.fd);
  p.path = path;
  // A failed open leaves -1 here, so the next call tries again.
  p.fd = openPort(path);
  return p.fd;
}

PrinterPort realPort;
PrinterPort* currentPort = nullptr;

}  // namespace

std::uint8_t PrinterPort::status(int port) { return portFd(port) >= 0 ? kReady : kTimedOut; }

std::uint8_t PrinterPort::send(int port, std::uint8_t byte) {
  int fd = portFd(port);
  if (fd < 0) return kTimedOut;
  for (;;) {
    ssize_t n = ::write(fd, &byte, 1);
    if (n == 1) return kReady;
    if (n < 0 && errno == EINTR) continue;
    return kTimedOut;
  }
}

PrinterPort& printerPort() { return currentPort ? *currentPort : realPort; }
void installPrinterPort(PrinterPort* p) { currentPort = p; }

}  // namespace rw::platform
