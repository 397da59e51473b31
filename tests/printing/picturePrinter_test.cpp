// Picture lines: frames, PCL raster and Epson bit-image bytes, the limits
// and page breaks around pictures, and the printer port.
#include "printing/picturePrinter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "pictureSupport.h"
#include "printerFixture.h"
#include "printing/pictureLine.h"

namespace rw::testing {
namespace {

// Joins n copies of s; an n of 0 or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Builds the frame expected from a type "0" printer: two line feeds, a top edge, the side rows and
// a bottom edge. The edges carry a blank where the corners would be, so each line is columns + 2
// wide. The indent is what centres that in 80 columns: for 20 columns (80 - 22) / 2 = 29, for 10
// columns 34. In all it holds rows + 4 line feeds.
std::string plainFrame(int columns, int rows, int indent) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  return "\n\n" + pad + " " + std::string(static_cast<std::size_t>(columns), '-') + " " +
         repeat("\n" + pad + "|" + std::string(static_cast<std::size_t>(columns), ' ') + "|", rows) + "\n" +
         pad + " " + std::string(static_cast<std::size_t>(columns), '-') + " \n";
}

// The search resumes one byte after each hit, so overlapping matches count too. An empty needle
// would match at every position.
std::size_t count(const std::string& hay, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t i = hay.find(needle); i != std::string::npos; i = hay.find(needle, i + 1)) ++n;
  return n;
}

class PictureTest : public PrinterTest {
 protected:
  void writePicture(const std::string& name, const tools::Bitmap& b) {
    tp.writeFile(name, tools::encodePcx(b));
  }
};

// One picture line and what scanPictureLine must return for it; 0 and "" stand for a part that the
// line does not give.
struct ScanCase {
  const char* line;
  double width, height, choice;
  const char* file;
  const char* caption;
};

TEST(PictureLineTest, ScansNumbersNamesAndCaptions) {
  // The less obvious rows: a number after the file name is the choice, not a width; digits inside
  // a name count as a number too, so "PIC1.PCX" leaves choice 1 and the name "PCX"; numbers after
  // the third are dropped; of two words the last is the file name. A byte such as \xC9 ends the
  // scan, and the 3 and the caption behind it are lost.
  const ScanCase cases[] = {
      {"[2 3 PHOTO.PCX] Grandfather, 1910", 2, 3, 0, "PHOTO.PCX", "Grandfather, 1910"},
      {"[PHOTO.PCX 1]", 0, 0, 1, "PHOTO.PCX", ""},
      {"[3]", 3, 0, 0, "", ""},
      {"[3 x 2]", 3, 2, 0, "", ""},
      {"[3x4]", 3, 4, 0, "", ""},
      {"[1.5, 2.25 (A:PHOTO.PCX)]", 1.5, 2.25, 0, "A:PHOTO.PCX", ""},
      {"[PIC1.PCX]", 0, 0, 1, "PCX", ""},
      {"[2 3 1 9 9]", 2, 3, 1, "", ""},
      {"[2 ONE TWO]   spaced", 2, 0, 0, "TWO", "spaced"},
      {"[2 \xC9 3] no caption", 2, 0, 0, "", ""},
      {"[]", 0, 0, 0, "", ""},
  };
  // Each check prints its input line, because one loop runs all the cases and a bare failure would
  // not tell them apart.
  for (const auto& c : cases) {
    const auto p = printing::scanPictureLine(c.line);
    EXPECT_DOUBLE_EQ(p.width, c.width) << c.line;
    EXPECT_DOUBLE_EQ(p.height, c.height) << c.line;
    EXPECT_DOUBLE_EQ(p.choice, c.choice) << c.line;
    EXPECT_EQ(p.fileName, c.file) << c.line;
    EXPECT_EQ(p.caption, c.caption) << c.line;
  }
  // A caption keeps its first 71 characters; the other 29 of these 100 are cut off.
  EXPECT_EQ(printing::scanPictureLine("[] " + std::string(100, 'c')).caption, std::string(71, 'c'));
}

