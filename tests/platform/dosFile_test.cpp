/*
 * Exercises DosFile, whose text mode turns CR LF on disk into one newline and back and takes
 * Ctrl+Z as the end, while binary mode hands bytes over as they are. A TestPlatform supplies the
 * folder that DOS names resolve into; a test puts exact bytes there or lets DosFile write them,
 * then compares translated text, raw bytes and positions. Positions and sizes are counted in bytes
 * on disk, so expected offsets include each CR. Written files are closed before their bytes are
 * checked, since output may still sit in the handle's buffer. Setting tp.dos.writeBudget limits
 * how many bytes may still be written, which stands for a full disk.
 */
#include "platform/dosFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testPlatform.h"

namespace rw::platform {
namespace {

// Collects bytes until getc goes negative. This relies on getc giving bytes as 0 to 255: a 0xFF in
// the data has to arrive as 255, because as -1 it would end the loop early. The handle is left at
// its end, where callers go on to check eof and tell.
std::string readAllByGetc(DosFile& f) {
  std::string out;
  for (int c; (c = f.getc()) >= 0;) out.push_back(static_cast<char>(c));
  return out;
}

// A CR is dropped when an LF follows it directly and kept otherwise, so "A\r\r\nB" loses its
// second CR and reads as "A\r\nB". Ctrl+Z ends the text even with more bytes behind it.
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
    // Four bytes more than the file holds are asked for, so the read has to stop at the end by
    // itself. It returns the translated count: in the first case 24 are asked for, 20 are on disk
    // and 18 come back.
    std::string bulk(c.disk.size() + 4, '\0');
    bulk.resize(f->read(bulk.data(), bulk.size()));
    EXPECT_EQ(bulk, c.text);
  }
}

TEST(DosFileText, BinaryModePassesBytesThrough) {
  test::TestPlatform tp;
  // The literal is in two parts because a hex escape takes in every hex digit after it, and the C
  // would become part of \x1A. The nine bytes are A, CR, LF, B, 1A, C, CR, D and LF.
  std::string disk(
      "A\r\nB\x1A"
      "C\rD\n",
      9);
  tp.writeFile("B.DAT", disk);
  auto f = DosFile::open("B.DAT", "rb");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->textMode());
  EXPECT_EQ(readAllByGetc(*f), disk);
  // Offset 2 is the LF of the first pair. Binary mode starts there without looking at the CR
  // before it and delivers the remaining 7 of the 9 bytes.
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
    // The count returned is of the caller's characters, 3, although the newline takes two bytes
    // and 4 go to disk.
    EXPECT_EQ(f->write("x\ny", 3), 3u);
    // The lines take 10, 2, 10 and 4 bytes with their CRs, 26 in all. The size is asked for before
    // close, so it has to include output that is still buffered.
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

// On disk A and B are at 0 and 1, the first CR LF at 2 and 3, C at 4 and E at 8. One newline from
// getc therefore moves the position by two, from 2 to 4.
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
  // Ctrl+Z is not consumed: A and B took offsets 0 and 1, and the position stays at 2, on the
  // Ctrl+Z itself.
  EXPECT_EQ(f->tell(), 2);
}

