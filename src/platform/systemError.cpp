/*
 * Builds error values from errno or ENOMEM and words them with strerror, code 0 having a text of
 * its own.
 */
#include "platform/systemError.h"

#include <cerrno>
#include <cstring>

namespace rw::platform {

SystemError SystemError::fromErrno() { return SystemError(errno); }

SystemError SystemError::outOfMemory() { return SystemError(ENOMEM); }

std::string SystemError::reason() const { return code_ != 0 ? std::strerror(code_) : "the system refused"; }

}  // namespace rw::platform