TEST(PictureLineTest, NumbersAreTheNearestValuesOfTheirDecimals) {
  // EXPECT_EQ asks for the very same double as strtod, where EXPECT_DOUBLE_EQ would forgive a few
  // units in the last place. Sizes are later multiplied into dots, and a value just below 2.35
  // could give 704 dots instead of 705.
  for (const char* number : {"2.35", "0.41", "4.1", "6.67", "1.005", "7"}) {
    const auto p = printing::scanPictureLine(std::string("[") + number + " " + number + "]");
    EXPECT_EQ(p.width, std::strtod(number, nullptr)) << number;
    EXPECT_EQ(p.height, std::strtod(number, nullptr)) << number;
  }
  // Beyond what a double holds: the largest value, or 0.
  const std::string huge(400, '9'), tiny = "0." + std::string(400, '0') + "1";
  // 400 nines exceed the largest double, about 1.8e308, and must be held at that value rather than
  // become infinity. The tiny number is 1e-401, below the smallest double above zero.
  EXPECT_EQ(printing::scanPictureLine("[" + huge + " " + tiny + "]").width,
            std::numeric_limits<double>::max());
  EXPECT_EQ(printing::scanPictureLine("[" + huge + " " + tiny + "]").height, 0);
}

TEST_F(PictureTest, WidthLimitInDotsIsTheSizeTimesTheResolution) {
  // 2.35 inches at 300 dots are 705 dots: 89 bytes, started at (2400 - 705) / 2.
  writePicture("WIDE.PCX", testPicture(800, 8));
  // 705 dots need 88.1 bytes, rounded up to 89. The start is computed from the 705 dots and not
  // from the 712 that 89 bytes hold: (2400 - 705) / 2 = 847.5, with the half dropped.
  const std::string out = print("2", "[2.35 3 WIDE.PCX]\n");
  EXPECT_NE(out.find(esc("*p847X")), std::string::npos);
  EXPECT_EQ(count(out, esc("*b89W")), 8u);
}

TEST_F(PictureTest, PlainPrinterDrawsTheFrameAndTheCaption) {
  // The frame has 10 columns and 6 rows to the inch, so 2 by 3 inches give 20 by 18. The caption
  // is centred by itself: 17 characters leave 63 of 80 columns, and the half of 31.5 goes up to
  // 32.
  EXPECT_EQ(print("0", "x\n[2 3 PHOTO.PCX] Grandfather, 1910\ny"),
            "\nx\n" + plainFrame(20, 18, 29) + std::string(32, ' ') + "Grandfather, 1910\n\ny\f");
}

TEST_F(PictureTest, FramesOfOneAndTwoSizes) {
  // A width without a height still gets a frame, 30 rows high; the next line gives both sizes, and
  // 2 inches make 12 rows.
  EXPECT_EQ(print("0", "[3]\n"), "\n" + plainFrame(30, 30, 24) + "\n\f");
  EXPECT_EQ(print("0", "[3 x 2]\n"), "\n" + plainFrame(30, 12, 24) + "\n\f");
  // Frames are limited to 69 columns and 52 rows.
  const std::string big = print("0", "[99 99]\n");
  // Unlimited, 99 inches would be 990 columns and 594 rows. Only side rows end in a bar, so
  // counting "|\n" counts the rows.
  EXPECT_EQ(count(big, "|\n"), 52u);
  // The blanks on both sides pin the edge to exactly 69 dashes; without them a longer edge would
  // match as well.
  EXPECT_NE(big.find(" " + std::string(69, '-') + " "), std::string::npos);
}

TEST_F(PictureTest, DoubleLineFrameOnTypesOneAndTwo) {
  // The line-drawing bytes are those of code page 437. Corners take the place of the plain frame's
  // blanks, so the size and the indent of 34 stay the same and no blank trails the edges.
  const std::string out = print("1", "[1 1]\n");
  const std::string pad(34, ' ');
  EXPECT_EQ(out, "\n\n\n" + pad + "\xC9" + std::string(10, '\xCD') + "\xBB" +
                     repeat("\n" + pad + "\xBA" + std::string(10, ' ') + "\xBA", 6) + "\n" + pad + "\xC8" +
                     std::string(10, '\xCD') + "\xBC\n\n\f");
}

