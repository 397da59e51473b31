/*
 * Looks up the twins of each file name of a set, keeps only the names that have some, in the order
 * listed, and words a result for the user.
 */
#include "store/caseTwins.h"

#include "platform/dos.h"

namespace rw {
namespace {

std::string fileOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

}  // namespace

std::vector<CaseTwin> findCaseTwins(const std::string& base) {
  std::vector<CaseTwin> twins;
  auto& d = platform::dos();
  std::vector<std::string> names;
  for (const char* ext : {".NAM", ".GEN", ".BIO", ".REF", ".ADR", ".BBL", ".DAT"})
    names.push_back(base + ext);
  // This name does not depend on base.
  names.push_back(configFileName());
  for (const std::string& name : names) {
    std::vector<std::string> others = d.caseTwins(name);
    // The folder is cut off, so "/data/FAMILY.NAM" is told as "FAMILY.NAM".
    if (!others.empty()) twins.push_back({name, fileOf(d.hostPath(name)), std::move(others)});
  }
  return twins;
}

std::string caseTwinText(const CaseTwin& twin) {
  std::string others;
  for (const std::string& o : twin.unused) others += (others.empty() ? "" : ", ") + o;
  // Two unused files give "a.nam, A.nam are not used (A.NAM is)".
  return others + (twin.unused.size() == 1 ? " is" : " are") + " not used (" + twin.used + " is)";
}

}  // namespace rw
