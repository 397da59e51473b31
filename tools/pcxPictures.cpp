// Writes the pictures of the instruction document as PCX files:
//   pcxPictures [FOLDER]    FAMTREE.PCX and PERSFORM.PCX (default: the current folder)
#include "pcxPictures.h"

#include <cstdio>
#include <string>

namespace {

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  const struct {
    const char* name;
    rw::tools::Bitmap picture;
  } pictures[] = {{"FAMTREE.PCX", rw::tools::familyTreePicture()},
                  {"PERSFORM.PCX", rw::tools::personFormPicture()}};
  for (const auto& p : pictures) {
    const std::string path = dir + "/" + p.name;
    if (!writeBytes(path, rw::tools::encodePcx(p.picture))) {
      std::fprintf(stderr, "pcxPictures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
