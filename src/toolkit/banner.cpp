// The start-up banner.
#include "toolkit/banner.h"

#include <string>

#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/screenImage.h"

namespace rw {

void showBanner(std::span<const std::uint8_t> image, std::string_view baseName,
                std::string_view outputDevice) {
  paintFullScreen(image);
  setTextAttribute(kReverseAttr);
  gotoXY(16, 5);
  consolePrint("[" + std::string(baseName) + "]");
  // The name and its two brackets end in column 65 whatever the length: LPT1 starts at 60 and
  // fills 60 to 65.
  gotoXY(64 - static_cast<int>(outputDevice.size()), 5);
  consolePrint("<" + std::string(outputDevice) + ">");
  const std::string version = kVersionText;
  // With version 9.1 this is (80 - 3 - 9) / 2 = 34, so the 13 characters fill columns 34 to 46.
  gotoXY((80 - static_cast<int>(version.size()) - static_cast<int>(std::string_view(" Version ").size())) / 2,
         4);
  consolePrint(" Version " + version + " ");
  setReplaceMode();
}

}  // namespace rw
