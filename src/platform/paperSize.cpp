/*
 * Turns a paper name into a size in points, from constants for A4 and US letter and from
 * libpaper's system setting for other names.
 */
#include "platform/paperSize.h"

#include <paper.h>

#include <cctype>
#include <cstdlib>

namespace rw::platform {
namespace {

constexpr PaperSize kLetter{612, 792};
constexpr PaperSize kA4{595.276, 841.89};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

PaperSize systemPaper() {
  paperinit();
  PaperSize size = kLetter;
  char* name = systempapername();
  if (name) {
    // A name that paperinfo does not know leaves US letter in place, as a null name does.
    if (const struct paper* p = paperinfo(name)) size = {paperpswidth(p), paperpsheight(p)};
    std::free(name);
  }
  paperdone();
  return size;
}

}  // namespace

PaperSize paperSize(const std::string& name) {
  const std::string n = lower(name);
  if (n == "a4") return kA4;
  if (n == "letter") return kLetter;
  return systemPaper();
}

}  // namespace rw::platform
