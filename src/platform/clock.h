// Timed pauses go through a clock that tests replace.
#pragma once
#include <functional>

namespace rw::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleepMilliseconds(int ms);
};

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

Clock& clock();
void installClock(Clock* c);  // null restores the real clock

}  // namespace rw::platform
