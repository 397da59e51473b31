/*
 * Checks the console used when input and output are plain streams. Input bytes go through a pipe
 * into FdKeyboard and come out as key events with character and scan code. Output goes the other
 * way: LineEcho turns code page 437 bytes into text on a stdio stream, and useLineConsole attaches
 * such a mirror to the program's video buffer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/lineConsole.h"
#include "support/testPlatform.h"

namespace rw::platform {
namespace {

// A keyboard reading these bytes, as if piped into standard input.
class PipedKeys {
 public:
  explicit PipedKeys(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // Nothing reads the pipe yet, so the bytes must fit its buffer. Closing the write end
    // afterwards is what makes the reader meet end of input behind the last byte.
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    fd_ = fds[0];
    keys_ = std::make_unique<FdKeyboard>(fd_);
  }
  ~PipedKeys() { ::close(fd_); }
  FdKeyboard& keys() { return *keys_; }

 private:
  int fd_ = -1;
  std::unique_ptr<FdKeyboard> keys_;
};

TEST(LineKeyboard, BytesBecomeKeysAndEndOfInputAnswersEnterThenEsc) {
  // CR LF counts as one Enter, but LF CR gives two. The UTF-8 pair C3 A9 becomes 130, the euro
  // sign becomes '?', and the lone 82 at the end passes unchanged.
  PipedKeys p("ab\r\nc\n\r\x7F\x08\t\x1B\xC3\xA9\xE2\x82\xAC\x82");
  FdKeyboard& k = p.keys();
  EXPECT_TRUE(k.keyWaiting());
  struct {
    std::uint8_t ch, scan;
  } want[] = {{'a', 0},
              {'b', 0},
              {13, 0x1C},
              {'c', 0},
              {13, 0x1C},
              {13, 0x1C},
              {8, 0x0E},
              {8, 0x0E},
              {9, 0x0F},
              {27, 0x01},
              {130, 0},
              {'?', 0},
              {0x82, 0},
              // end of input
              {13, 0x1C},
              {27, 0x01},
              {27, 0x01}};
  int i = 0;
  for (auto w : want) {
    KeyEvent e = k.readEvent();
    EXPECT_EQ(e.ch, w.ch) << "key " << i;
    EXPECT_EQ(e.scan, w.scan) << "key " << i;
    ++i;
  }
  EXPECT_TRUE(k.keyWaiting());  // a closed input never blocks
}

TEST(LineKeyboard, NothingWaitingOnAnOpenEmptyPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  FdKeyboard k(fds[0]);
  // The write end is still open, so this is "no key yet" and not end of input, which would report
  // a key.
  EXPECT_FALSE(k.keyWaiting());
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_TRUE(k.keyWaiting());
  EXPECT_EQ(k.readEvent().ch, 'x');
  ::close(fds[0]);
  ::close(fds[1]);
}

std::string echoed(const std::string& cp437, bool utf8) {
  std::FILE* f = std::tmpfile();
  LineEcho echo(f, utf8);
  for (char c : cp437) echo(static_cast<std::uint8_t>(c));
  std::fflush(f);
  std::rewind(f);
  std::string out;
  // The int keeps a byte of 0xFF apart from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(f);
  return out;
}

TEST(LineEchoOutput, LineEndsAndGlyphs) {
  EXPECT_EQ(echoed("Sorting\r\nDone\n", true), "Sorting\nDone\n");
  EXPECT_EQ(echoed("50%\r75%", true), "50%\r75%");
  EXPECT_EQ(echoed("caf\x82 \xCD\x07", true), "café ═\a");
  EXPECT_EQ(echoed("caf\x82", false), "caf\x82");
}

TEST(LineConsole, ConsoleOutputIsMirroredToStandardOutput) {
  // video() without a test buffer is the program's own, which the line
  // console mirrors; a test buffer installed on top is left alone.
  testing::internal::CaptureStdout();
  useLineConsole();
  video().putText("KEYRANK\r\n");
  // The mirror writes through stdio, so buffered text must be flushed before the capture is read.
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "KEYRANK\n");
  {
    test::TestPlatform tp;
    EXPECT_FALSE(video().echo);
  }
  video().echo = nullptr;  // later tests use the program's buffer quietly
}

}  // namespace
}  // namespace rw::platform