TEST(DosFileText, AppendDropsATrailingCtrlZ) {
  test::TestPlatform tp;
  // The old text ends in Ctrl+Z. If the append went behind it, a later text read would stop there
  // and not see the JONES line.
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
  // Two bytes have been taken, though the buffer may hold all ten. The write has to land at offset
  // 2, where the caller stands, and not where read-ahead left the host file; the next getc then
  // goes on at offset 3.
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
  // The host path has the spelling found on disk, not the upper case name that was asked for.
  EXPECT_EQ(f->hostPath(), tp.path("Sample.Gen"));
  EXPECT_FALSE(DosFile::open("MISSING.TXT", "r"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(DosFile::open("Q:\\X.TXT", "w"));  // unmapped drive
  EXPECT_FALSE(DosFile::open("T.TXT", "rw"));     // nonsense mode
}

TEST(DosFileOpen, DevicesOpenTheirMappedFile) {
  test::TestPlatform tp;
  // PRN is sent to a file in the test folder, so no printer is needed. The device name takes
  // precedence over the folder, where no file called PRN may appear.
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
  tp.dos.writeBudget = 10;
  auto f = DosFile::open("BIG.TMP", "w");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->puts("1234\n"));  // 6 bytes on disk
  // Four of the ten bytes are left: enough for 5678 but not for its line end. What did fit stays
  // on disk, so a failed puts can leave part of a line behind.
  EXPECT_FALSE(f->puts("5678\n"));
  EXPECT_TRUE(f->error());
  // The error sticks to the handle. Later writes fail as well, and close reports the failure
  // again, so a caller may write many lines and check once at the end.
  EXPECT_FALSE(f->puts("more"));
  EXPECT_FALSE(f->close());
  EXPECT_EQ(tp.readFile("BIG.TMP"), "1234\r\n5678");
  EXPECT_EQ(tp.dos.writeBudget, 0);
}

// An append cut short by a full disk is taken back to the old length.
TEST(DosFileWrite, TruncateTakesBackATornAppend) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", "OLD\r\n");
  tp.dos.writeBudget = 3;
  auto f = DosFile::open("LIST.TXT", "a");
  ASSERT_TRUE(f);
  // The length, 5 here, has to be taken before the write, because it is what truncate goes back
  // to.
  const long before = f->size();
  // The shortage may show in puts or not until the buffer is flushed, so the two count as one
  // step. Ten bytes are wanted and three are allowed.
  EXPECT_FALSE(f->puts("NEW LINE\n") && f->flush());
  // Truncating has to work on a handle that already has an error, as this is how a caller undoes
  // the torn line.
  EXPECT_TRUE(f->truncate(before));
  f->close();
  EXPECT_EQ(tp.readFile("LIST.TXT"), "OLD\r\n");
}

TEST(DosFileWrite, WriteFailureIsReportedOnClose) {
  test::TestPlatform tp;
  // On Linux each write to /dev/full fails with ENOSPC. The result of puts is not checked because
  // one byte may just be buffered; close has to flush it and report the failure, and lastError can
  // still be asked afterwards.
  auto f = DosFile::open("/dev/full", "wb");
  ASSERT_TRUE(f);
  f->puts("x");
  EXPECT_FALSE(f->close());
  EXPECT_EQ(f->lastError().code(), ENOSPC);
}

// Each failure says why in the system's words, and keeps saying it whatever
// errno is by the time the caller asks.
TEST(DosFileFailure, TheReasonIsThatOfTheCallThatFailed) {
  test::TestPlatform tp;
  // One object serves three failing opens, so each has to replace the reason the one before it
  // left: ENOENT twice, then EINVAL for the mode that makes no sense.
  SystemError why;
  EXPECT_FALSE(DosFile::open("MISSING.TXT", "r", &why));
  // Overwriting errno shows that the code was copied when the open failed and is not looked up
  // when asked for.
  errno = EACCES;
  EXPECT_EQ(why.code(), ENOENT);
  EXPECT_EQ(why.reason(), std::strerror(ENOENT));
  EXPECT_FALSE(DosFile::open("Q:\\X.TXT", "w", &why));  // unmapped drive
  EXPECT_EQ(why.code(), ENOENT);
  EXPECT_FALSE(DosFile::open("T.TXT", "rw", &why));
  EXPECT_EQ(why.code(), EINVAL);

  // Running out of budget has to read like a real full disk, with ENOSPC as the reason. Before the
  // first failure lastError knows no reason.
  tp.dos.writeBudget = 2;
  auto f = DosFile::open("BIG.TMP", "wb");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->lastError().known());
  EXPECT_FALSE(f->puts("1234"));
  errno = 0;
  EXPECT_EQ(f->lastError().reason(), std::strerror(ENOSPC));
}