TEST_F(PictureTest, EmptyPictureLineBlanksTheRestOfThePage) {
  const std::string lines9 = "1\n2\n3\n4\n5\n6\n7\n8\n9\n";
  // After nine lines the blank space gets a page of its own, 54 line feeds behind a form feed.
  // After two lines it stays on the page and fills it to the same depth: 1 + 2 + 51 = 54.
  EXPECT_EQ(print("0", lines9 + "[]\nEND"), "\n" + lines9 + "\f" + std::string(54, '\n') + "\nEND\f");
  EXPECT_EQ(print("0", "1\n2\n[]\nEND"), "\n1\n2\n" + std::string(51, '\n') + "\nEND\f");
}

TEST_F(PictureTest, FrameThatDoesNotFitStartsANewPage) {
  std::string doc;
  for (int i = 1; i < 20; ++i) doc += "line\n";
  const std::string out = print("0", doc + "[1 6.67]\n");
  const std::size_t formFeed = out.find('\f');
  ASSERT_NE(formFeed, std::string::npos);
  EXPECT_EQ(count(out.substr(0, formFeed), "\n"), 20u) << "the page ends before the frame";
  // The new page begins with the frame's own two line feeds, without the extra one that precedes a
  // frame on the first page.
  EXPECT_EQ(out.substr(formFeed + 1), plainFrame(10, 40, 34) + "\n\f");
}

TEST_F(PictureTest, PclPictureAt300DotsCutToItsWidthLimit) {
  const auto picture = testPicture(640, 480);
  writePicture("PHOTO.PCX", picture);
  // 2 inches at 300 dots are 600 dots, or 75 bytes of the 80 in a scan line, starting at (2400 -
  // 600) / 2 = 900. The 3-inch height allows 900 rows, so all 480 are printed.
  const std::string out = print("2", "[2 3 PHOTO.PCX] Grandfather, 1910\n");
  const std::string begin = esc("*t300R") + esc("*p900X") + esc("*r1A");
  const std::size_t at = out.find(begin);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.substr(0, at), "\n\n\n");
  EXPECT_EQ(count(out, esc("*b75W")), 480u) << "60 bands of 8 rows";
  // The same count without the length shows that no row was sent with another length.
  EXPECT_EQ(count(out, esc("*b")), 480u);
  const std::size_t end = out.find(esc("*rB"));
  ASSERT_NE(end, std::string::npos);
  // The end sequence is 4 bytes long, so this compares everything after the graphics.
  EXPECT_EQ(out.substr(end + 4), "\n\n" + std::string(32, ' ') + "Grandfather, 1910\n\n\f");
  // Each row is bytes 3 to 77 of its scan line, a set bit a black dot.
  const Dots dots = decodePclRaster(out.substr(at, end - at));
  // The cut takes 5 bytes off each line, 3 on the left and 2 on the right, counting bytes from 0.
  // Dot 0 on paper is therefore pixel 3 * 8 = 24 of the picture.
  ASSERT_EQ(dots.rows.size(), 480u);
  for (int y : {0, 1, 100, 479})
    for (int x = 0; x < 600; ++x) ASSERT_EQ(dots.get(x, y), picture.get(x + 24, y)) << x << "," << y;
}

TEST_F(PictureTest, PictureWithinItsWidthLimitPrintsWholeScanLines) {
  // 600 dots fill the 2-inch limit at 300 dots exactly; each scan line has
  // 76 bytes (a padding byte), and the whole line is printed.
  const auto picture = testPicture(600, 16);
  writePicture("FULL.PCX", picture);
  const std::string out = print("2", "[2 3 FULL.PCX]\n");
  // The start of 900 comes from the 600 pixels; the 76 bytes sent, 608 dots, would give 896.
  EXPECT_NE(out.find(esc("*t300R") + esc("*p900X") + esc("*r1A")), std::string::npos);
  EXPECT_EQ(count(out, esc("*b76W")), 16u);
  EXPECT_EQ(count(out, esc("*b")), 16u);
  const Dots dots = decodePclRaster(out);
  for (int x = 0; x < 600; ++x) ASSERT_EQ(dots.get(x, 5), picture.get(x, 5)) << x;
}

