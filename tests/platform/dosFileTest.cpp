/*
 * Exercises the DOS-style file class on files in a test platform's folder: tests open a file by
 * name, work through the handle, then compare the text read or the bytes on disk. Text mode turns
 * CR LF into a newline on reading and back on writing, and ends at Ctrl+Z, while binary mode
 * passes bytes unchanged. Positions and sizes count bytes on disk, so they run ahead of the
 * characters handed to the caller. Tests that inspect written files close the handle first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dosFile.h"
#include "support/testPlatform.h"

namespace rw::platform {
namespace {

// The loop tests the int from getc before narrowing it: byte 0xFF arrives as 255 and is kept as
// data, while the end is negative.
std::string readAllByGetc(DosFile& f) {
  std::string out;
  for (int c; (c = f.getc()) >= 0;) out.push_back(static_cast<char>(c));
  return out;
}

TEST(DosFileText, LineEndsAndCtrlZ) {
  struct Case {
    const char* name;
    std::string disk;
    std::string text;
  } cases[] = {
      {"crlf", "12|SMITH\r\n13|JONES\r\n", "12|SMITH\n13|JONES\n"},
      {"lone lf", "A\nB\n", "A\nB\n"},
      {"lone cr kept", "A\rB\r", "A\rB\r"},
      {"cr cr lf", "A\r\r\nB", "A\r\nB"},
      {"ctrl z ends",
       "A\r\nB\x1A"
       "C\r\n",
       "A\nB"},
      {"cr at eof", "X\r", "X\r"},
      {"high bytes", "\x82\x90\xFF\r\n", "\x82\x90\xFF\n"},
  };
  test::TestPlatform tp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tp.writeFile("T.TXT", c.disk);
    auto f = DosFile::open("T.TXT", "r");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->textMode());
    EXPECT_EQ(readAllByGetc(*f), c.text);
    EXPECT_TRUE(f->eof());
    EXPECT_EQ(f->getc(), -1);
    // Bulk read translates the same way.
    ASSERT_TRUE(f->seek(0));
    // Four spare bytes make read ask for more than the file holds, so its result gives the
    // translated length: the 20 disk bytes of the first case become 18.
    std::string bulk(c.disk.size() + 4, '\0');
    bulk.resize(f->read(bulk.data(), bulk.size()));
    EXPECT_EQ(bulk, c.text);
  }
}

TEST(DosFileText, BinaryModePassesBytesThrough) {
  test::TestPlatform tp;
  // The length 9 counts five bytes up to the Ctrl+Z and four after it. The literal is split
  // because a C directly after \x1A would be read as another hex digit.
  std::string disk(
      "A\r\nB\x1A"
      "C\rD\n",
      9);
  tp.writeFile("B.DAT", disk);
  auto f = DosFile::open("B.DAT", "rb");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->textMode());
  EXPECT_EQ(readAllByGetc(*f), disk);
  ASSERT_TRUE(f->seek(2));
  char buf[16];
  EXPECT_EQ(f->read(buf, sizeof buf), disk.size() - 2);
  EXPECT_EQ(std::string(buf, disk.size() - 2), disk.substr(2));
  EXPECT_TRUE(f->eof());
}

TEST(DosFileText, WritesNewlineAsCrLf) {
  test::TestPlatform tp;
  {
    auto f = DosFile::open("OUT.TXT", "w");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->puts("12|SMITH\n"));
    EXPECT_TRUE(f->putc('\n'));
    EXPECT_TRUE(f->printf("%d|%s\n", 13, "JONES"));
    EXPECT_EQ(f->write("x\ny", 3), 3u);
    // In disk bytes: 10 for the SMITH line, 2 for the lone newline, 10 for the JONES line and 4
    // for x, CR, LF, y.
    EXPECT_EQ(f->size(), 26);
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("OUT.TXT"), "12|SMITH\r\n\r\n13|JONES\r\nx\r\ny");
  {
    auto f = DosFile::open("OUT.BIN", "wb");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->puts("a\nb"));
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("OUT.BIN"), "a\nb");
}

TEST(DosFileText, TellAndSeekAreDiskOffsets) {
  test::TestPlatform tp;
  tp.writeFile("P.TXT", "AB\r\nCD\r\nEF");
  auto f = DosFile::open("P.TXT", "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->getc(), 'A');
  EXPECT_EQ(f->getc(), 'B');
  EXPECT_EQ(f->getc(), '\n');
  EXPECT_EQ(f->tell(), 4);
  EXPECT_EQ(f->getc(), 'C');
  EXPECT_EQ(f->tell(), 5);
  // Offset 8 skips both two-letter lines with their CR LF pairs, 4 bytes each.
  ASSERT_TRUE(f->seek(8));
  EXPECT_EQ(f->getc(), 'E');
  EXPECT_EQ(f->size(), 10);
  // Reading to the end and seeking back clears the end-of-file state.
  while (f->getc() >= 0) {
  }
  EXPECT_TRUE(f->eof());
  ASSERT_TRUE(f->seek(4));
  EXPECT_FALSE(f->eof());
  EXPECT_EQ(f->getc(), 'C');
}

TEST(DosFileText, CtrlZStopsAtItsPosition) {
  test::TestPlatform tp;
  tp.writeFile("Z.TXT",
               "AB\x1A"
               "CD");
  auto f = DosFile::open("Z.TXT", "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(readAllByGetc(*f), "AB");
  // The Ctrl+Z is seen but not consumed, so the position stays at its own offset after A and B.
  EXPECT_EQ(f->tell(), 2);
}

TEST(DosFileText, AppendDropsATrailingCtrlZ) {
  test::TestPlatform tp;
  tp.writeFile("N.NAM", "SMITH|1\r\n\x1A");
  {
    auto f = DosFile::open("N.NAM", "a");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->puts("JONES|2\n"));
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("N.NAM"), "SMITH|1\r\nJONES|2\r\n");
}

TEST(DosFileText, ReadWriteModeSwitchesDirection) {
  test::TestPlatform tp;
  tp.writeFile("RW.TXT", "0123456789");
  auto f = DosFile::open("RW.TXT", "r+b");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->getc(), '0');
  EXPECT_EQ(f->getc(), '1');
  // Two reads leave the position at 2, so X replaces the character 2 and the next read goes on
  // with 3.
  EXPECT_TRUE(f->putc('X'));
  EXPECT_EQ(f->getc(), '3');
  EXPECT_TRUE(f->close());
  EXPECT_EQ(tp.readFile("RW.TXT"), "01X3456789");
}

TEST(DosFileOpen, NamesAreResolvedThroughTheDos) {
  test::TestPlatform tp;
  tp.writeFile("Sample.Gen", "x\r\n");
  auto f = DosFile::open("C:\\SAMPLE.GEN", "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->hostPath(), tp.path("Sample.Gen"));
  EXPECT_FALSE(DosFile::open("MISSING.TXT", "r"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(DosFile::open("Q:\\X.TXT", "w"));  // unmapped drive
  EXPECT_FALSE(DosFile::open("T.TXT", "rw"));     // nonsense mode
}

TEST(DosFileOpen, DevicesOpenTheirMappedFile) {
  test::TestPlatform tp;
  tp.dos.mapDevice("PRN", tp.path("printer.out"));
  {
    auto f = DosFile::open("PRN", "w");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->puts("LINE\n"));
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("printer.out"), "LINE\r\n");
  EXPECT_FALSE(tp.fileExists("PRN"));
}

TEST(DosFileWrite, BudgetFailsTheWriteMidway) {
  test::TestPlatform tp;
  // The first line takes 6 of the 10 bytes, which leaves room for 5678 but not for its line end.
  // The error then lasts: the next puts and the close fail too.
  tp.dos.writeBudget = 10;
  auto f = DosFile::open("BIG.TMP", "w");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->puts("1234\n"));  // 6 bytes on disk
  EXPECT_FALSE(f->puts("5678\n"));
  EXPECT_TRUE(f->error());
  EXPECT_FALSE(f->puts("more"));
  EXPECT_FALSE(f->close());
  EXPECT_EQ(tp.readFile("BIG.TMP"), "1234\r\n5678");
  EXPECT_EQ(tp.dos.writeBudget, 0);
}

TEST(DosFileWrite, WriteFailureIsReportedOnClose) {
  test::TestPlatform tp;
  auto f = DosFile::open("/dev/full", "wb");
  ASSERT_TRUE(f);
  // The result is ignored because the byte may still be buffered; /dev/full refuses writes for
  // lack of space, and close has to report that.
  f->puts("x");
  EXPECT_FALSE(f->close());
}

TEST(DosFileRead, LargeTextFileByGetc) {
  test::TestPlatform tp;
  std::string disk;
  std::string expect;
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + "|NAME " + std::to_string(i * 7);
    disk += line + "\r\n";
    expect += line + "\n";
  }
  tp.writeFile("L.GEN", disk);
  auto f = DosFile::open("L.GEN", "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(readAllByGetc(*f), expect);
  // The position matches the disk size, which is 20000 bytes more than the text because each line
  // loses its CR.
  EXPECT_EQ(f->tell(), static_cast<long>(disk.size()));
}

}  // namespace
}  // namespace rw::platform