TEST(DosFileFailure, NoCodeReadsAsARefusal) {
  EXPECT_EQ(SystemError().reason(), "the system refused");
  EXPECT_EQ(SystemError::outOfMemory().reason(), std::strerror(ENOMEM));
}

TEST(DosFileRead, LargeTextFileByGetc) {
  test::TestPlatform tp;
  std::string disk;
  std::string expect;
  // Each line takes at least ten bytes on disk, so 20000 of them come to over 200,000 and the 64
  // KiB buffer is refilled several times.
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + "|NAME " + std::to_string(i * 7);
    disk += line + "\r\n";
    expect += line + "\n";
  }
  tp.writeFile("L.GEN", disk);
  auto f = DosFile::open("L.GEN", "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(readAllByGetc(*f), expect);
  // The end position counts the CRs that the reader did not see, so it is 20000 more than the
  // length of the text.
  EXPECT_EQ(f->tell(), static_cast<long>(disk.size()));
}

// The file is read through a 64 KiB buffer: a CR LF pair, a lone CR or a
// Ctrl+Z right at its edge must read as anywhere else.
TEST(DosFileRead, TranslationAcrossTheBufferEdge) {
  const std::size_t edge = 64 * 1024;
  struct Case {
    const char* name;
    std::string tail;  // put on disk from edge - 1 on
    std::string text;  // what it reads as
  } cases[] = {
      {"cr lf split", "\r\nB|C\r\n", "\nB|C\n"},
      {"lone cr at edge", "\rB\r\n", "\rB\n"},
      {"cr cr lf over edge", "\r\r\nX", "\r\nX"},
      {"ctrl z past edge",
       "A\x1A"
       "B",
       "A"},
  };
  test::TestPlatform tp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With 65535 filler bytes the tail starts on the last byte of the first buffer load. In the
    // first case the CR is at 65535 and its LF at 65536, so the reader has to refill before it can
    // decide about the CR.
    const std::string disk = std::string(edge - 1, 'Q') + c.tail;
    const std::string text = std::string(edge - 1, 'Q') + c.text;
    tp.writeFile("E.TXT", disk);
    auto f = DosFile::open("E.TXT", "r");
    ASSERT_TRUE(f);
    EXPECT_EQ(readAllByGetc(*f), text);
    const long endAt = f->tell();
    // Bulk reads in odd pieces meet the same edges in other places.
    ASSERT_TRUE(f->seek(0));
    std::string bulk;
    // 7919 does not divide the buffer size. Eight pieces make 63352 bytes, so the edge at 65536
    // falls inside the ninth.
    char piece[7919];
    for (std::size_t n; (n = f->read(piece, sizeof piece)) > 0;) bulk.append(piece, n);
    EXPECT_EQ(bulk, text);
    EXPECT_EQ(f->tell(), endAt);
  }
}