TEST_F(PictureTest, EpsonPictureAtTheLowResolutionWithTheDefaultLimit) {
  writePicture("PHOTO.PCX", testPicture(640, 480));
  // The 1 after the name chooses the low resolution. Each bit-image transfer names its mode and
  // then its column count, low byte first: 0xBE is the margin of 190, and 0x80 0x02 is 2 * 256 +
  // 128 = 640.
  const std::string out = print("1", "[PHOTO.PCX 1]\n");
  // 8.5 inches of 120 dots, 80 bytes per row: a margin of (1020 - 640) / 2.
  const std::string band =
      "\x1b*\x01\xBE" + std::string(1, '\0') + std::string(190, '\0') + "\x1b*\x01\x80\x02";
  EXPECT_EQ(out.substr(0, 3 + band.size()), "\n\n\n" + band);
  // Each band prints 8 rows and ends with a carriage return and a paper feed: 480 / 8 = 60.
  EXPECT_EQ(count(out, "\r\x1bJ\x0c"), 60u);
}

TEST_F(PictureTest, EpsonBandAt240DotsByteForByte) {
  const auto picture = testPicture(400, 16);
  writePicture("PHOTO.PCX", picture);
  const std::string out = print("3", "[PHOTO.PCX]\n");
  std::string expected = "\n\n\n";
  // Two bands of 8 rows cover the 16 rows. The margin is 0x0334 = 820 columns, from (8.5 * 240 -
  // 400) / 2, and the picture is 0x0190 = 400 columns.
  for (int top : {0, 8}) {
    expected += std::string("\x1b*\x03") + "\x34\x03" + std::string(820, '\0');
    expected += std::string("\x1b*\x03") + "\x90\x01";
    for (int x = 0; x < 400; ++x) {
      // One byte is a column of 8 dots with the top row in the highest bit, unlike PCL, where a
      // byte is 8 dots side by side.
      int column = 0;
      for (int r = 0; r < 8; ++r)
        if (picture.get(x, top + r)) column |= 0x80 >> r;
      expected.push_back(static_cast<char>(column));
    }
    expected += "\r\x1bJ\x06";
  }
  // 16 rows are 16 / 40 of a text line: none.
  EXPECT_EQ(out, expected + "\n\n\n\f");
}

TEST_F(PictureTest, TallPictureLosesItsBottomAndMovesToANewPage) {
  writePicture("TALL.PCX", testPicture(80, 700));
  std::string doc;
  for (int i = 0; i < 40; ++i) doc += "line\n";
  // The 700 rows are cut to 600, each 80 / 8 = 10 bytes. At 300 dots and 6 text lines to the inch
  // a line is 50 rows, hence the 12 lines.
  const std::string out = print("2", doc + "[1 2 TALL.PCX]\n");
  // 2 inches at 300 dots: 600 rows, 75 bands; 12 lines on a page that had 41 + 2.
  EXPECT_EQ(count(out, esc("*b10W")), 600u);
  // The form feed has to come before the resolution command; after it, the picture would start on
  // the full page.
  const std::size_t formFeed = out.find('\f');
  ASSERT_LT(formFeed, out.find(esc("*t300R")));
  EXPECT_NE(out.find(esc("*p1160X")), std::string::npos) << "(2400 - 80) / 2";
}

TEST_F(PictureTest, PclAtTheLowResolutionCountsInThreeHundredths) {
  writePicture("SMALL.PCX", testPicture(100, 8));
  // The 1 chooses 150 dots, but the cursor position stays in 1/300 inch. The margin of 550 dots is
  // therefore doubled to 1100.
  const std::string out = print("4", "[SMALL.PCX 1]\n");
  EXPECT_NE(out.find(esc("*t150R") + esc("*p1100X") + esc("*r1A")), std::string::npos)
      << "(1200 - 100) / 2 * 2";
}

