/*
 * Maps a DOS serial port name to the host device that an environment variable gives for it.
 */
#include "platform/serialPorts.h"

#include <cstdlib>

namespace rw::platform {

bool isSerialPortName(std::string_view device) {
  return device == "AUX" ||
         (device.size() == 4 && device.substr(0, 3) == "COM" && device[3] >= '1' && device[3] <= '9');
}

std::string serialPortVariable(std::string_view device) {
  return "ROOTWEAVE_" + std::string(device == "AUX" ? "COM1" : device);
}

std::optional<std::string> serialPortDevice(std::string_view device) {
  if (!isSerialPortName(device)) return std::nullopt;
  const char* named = std::getenv(serialPortVariable(device).c_str());
  // A variable set to an empty string counts as unset, so callers never get an empty device path.
  if (!named || !*named) return std::nullopt;
  return std::string(named);
}

}  // namespace rw::platform
