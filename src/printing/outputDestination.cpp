#include "printing/outputDestination.h"

#include <cctype>
#include <cstring>

#include "platform/dos.h"
#include "platform/fileSystem.h"
#include "platform/serialPorts.h"
#include "store/packageFiles.h"

namespace rw::printing {
namespace {

using platform::upperDosName;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// DOS takes these names as its devices, with any extension and in any
// folder: NUL.TXT is NUL. LPT4..LPT9 and COM5..COM9 count too: the later
// systems reserve them, so a file of that name cannot go back to a disk
// they read.
bool isDeviceName(const std::string& upperName) {
  static const char* const kFixed[] = {"CON", "NUL", "AUX", "PRN"};
  for (const char* d : kFixed)
    if (upperName == d) return true;
  return upperName.size() == 4 &&
         (upperName.compare(0, 3, "LPT") == 0 || upperName.compare(0, 3, "COM") == 0) &&
         upperName[3] >= '1' && upperName[3] <= '9';
}

bool dosNameCharacter(unsigned char c) {
  if (c >= 128) return true;
  if (std::isalnum(c)) return true;
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// One folder or file name: 1 to 8 characters, a dot and up to 3 more.
bool isDosNamePart(std::string_view part) {
  if (part == "." || part == "..") return true;
  const std::size_t dot = part.find('.');
  const std::string_view base = part.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : part.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  for (char c : base)
    if (!dosNameCharacter(static_cast<unsigned char>(c))) return false;
  for (char c : extension)
    if (!dosNameCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

// A folder on the way: the drives map to host folders, whose names may be
// long; only what no file system takes apart is refused.
bool isFolderPart(std::string_view part) {
  if (part.empty()) return false;
  for (char c : part)
    if (static_cast<unsigned char>(c) < 32 || std::strchr("*?\"<>|", c)) return false;
  return true;
}

// The last name of a path, without its folders and drive.
std::string_view lastPart(std::string_view name) {
  const std::size_t cut = name.find_last_of(":\\/");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

OutputDestination refused(std::string why) {
  OutputDestination d;
  d.refusal = std::move(why);
  return d;
}

OutputDestination of(OutputDestination::Kind kind, std::string hostPath = {}) {
  OutputDestination d;
  d.kind = kind;
  d.hostPath = std::move(hostPath);
  return d;
}

}  // namespace

bool isDosFileName(std::string_view name) {
  std::string_view rest = name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0])))
    rest.remove_prefix(2);
  if (!rest.empty() && isSeparator(rest[0])) rest.remove_prefix(1);
  if (rest.empty()) return false;
  for (;;) {
    std::size_t cut = 0;
    while (cut < rest.size() && !isSeparator(rest[cut])) ++cut;
    const std::string_view part = rest.substr(0, cut);
    if (cut == rest.size()) return part != "." && part != ".." && isDosNamePart(part);
    if (!isFolderPart(part)) return false;
    rest.remove_prefix(cut + 1);
  }
}

OutputDestination classifyDestination(std::string_view outputDevice) {
  using Kind = OutputDestination::Kind;
  const std::string name(outputDevice);
  std::string device = upperDosName(name);
  if (!device.empty() && device.back() == ':') device.pop_back();
  if (name == "SCREEN" || device == "CON") return of(Kind::Screen);
  if (device == "NUL") return of(Kind::Discard);

  const platform::PrinterRoute route = platform::routePrinter(name);
  if (route.kind == platform::PrinterRoute::Kind::Invalid) return refused(route.error);
  if (route.kind != platform::PrinterRoute::Kind::NotAPrinter) {
    OutputDestination d = of(Kind::Printer);
    d.route = route;
    return d;
  }
  if (platform::isSerialPortName(device)) {
    const std::string variable = platform::serialPortVariable(device);
    const auto path = platform::serialPortDevice(device);
    if (!path)
      return refused("a serial port is written only when " + variable + " names its device (for example " +
                     variable + "=/dev/ttyS0)");
    if (!platform::fileStatus(*path).characterDevice)
      return refused(variable + " names " + *path + ", which is not a device");
    return of(Kind::SerialPort, *path);
  }
  if (isDeviceName(device))
    return refused(device + " is no printer here: the printers are PRN and LPT1 to LPT3");

  const std::string_view last = lastPart(name);
  const std::string lastUpper = upperDosName(last.substr(0, last.find('.')));
  if (isDeviceName(lastUpper))
    return refused(lastUpper + " is a DOS device, so " + std::string(last) + " cannot be a file");
  if (!isDosFileName(name))
    return refused("not a DOS file name (up to 8 characters, a dot and 3, no blanks)");

  const std::string host = platform::dos().hostPath(name);
  if (host.empty()) return refused("no such drive");
  const platform::FileStatus here = platform::fileStatus(host, false);
  if (here.symlink) return refused("it is a link; a printout is never written through one");
  if (here.directory) return refused("it is a folder");
  // A pipe would hold the printout until a reader came, which may be never.
  if (here.exists && !here.regular && !here.characterDevice)
    return refused("it is a pipe or another special file, neither a plain file nor a device");
  if (here.exists && !here.regular) return of(Kind::Device, host);
  if (const PackageFile own = packageFileAt(host))
    return refused("it is " + own.what + ", one of ROOTWEAVE's own files");
  // A new file of such a name would become one: NEW.NAM a data file set.
  if (const PackageFile own = packageFileByName(name))
    return refused("it is named as " + own.what + ", one of ROOTWEAVE's own files");
  return of(Kind::File, host);
}

std::string upperExtension(std::string_view name) {
  const auto cut = name.find_last_of("\\/:");
  const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  const auto dot = last.rfind('.');
  std::string e(dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1));
  for (char& c : e)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return e;
}

std::string pdfDestination(const std::string& outputDevice) {
  const std::string& name = outputDevice;
  if (classifyDestination(name).kind == OutputDestination::Kind::File && !name.empty() && name.back() != '.' &&
      upperExtension(name).empty())
    return name + ".PDF";
  return name;
}

}  // namespace rw::printing