TEST_F(PictureTest, MissingOrForeignFilesGetTheFrame) {
  // The first file fails on its first byte, which is not 0x0A. The second has that byte but ends
  // before the 128 bytes of a PCX header. Both must print just what a line without a name prints.
  tp.writeFile("TEXT.PCX", std::string(200, 'x'));
  tp.writeFile("SHORT.PCX", std::string(100, '\x0a'));
  for (const char* name : {"NONE.PCX", "TEXT.PCX", "SHORT.PCX"})
    EXPECT_EQ(print("2", std::string("[1 1 ") + name + "]\n"), print("2", "[1 1]\n")) << name;
}

TEST_F(PictureTest, PicturesAreFoundBesideTheDocument) {
  ::mkdir(tp.path("docs").c_str(), 0755);
  // The document names the picture without a directory, and it exists only in docs, so it can be
  // found only through the document's own path.
  tp.writeFile("docs/NEAR.PCX", tools::encodePcx(testPicture(16, 8)));
  tp.writeFile("docs/GUIDE.DOC", "[NEAR.PCX]\n[1 1 FAR.PCX]\n");
  settings().printerType = "2";
  settings().outputDevice = "OUT.PRN";
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  ASSERT_EQ(printer.printDocument(tp.path("docs/GUIDE.DOC")), 1);
  // The output is closed before the file is read back, so that everything printed is in it.
  printer.closeOutput();
  const std::string out = tp.readFile("OUT.PRN");
  EXPECT_EQ(count(out, esc("*b2W")), 8u);
  EXPECT_NE(out.find("\xBA          \xBA"), std::string::npos) << "FAR.PCX is nowhere: its frame";
}

TEST_F(PictureTest, ScreenShowsTheFrameInsteadOfGraphics) {
  writePicture("PHOTO.PCX", testPicture(64, 64));
  const std::string shown = printToScreen("2", "[1 1 PHOTO.PCX] On the screen\n");
  // Type "2" would print raster graphics; on the screen not one escape byte may appear, only the
  // frame and the caption.
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
  EXPECT_NE(shown.find("\xC9" + std::string(10, '\xCD') + "\xBB"), std::string::npos);
  EXPECT_NE(shown.find("On the screen"), std::string::npos);
}

TEST_F(PictureTest, TallFrameOnTheScreenWaitsAtEveryScreenPage) {
  printToScreen("0", "[1 5]\nEND");
  // The frame (2 + 30 + 2 lines) does not fit on the rest of the first
  // screen page, so it starts a page of its own and goes on to the next.
  ASSERT_EQ(prompts.screens.size(), 3u);
  // The first screen page must show no part of the frame, the second its top edge, and the third
  // begins in the middle of it with a side row.
  EXPECT_EQ(prompts.screens[0].find("----------"), std::string::npos);
  EXPECT_NE(prompts.screens[1].find(std::string(35, ' ') + "---------- "), std::string::npos)
      << prompts.screens[1];
  // The side bar stands at column 34, one to the left of the dashes, which start after the edge's
  // leading blank.
  EXPECT_EQ(prompts.screens[2].substr(0, 35), std::string(34, ' ') + "|") << prompts.screens[2];
  EXPECT_NE(prompts.screens[2].find("END"), std::string::npos);
}

TEST_F(PictureTest, PrinterPortTakesTheGraphicsAndTheFileTheText) {
  const auto picture = testPicture(16, 8);
  writePicture("PHOTO.PCX", picture);
  tp.writeFile("PORT.BIN", "");
  tp.dos.mapDevice("LPT1", tp.path("PORT.BIN"));
  const std::string text = print("2", "[PHOTO.PCX] cap\n", 0, "LPT1");
  // The text keeps its place as if the graphics were in it: three line feeds before the picture,
  // two after it. 8 rows are less than one text line and add none.
  EXPECT_EQ(tp.readFile("PORT.BIN"), "\n\n\n\n\n" + std::string(39, ' ') + "cap\n\n\f");
  const auto& sent = tp.printer.bytes[0];
  const std::string graphics(sent.begin(), sent.end());
  // The three sequences are 7, 8 and 5 bytes, together 20; the start is (2400 - 16) / 2 = 1192.
  EXPECT_EQ(graphics.substr(0, 20), esc("*t300R") + esc("*p1192X") + esc("*r1A"));
  EXPECT_EQ(count(graphics, esc("*b2W")), 8u);
  // A printer that is ready must cost no waiting at all.
  EXPECT_EQ(tp.clock.slept, 0);
}

