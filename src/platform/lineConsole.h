// The console of line-mode programs: keys from a plain input stream and
// console output mirrored to a plain output stream.
#pragma once
#include <cstdio>

#include "platform/keyboard.h"

namespace rw::platform {

// Keys read from a file descriptor (standard input by default). A line end
// (CR, LF or CR LF) is Enter; DEL and ^H are Backspace; UTF-8 text becomes
// code page 437. At end of input it answers Enter once and then Esc, so no
// prompt waits for ever on a closed input.
class FdKeyboard : public Keyboard {
 public:
  explicit FdKeyboard(int fd);
  bool keyWaiting() override;
  KeyEvent readEvent() override;

 private:
  int rawByte();
  std::uint8_t decodeUtf8(int lead);
  int fd_;
  int pending_ = 0;
  bool pendingValid_ = false;
  bool atEof_ = false;
  bool eofAnswered_ = false;
  bool lastWasCr_ = false;
};

// Console bytes (code page 437) written to a stream: CR LF or a lone LF
// ends the line once, a lone CR returns to its start, and glyphs are
// written as UTF-8 when utf8 is set (else the bytes go out unchanged).
class LineEcho {
 public:
  LineEcho(std::FILE* out, bool utf8) : out_(out), utf8_(utf8) {}
  void operator()(std::uint8_t ch);

 private:
  std::FILE* out_;
  bool utf8_;
  bool crPending_ = false;
};

// Whether the user's locale writes UTF-8.
bool utf8Locale();

}  // namespace rw::platform
