// The serial ports behind COM1 to COM9 and AUX (COM1, as on DOS). A port
// is written only when the user names its device in the environment, as
// ROOTWEAVE_COM1=/dev/ttyUSB0: a printout never goes by chance to
// whatever the machine's first serial port happens to be.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rw::platform {

// Whether device (upper case, without ':') is AUX or COM1..COM9.
bool isSerialPortName(std::string_view device);
// The environment variable that names the port's device: ROOTWEAVE_COM1
// for COM1 and AUX.
std::string serialPortVariable(std::string_view device);
// The host device the user named for the port, or nothing.
std::optional<std::string> serialPortDevice(std::string_view device);

}  // namespace rw::platform
