/*
 * Runs a program's body and turns an exception that leaves it into a line on standard error and an
 * exit status.
 */
#include "platform/programGuard.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/terminalCheck.h"

namespace rw::platform {

int runGuarded(std::string_view program, const std::function<int()>& body) {
  const std::string name(program);
  try {
    return body();
  } catch (const TerminalUnavailable& e) {
    // Caught ahead of std::exception, its base, which would otherwise answer with status 1.
    std::fprintf(stderr, "%s\n", e.what());
    return kNoTerminalStatus;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: stopped by an unexpected failure\n", name.c_str());
  }
  return kFailureStatus;
}

}  // namespace rw::platform
