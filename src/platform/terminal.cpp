// Placeholder until the ncurses session lands: no terminal is ever taken.
#include "platform/console.h"

namespace rw::platform {
TerminalSession::TerminalSession() {}
TerminalSession::~TerminalSession() {}
void TerminalSession::refresh() {}
void TerminalSession::suspend() {}
void TerminalSession::resume() {}
bool TerminalSession::active() { return false; }
}  // namespace rw::platform
