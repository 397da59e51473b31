// A scripted keyboard that photographs the screen (rows 1 to 25 of the
// video buffer, one line each) every time a key is read.
#pragma once
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/video.h"

namespace rw::test {

inline std::string screenText(const platform::VideoBuffer& v) {
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += v.rowText(r) + "\n";
  return screen;
}

class ShotKeyboard : public platform::ScriptedKeyboard {
 public:
  explicit ShotKeyboard(const platform::VideoBuffer& v) : video_(v) {}
  bool keyWaiting() override { return reportWaitingKeys && ScriptedKeyboard::keyWaiting(); }
  platform::KeyEvent readEvent() override {
    shots.push_back(screenText(video_));
    return ScriptedKeyboard::readEvent();
  }
  std::vector<std::string> shots;
  // False: polls (the printer's for Esc) never find a key, so the script's
  // keys wait for the reads they are meant for.
  bool reportWaitingKeys = true;

 private:
  const platform::VideoBuffer& video_;
};

}  // namespace rw::test
