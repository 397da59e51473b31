// A clock whose pauses take no time: it adds them up instead, and lets a
// test look at the screen while a pause lasts.
#pragma once
#include <functional>

#include "platform/clock.h"

namespace rw::platform {

class TestClock : public Clock {
 public:
  void sleepMilliseconds(int ms) override {
    slept += ms;
    ++pauses;
    if (duringPause) duringPause();
  }
  long long slept = 0;
  int pauses = 0;
  // Called in each pause, while what it waits on (an alert) is on the screen.
  std::function<void()> duringPause;
};

}  // namespace rw::platform