// A port that reports ready but times out on a number of sends (a busy
// printer behind a port opened without waiting), then takes every byte.
class RefusingPort : public platform::TestPrinterPort {
 public:
  // A refused byte is not passed to the base class, so bytes holds only what was really taken. A
  // count of -1 is never lowered and refuses for good.
  std::uint8_t send(int port, std::uint8_t byte) override {
    if (refusals != 0) {
      if (refusals > 0) --refusals;
      return 0x11;  // selected, timed out: the byte was not printed
    }
    return TestPrinterPort::send(port, byte);
  }
  int refusals = 0;  // -1: for ever
};

TEST_F(PictureTest, ByteThePortTimedOutOnIsSentAgain) {
  writePicture("PHOTO.PCX", testPicture(16, 8));
  tp.writeFile("PORT.BIN", "");
  tp.dos.mapDevice("LPT1", tp.path("PORT.BIN"));
  print("2", "[PHOTO.PCX]\n", 0, "LPT1");
  // The first print, on a port that refuses nothing, supplies the bytes that the second must
  // match.
  const auto expected = tp.printer.bytes[0];
  ASSERT_FALSE(expected.empty());

  RefusingPort port;
  port.refusals = 5;
  platform::installPrinterPort(&port);
  print("2", "[PHOTO.PCX]\n", 0, "LPT1");
  // The port is a local object, so the fixture's printer is put back before it goes out of scope.
  // No ASSERT may stand between the two installs, as its early return would skip this.
  platform::installPrinterPort(&tp.printer);
  EXPECT_EQ(port.bytes[0], expected) << "no byte lost";
  EXPECT_GT(tp.clock.slept, 0);
}

TEST_F(PictureTest, PortThatNeverTakesAByteIsGivenUp) {
  // The recording keyboard answers the prompt that reports the dead port and keeps the screen
  // shown with it.
  platform::installKeyboard(&prompts);
  writePicture("PHOTO.PCX", testPicture(16, 8));
  tp.writeFile("PORT.BIN", "");
  tp.dos.mapDevice("LPT1", tp.path("PORT.BIN"));
  RefusingPort port;
  port.refusals = -1;
  platform::installPrinterPort(&port);
  print("2", "[PHOTO.PCX]\n", 0, "LPT1");
  platform::installPrinterPort(&tp.printer);
  EXPECT_TRUE(port.bytes[0].empty());
  EXPECT_GE(tp.clock.slept, printing::DocumentPrinter::kPortTimeoutMs);
  // The upper bound is what shows that the wait is not repeated: a fresh timeout for each byte of
  // the picture would pass it at the second byte.
  EXPECT_LT(tp.clock.slept, 2 * printing::DocumentPrinter::kPortTimeoutMs) << "given up once per picture";
  ASSERT_EQ(prompts.screens.size(), 1u);
  EXPECT_NE(prompts.screens[0].find("The printer on LPT1 is not ready"), std::string::npos);
}

TEST_F(PictureTest, PrinterThatNeverBecomesReadyIsGivenUp) {
  platform::installKeyboard(&prompts);
  writePicture("PHOTO.PCX", testPicture(16, 8));
  tp.writeFile("PORT.BIN", "");
  tp.dos.mapDevice("LPT1", tp.path("PORT.BIN"));
  // Here the status itself never turns ready, whereas the port above reports ready and times out
  // on the send. Both must end in one timeout and one message.
  tp.printer.readyStatus = 0x10;  // busy for ever
  print("2", "[PHOTO.PCX]\n", 0, "LPT1");
  EXPECT_TRUE(tp.printer.bytes[0].empty());
  EXPECT_GE(tp.clock.slept, printing::DocumentPrinter::kPortTimeoutMs);
  EXPECT_LT(tp.clock.slept, 2 * printing::DocumentPrinter::kPortTimeoutMs) << "given up once per picture";
  ASSERT_EQ(prompts.screens.size(), 1u);
  EXPECT_NE(prompts.screens[0].find("The printer on LPT1 is not ready"), std::string::npos);
}

}  // namespace
}  // namespace rw::testing
