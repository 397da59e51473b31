// Timed pauses go through a clock that tests replace.
#pragma once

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
  }
  long long slept = 0;
  int pauses = 0;
};

Clock& clock();
void installClock(Clock* c);  // null restores the real clock

}  // namespace rw::platform