// A field runs to a bar or line end, and scanField returns the character that ended it, or -1 at
// the end of the file. A last field without a terminator comes with -1 and its text, as the X
// does, so -1 alone does not mean there was nothing to read.
TEST(DosFileRead, ScanFieldMatchesTheRules) {
  struct Field {
    std::string value;
    int end;
  };
  struct Case {
    const char* name;
    std::string disk;
    const char* mode;
    // The most characters kept of one field. The rest is still read past: 26 letters with a
    // capacity of 5 give ABCDE, and the next call starts at NEXT, not at F.
    std::size_t capacity;
    // Whether byte 255 is left out of the value. Control characters are left out in either case,
    // and in binary mode that includes CR and Ctrl+Z, which does not end the file there.
    bool dropFF;
    std::vector<Field> fields;
  } cases[] = {
      {"bars and lines",
       "12|SMITH\r\n13|\r\n",
       "r",
       30,
       true,
       {{"12", '|'}, {"SMITH", '\n'}, {"13", '|'}, {"", '\n'}, {"", -1}}},
      {"capacity cuts but reads on",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ|NEXT\n",
       "r",
       5,
       true,
       {{"ABCDE", '|'}, {"NEXT", '\n'}, {"", -1}}},
      {"long field over sixteen",
       "BARTHOLOMEW ALEXANDER SMITHSON|X",
       "r",
       40,
       true,
       {{"BARTHOLOMEW ALEXANDER SMITHSON", '|'}, {"X", -1}}},
      {"controls, lone cr and 255 dropped",
       "A\tB\rC\xFF"
       "D\x01|E\r\n",
       "r",
       30,
       true,
       {{"ABCD", '|'}, {"E", '\n'}, {"", -1}}},
      {"255 kept when asked", "\xFF\x82|", "r", 30, false, {{"\xFF\x82", '|'}, {"", -1}}},
      {"ctrl z ends",
       "A|B\x1A"
       "C|D\r\n",
       "r",
       30,
       true,
       {{"A", '|'}, {"B", -1}, {"", -1}}},
      {"binary drops cr and ctrl z as controls",
       "A\r\n\x1A"
       "B|",
       "rb",
       30,
       true,
       {{"A", '\n'}, {"B", '|'}, {"", -1}}},
      {"empty file", "", "r", 30, true, {{"", -1}}},
  };
  test::TestPlatform tp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tp.writeFile("S.TXT", c.disk);
    auto f = DosFile::open("S.TXT", c.mode);
    ASSERT_TRUE(f);
    for (const auto& want : c.fields) {
      std::string got = "stale";
      got.clear();
      EXPECT_EQ(f->scanField(got, c.capacity, c.dropFF), want.end);
      EXPECT_EQ(got, want.value);
    }
  }
  // A Ctrl+Z leaves the position on itself.
  tp.writeFile("Z.TXT",
               "AB|C\x1A"
               "D");
  auto f = DosFile::open("Z.TXT", "r");
  ASSERT_TRUE(f);
  std::string v;
  EXPECT_EQ(f->scanField(v, 10, true), '|');
  v.clear();
  EXPECT_EQ(f->scanField(v, 10, true), -1);
  EXPECT_EQ(v, "C");
  // A, B, the bar and C take offsets 0 to 3.
  EXPECT_EQ(f->tell(), 4);
}

TEST(DosFileRead, ScanFieldAcrossTheBufferEdge) {
  // A field that starts before the 64 KiB edge and ends after it, and a
  // CR LF split by the edge, in a file of many lines.
  const std::size_t edge = 64 * 1024;
  // After 65530 filler bytes and a bar, ABCDEFGHIJ starts at 65531, so A to E lie before the edge
  // and F is the first byte after it.
  std::string disk(edge - 6, 'P');
  disk += "|ABCDEFGHIJ|K\r\nL|M\r";
  disk += "\nN";
  test::TestPlatform tp;
  tp.writeFile("F.GEN", disk);
  auto f = DosFile::open("F.GEN", "r");
  ASSERT_TRUE(f);
  std::string v;
  // The first field is 65530 long and ten are kept, yet the call has to run on to the bar for the
  // next one to start at A.
  EXPECT_EQ(f->scanField(v, 10, true), '|');
  EXPECT_EQ(v, std::string(10, 'P'));
  const char* want[] = {"ABCDEFGHIJ", "K", "L", "M", "N"};
  const int ends[] = {'|', '\n', '|', '\n', -1};
  for (int i = 0; i < 5; ++i) {
    v.clear();
    EXPECT_EQ(f->scanField(v, 20, true), ends[i]) << i;
    EXPECT_EQ(v, want[i]) << i;
  }
  EXPECT_EQ(f->tell(), static_cast<long>(disk.size()));
}

