/*
 * Turns raw descriptor bytes into key events, and console bytes into stream text. readEvent draws
 * every byte through rawByte, which first hands back a byte that decodeUtf8 read too far, so the
 * order of input is kept. Both directions remember a carriage return between calls: the keyboard
 * to drop the LF after it, the echo to hold the CR until the next byte shows what it means.
 */
#include "platform/lineConsole.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"

namespace rw::platform {

FdKeyboard::FdKeyboard(int fd) : fd_(fd) {}

bool FdKeyboard::keyWaiting() {
  // At end of input this stays true, since readEvent then answers without waiting.
  if (pendingValid_ || atEof_) return true;
  std::fflush(stdout);
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

int FdKeyboard::rawByte() {
  if (pendingValid_) {
    pendingValid_ = false;
    return pending_;
  }
  if (atEof_) return -1;
  unsigned char c;
  for (;;) {
    ssize_t n = ::read(fd_, &c, 1);
    if (n == 1) return c;
    // A signal only interrupts the read, so it is tried again; any other failure counts as end of
    // input for good.
    if (n < 0 && errno == EINTR) continue;
    atEof_ = true;
    return -1;
  }
}

// A lead byte and its continuation bytes as one code page 437 byte; bytes
// that do not form UTF-8 pass through as they are (a code page 437 input).
std::uint8_t FdKeyboard::decodeUtf8(int lead) {
  // Example: lead 0xC3 gives more = 1 and the mask 0x1F, so cp starts as 3; the byte 0xA9 then
  // makes it (3 << 6) | 0x29 = 0xE9.
  int more = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
  if (more == 0) return static_cast<std::uint8_t>(lead);
  char32_t cp = static_cast<char32_t>(lead & (0x3F >> more));
  for (int k = 0; k < more; ++k) {
    int c = rawByte();
    if (c < 0 || (c & 0xC0) != 0x80) {
      if (c >= 0) {
        // This byte begins the next key, so it goes back for the next rawByte.
        pending_ = c;
        pendingValid_ = true;
      }
      return static_cast<std::uint8_t>(lead);
    }
    cp = (cp << 6) | static_cast<char32_t>(c & 0x3F);
  }
  int m = nearestCp437(cp);
  return m < 0 ? static_cast<std::uint8_t>('?') : static_cast<std::uint8_t>(m);
}

KeyEvent FdKeyboard::readEvent() {
  std::fflush(stdout);
  for (;;) {
    int b = rawByte();
    if (b < 0) {
      if (!eofAnswered_) {
        eofAnswered_ = true;
        return {13, 0x1C};
      }
      return {27, scan::kEsc};
    }
    const bool afterCr = lastWasCr_;
    // Enter is answered at the CR itself; waiting here for a possible LF would block a user whose
    // terminal sends only CR.
    lastWasCr_ = b == '\r';
    if (b == '\n' && afterCr) continue;  // the LF of a CR LF pair
    if (b == '\n' || b == '\r') return {13, 0x1C};
    if (b == 127 || b == 8) return {8, 0x0E};
    if (b == 9) return {9, 0x0F};
    if (b == 27) return {27, scan::kEsc};
    if (b < 0x80) return {static_cast<std::uint8_t>(b), 0};
    return {decodeUtf8(b), 0};
  }
}

void LineEcho::operator()(std::uint8_t ch) {
  if (crPending_) {
    crPending_ = false;
    if (ch == '\n') {
      std::fputc('\n', out_);
      std::fflush(out_);
      return;
    }
    // The held CR was a real return to the line start, so it goes out before this byte.
    std::fputc('\r', out_);
  }
  switch (ch) {
    case '\r':
      crPending_ = true;
      return;
    case '\n':
      std::fputc('\n', out_);
      std::fflush(out_);
      return;
    case 7:
    case 8:
    case 9:
      std::fputc(ch, out_);
      if (ch == 7) std::fflush(out_);
      return;
    default:
      break;
  }
  if (ch >= 0x20 && ch < 0x7F) {
    std::fputc(ch, out_);
  } else if (utf8_) {
    char c = static_cast<char>(ch);
    std::fputs(cp437ToUtf8(std::string_view(&c, 1)).c_str(), out_);
  } else {
    std::fputc(ch, out_);
  }
}

bool utf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace rw::platform
