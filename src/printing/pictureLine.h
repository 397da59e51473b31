// The picture line of a document: "[" then, in any order, up to three
// numbers (width and height in inches, resolution choice), a file name of
// letters (with a drive and an extension), and after "]" a caption.
#pragma once
#include <string>
#include <string_view>

namespace rw::printing {

struct PictureLine {
  double width = 0;   // inches
  double height = 0;  // inches
  double choice = 0;  // 1: the lower resolution
  std::string fileName;
  std::string caption;  // at most 71 characters
};

// Scans a line that starts with "[".
PictureLine scanPictureLine(std::string_view line);

}  // namespace rw::printing