TEST(DosFileText, ReadWriteTextModeWritesWhereTheReaderStands) {
  test::TestPlatform tp;
  tp.writeFile("RW.TXT", "AB\r\nCD\r\nEF");
  {
    auto f = DosFile::open("RW.TXT", "r+");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getc(), 'A');
    EXPECT_EQ(f->getc(), 'B');
    EXPECT_EQ(f->getc(), '\n');
    EXPECT_EQ(f->tell(), 4);
    EXPECT_TRUE(f->puts("X\n"));  // over "CD\r"
    // X and the CR LF written for the newline take three bytes, 4 + 3 = 7.
    EXPECT_EQ(f->tell(), 7);
    EXPECT_EQ(f->getc(), '\n');  // the LF that was left
    EXPECT_EQ(f->getc(), 'E');
    EXPECT_TRUE(f->close());
  }
  // The write replaced three bytes and inserted none, so the file is still ten bytes long and EF
  // has not moved.
  EXPECT_EQ(tp.readFile("RW.TXT"), "AB\r\nX\r\n\nEF");
  {
    // Written text reads back through the same handle after a seek.
    auto f = DosFile::open("NEW.TXT", "w+");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->puts("12|A\n34"));
    EXPECT_EQ(f->tell(), 8);
    ASSERT_TRUE(f->seek(0));
    EXPECT_EQ(readAllByGetc(*f), "12|A\n34");
    ASSERT_TRUE(f->seek(2));  // back inside what was read
    EXPECT_EQ(f->getc(), '|');
    // The last read left the position at 3, and without this the newline would overwrite the text
    // from there.
    ASSERT_TRUE(f->seekEnd());
    EXPECT_TRUE(f->puts("\n"));
    EXPECT_EQ(f->size(), 10);
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("NEW.TXT"), "12|A\r\n34\r\n");
}

TEST(DosFileWrite, AppendPositionAndBudgetEdges) {
  test::TestPlatform tp;
  tp.writeFile("A.NAM", "AB\r\n");
  {
    auto f = DosFile::open("A.NAM", "a");
    ASSERT_TRUE(f);
    // A handle opened for append stands at the end before anything is written, so tell can be used
    // to note where the new text starts.
    EXPECT_EQ(f->tell(), 4);
    EXPECT_TRUE(f->puts("C\n"));
    EXPECT_EQ(f->tell(), 7);
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("A.NAM"), "AB\r\nC\r\n");
  // A budget that ends between the CR and the LF of a newline: the CR is
  // written, the newline does not count as written.
  tp.dos.writeBudget = 3;
  auto f = DosFile::open("CUT.TXT", "w");
  ASSERT_TRUE(f);
  // The allowance covers a, b and the CR. The return value counts whole characters of the caller,
  // so it is 2 although 3 bytes reached the disk.
  EXPECT_EQ(f->write("ab\ncd", 5), 2u);
  EXPECT_TRUE(f->error());
  EXPECT_EQ(f->write("x", 1), 0u);
  EXPECT_FALSE(f->close());
  EXPECT_EQ(tp.readFile("CUT.TXT"), "ab\r");
  EXPECT_EQ(tp.dos.writeBudget, 0);
}

TEST(DosFileWrite, LargeWritesAndReadsPassTheBuffer) {
  // More than the buffer in one call, both ways, text and binary.
  test::TestPlatform tp;
  std::string text;
  // At four characters or more a line, the text is over 120,000 long, so a single write call has
  // to empty the buffer on the way.
  for (int i = 0; i < 30000; ++i) text += std::to_string(i) + "|N\n";
  std::string disk;
  for (char ch : text) disk += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  {
    auto f = DosFile::open("BIG.TXT", "w");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->write(text.data(), text.size()), text.size());
    EXPECT_EQ(f->tell(), static_cast<long>(disk.size()));
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("BIG.TXT"), disk);
  auto f = DosFile::open("BIG.TXT", "rb");
  ASSERT_TRUE(f);
  // One getc loads the buffer first, so the bulk read after it has to use up what is buffered
  // before it takes more from the disk.
  EXPECT_EQ(f->getc(), '0');
  std::string back(disk.size(), '\0');
  EXPECT_EQ(f->read(back.data() + 1, back.size()), disk.size() - 1);
  back[0] = '0';
  EXPECT_EQ(back, disk);
  EXPECT_TRUE(f->eof());
}

}  // namespace
}  // namespace rw::platform

