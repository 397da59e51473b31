// Why the system refused a call, in its own words. The platform layer takes
// it right after the call that failed and hands it to the caller, so that
// no code above reads an errno that something since may have changed.
#pragma once
#include <string>

namespace rw::platform {

class SystemError {
 public:
  SystemError() = default;  // nothing known
  explicit SystemError(int code) : code_(code) {}
  // What errno says now: only for the platform layer, at the failing call.
  static SystemError fromErrno();
  // Out of memory, for a refusal that comes without an errno.
  static SystemError outOfMemory();

  bool known() const { return code_ != 0; }
  int code() const { return code_; }
  // The system's message for it, or "the system refused" when it gave none.
  std::string reason() const;

 private:
  int code_ = 0;
};

// Stores e in *out when out is given (the optional out-parameter of the
// platform's functions).
inline void passOn(SystemError* out, SystemError e) {
  if (out) *out = e;
}

}  // namespace rw::platform
