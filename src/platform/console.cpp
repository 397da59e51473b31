#include "platform/console.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/consoleInternal.h"
#include "platform/cp437.h"
#include "platform/dosInternal.h"

namespace rw::platform {
namespace {

// Keys from standard input, for line-mode programs and for anything that
// reads a key before (or without) a terminal session. Lines end in Enter;
// UTF-8 text becomes code page 437; at end of input the reader answers
// Enter once and then Esc, so no prompt waits for ever on a closed stdin.
class StdinKeyboard : public Keyboard {
 public:
  bool keyWaiting() override {
    if (pendingValid_ || atEof_) return true;
    std::fflush(stdout);
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  KeyEvent readEvent() override {
    std::fflush(stdout);
    for (;;) {
      int b = nextByte();
      if (b < 0) {
        if (!eofAnswered_) {
          eofAnswered_ = true;
          return {13, 0x1C};
        }
        return {27, 0x01};
      }
      if (b == '\n') {
        if (lastWasCr_) {
          lastWasCr_ = false;
          continue;  // the LF of a CR LF pair
        }
        return {13, 0x1C};
      }
      lastWasCr_ = b == '\r';
      if (b == '\r') return {13, 0x1C};
      if (b == 127 || b == 8) return {8, 0x0E};
      if (b == 9) return {9, 0x0F};
      if (b == 27) return {27, 0x01};
      if (b < 0x80) return {static_cast<std::uint8_t>(b), 0};
      return {decodeUtf8(b), 0};
    }
  }

 private:
  int rawByte() {
    if (pendingValid_) {
      pendingValid_ = false;
      return pending_;
    }
    if (atEof_) return -1;
    unsigned char c;
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, &c, 1);
      if (n == 1) return c;
      if (n < 0 && errno == EINTR) continue;
      atEof_ = true;
      return -1;
    }
  }
  int nextByte() { return rawByte(); }

  // A lead byte and its continuation bytes as one code page 437 byte; bytes
  // that are not UTF-8 pass through as they are (a code page 437 stdin).
  std::uint8_t decodeUtf8(int lead) {
    int more = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    if (more == 0) return static_cast<std::uint8_t>(lead);
    char32_t cp = static_cast<char32_t>(lead & (0x3F >> more));
    for (int k = 0; k < more; ++k) {
      int c = rawByte();
      if (c < 0 || (c & 0xC0) != 0x80) {
        if (c >= 0) {
          pending_ = c;
          pendingValid_ = true;
        }
        return static_cast<std::uint8_t>(lead);
      }
      cp = (cp << 6) | static_cast<char32_t>(c & 0x3F);
    }
    int m = unicodeToCp437(cp);
    return m < 0 ? static_cast<std::uint8_t>('?') : static_cast<std::uint8_t>(m);
  }

  int pending_ = 0;
  bool pendingValid_ = false;
  bool atEof_ = false;
  bool eofAnswered_ = false;
  bool lastWasCr_ = false;
};

bool utf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Console output mirrored to standard output: CR LF and a lone LF end the
// line once, a lone CR returns to the line start, and the code page 437
// glyphs are written in UTF-8 when the locale wants it.
class LineEcho {
 public:
  explicit LineEcho(bool utf8) : utf8_(utf8) {}
  void operator()(std::uint8_t ch) {
    if (crPending_) {
      crPending_ = false;
      if (ch == '\n') {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
      }
      std::fputc('\r', stdout);
    }
    switch (ch) {
      case '\r':
        crPending_ = true;
        return;
      case '\n':
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
      case 7:
      case 8:
      case 9:
        std::fputc(ch, stdout);
        if (ch == 7) std::fflush(stdout);
        return;
      default:
        break;
    }
    if (ch >= 0x20 && ch < 0x7F) {
      std::fputc(ch, stdout);
    } else if (utf8_) {
      char c = static_cast<char>(ch);
      std::fputs(cp437ToUtf8(std::string_view(&c, 1)).c_str(), stdout);
    } else {
      std::fputc(ch, stdout);
    }
  }

 private:
  bool utf8_;
  bool crPending_ = false;
};

VideoBuffer& ownVideo() {
  static VideoBuffer v;
  return v;
}
StdinKeyboard& stdinKeyboard() {
  static StdinKeyboard k;
  return k;
}
VideoBuffer* installedVideo = nullptr;
Keyboard* installedKeyboard = nullptr;
Keyboard* ownKeyboard = nullptr;

}  // namespace

namespace detail {
void setOwnKeyboard(Keyboard* k) { ownKeyboard = k; }
}  // namespace detail

VideoBuffer& video() { return installedVideo ? *installedVideo : ownVideo(); }
Keyboard& keyboard() {
  if (installedKeyboard) return *installedKeyboard;
  if (ownKeyboard) return *ownKeyboard;
  return stdinKeyboard();
}
void installVideo(VideoBuffer* v) { installedVideo = v; }
void installKeyboard(Keyboard* k) { installedKeyboard = k; }

void useLineConsole() {
  LineEcho echo(utf8Locale());
  ownVideo().echo = [echo](std::uint8_t ch) mutable { echo(ch); };
  detail::setOwnKeyboard(nullptr);
}

std::string shareDirectory() {
  if (const char* env = std::getenv("ROOTWEAVE_SHARE"); env && *env) return env;
  std::error_code ec;
#ifdef ROOTWEAVE_SHARE_DIR
  if (std::filesystem::is_directory(ROOTWEAVE_SHARE_DIR, ec)) return ROOTWEAVE_SHARE_DIR;
#endif
  std::string exeDir = detail::executableDirectory();
  if (!exeDir.empty()) {
    auto installed = std::filesystem::path(exeDir) / ".." / "share";
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
  }
#ifdef ROOTWEAVE_SHARE_DIR
  return ROOTWEAVE_SHARE_DIR;
#else
  return "share";
#endif
}

}  // namespace rw::platform