namespace rw::platform {
namespace {

TEST(DosFileExclusive, CreatesOnlyWhatDoesNotExist) {
  test::TestPlatform tp;
  auto f = DosFile::open("NEW.TMP", "wx");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->puts("A\n"));
  EXPECT_TRUE(f->close());
  EXPECT_EQ(DosFile::open("NEW.TMP", "wx"), nullptr) << "an existing file is never opened over";
  EXPECT_EQ(tp.readFile("NEW.TMP"), "A\r\n");
  tp.writeFile("TARGET.TXT", "keep");
  // Following this link in a w mode would empty the file behind it, so the check on TARGET.TXT at
  // the end matters as much as the refused open.
  std::filesystem::create_symlink(tp.path("TARGET.TXT"), tp.path("LINK.TMP"));
  EXPECT_EQ(DosFile::open("LINK.TMP", "wbx"), nullptr) << "nor a link";
  EXPECT_EQ(DosFile::open("DANGLING.TMP", "rx"), nullptr) << "exclusive goes with w only";
  EXPECT_EQ(tp.readFile("TARGET.TXT"), "keep");
}

TEST(DosFileExclusive, UniqueNamesSkipFilesThatExist) {
  test::TestPlatform tp;
  std::filesystem::create_directory(tp.path("SUB"));
  std::string first, second;
  auto a = DosFile::createUnique("SUB\\", "wb", first);
  auto b = DosFile::createUnique("SUB\\", "wb", second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(first, second);
  // The name comes back in DOS form with the folder in front, ready to be passed to open or
  // rename. A failed creation leaves it empty.
  EXPECT_EQ(first.rfind("SUB\\RW", 0), 0u) << first;
  EXPECT_EQ(first.substr(first.size() - 4), ".TMP");
  // Skips the four characters of "SUB\\" to put a host separator in their place.
  EXPECT_TRUE(tp.fileExists("SUB/" + first.substr(4)));
  std::string none;
  EXPECT_EQ(DosFile::createUnique("NOFOLDER\\", "wb", none), nullptr);
  EXPECT_TRUE(none.empty());
}

// A printout's work file left by a killed run goes; one still being written
// (its handle open) and a link of such a name stay, and so does the link's
// target.
TEST(DosFileExclusive, AbandonedUniqueFilesGoAndHeldOnesStay) {
  test::TestPlatform tp;
  std::string held, left;
  auto writing = DosFile::createUnique("", "wb", held);
  ASSERT_NE(writing, nullptr);
  {
    auto killed = DosFile::createUnique("", "wb", left);
    ASSERT_NE(killed, nullptr);
  }  // closed, never renamed: as a kill leaves it
  tp.writeFile("TARGET.TXT", "keep");
  std::filesystem::create_symlink(tp.path("TARGET.TXT"), tp.path("RW0000AA.TMP"));
  // Closing the handle does not delete the file, so it is the sweep below that makes it go.
  ASSERT_TRUE(tp.fileExists(left));

  DosFile::removeAbandonedUniqueFiles("");
  EXPECT_FALSE(tp.fileExists(left));
  EXPECT_TRUE(tp.fileExists(held));
  EXPECT_TRUE(std::filesystem::is_symlink(tp.path("RW0000AA.TMP")));
  EXPECT_EQ(tp.readFile("TARGET.TXT"), "keep");

  // Closing the handle gives up the hold on the file, and the same sweep that spared it before now
  // removes it.
  writing.reset();
  DosFile::removeAbandonedUniqueFiles("");
  EXPECT_FALSE(tp.fileExists(held));
}

}  // namespace
}  // namespace rw::platform
