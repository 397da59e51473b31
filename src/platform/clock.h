// Timed pauses go through a clock that tests replace (support/testClock.h).
#pragma once

namespace rw::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleepMilliseconds(int ms);
};

Clock& clock();
void installClock(Clock* c);  // null restores the real clock

}  // namespace rw::platform
