/*
 * Runs a table of program bodies through runGuarded, each returning or throwing in its own way,
 * and compares exit status and exact error text with what the table expects.
 */
#include "platform/programGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/terminalCheck.h"

namespace rw::platform {
namespace {

TEST(ProgramGuard, NoExceptionLeavesAndEachEndsWithItsStatusAndMessage) {
  struct Case {
    const char* what;
    // The throwing lambdas spell out -> int, because without a return statement their type would
    // be void, which std::function<int()> does not take.
    std::function<int()> body;
    int status;
    std::string err;
  } cases[] = {
      {"a plain return", [] { return 7; }, 7, ""},
      {"no terminal",
       []() -> int { throw TerminalUnavailable("ROOTWEAVE needs a terminal: TERM is not set"); }, 2,
       "ROOTWEAVE needs a terminal: TERM is not set\n"},
      {"a failure", []() -> int { throw std::runtime_error("disk gone"); }, 1, "KINDESK: disk gone\n"},
      {"no memory", []() -> int { throw std::bad_alloc(); }, 1, "KINDESK: std::bad_alloc\n"},
      {"not an exception", []() -> int { throw 42; }, 1, "KINDESK: stopped by an unexpected failure\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    // Standard error is captured around this call alone, so err holds what the guard itself
    // printed.
    const int status = runGuarded("KINDESK", c.body);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err, c.err);
  }
}

}  // namespace
}  // namespace rw::platform
