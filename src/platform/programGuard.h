// The frame of every program's main: no exception leaves it. A terminal
// that will not do is told on standard error with exit status 2; any other
// failure with the program's name, its reason and status 1. By then the
// terminal session, unwound, has given the terminal back.
#pragma once
#include <functional>
#include <string_view>

namespace rw::platform {

inline constexpr int kNoTerminalStatus = 2;
inline constexpr int kFailureStatus = 1;

int runGuarded(std::string_view program, const std::function<int()>& body);

}  // namespace rw::platform
