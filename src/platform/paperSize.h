// The system's paper size, as libpaper knows it (PAPERSIZE, /etc/papersize,
// else its built-in default).
#pragma once
#include <string>

namespace rw::platform {

struct PaperSize {
  double width = 0;   // points
  double height = 0;  // points
};

// The paper named name ("A4", "LETTER", any case); an empty or unknown name
// takes the system's paper. US letter when libpaper knows of none.
PaperSize paperSize(const std::string& name);

}  // namespace rw::platform
