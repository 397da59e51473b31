// Pictures and documents of any content: no crash, no read or write beyond
// a buffer (run under the sanitizers), no endless loop. Fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "pictureSupport.h"
#include "printerFixture.h"
#include "support/randomContent.h"

namespace rw::testing {
namespace {

// Builds a 128-byte PCX header with the two-byte fields stored low byte first, so an xmax of 639
// is stored as 7F 02. The maxima are inclusive: 639 means 640 dots when the minimum is 0. Bytes
// not set here stay zero.
std::string header(int xmax, int ymax, int planes, int bytesPerLine, int manufacturer = 10) {
  std::string h(128, '\0');
  h[0] = static_cast<char>(manufacturer);
  h[8] = static_cast<char>(xmax & 0xFF);
  h[9] = static_cast<char>(xmax >> 8);
  h[10] = static_cast<char>(ymax & 0xFF);
  h[11] = static_cast<char>(ymax >> 8);
  h[65] = static_cast<char>(planes);
  h[66] = static_cast<char>(bytesPerLine & 0xFF);
  h[67] = static_cast<char>(bytesPerLine >> 8);
  return h;
}

// Takes the generator by reference, so each call moves it on and the bytes depend on all draws
// made before.
std::string randomBytes(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

class BadInputTest : public PrinterTest {};

TEST_F(BadInputTest, OddPcxFilesPrintOrFallBackToTheFrame) {
  std::mt19937 rng(16);
  const std::string data = randomBytes(rng, 3000);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // SHORT ends one byte before the header does, MAKER has a wrong first byte, and TRUNC stops
  // early in the picture data. In RUNS each C0 byte is a run of length zero, so a decoder that
  // waits for output to fill a line must also stop when the input ends.
  const Case cases[] = {
      {"EMPTY.PCX", ""},
      {"SHORT.PCX", header(639, 479, 1, 80).substr(0, 127)},
      {"MAKER.PCX", header(639, 479, 1, 80, 11) + data},
      {"HUGE.PCX", header(65535, 65535, 1, 80) + data},
      {"TRUNC.PCX", header(639, 479, 1, 80) + data.substr(0, 50)},
      {"NOPLANE.PCX", header(639, 479, 0, 80) + data},
      {"PLANES.PCX", header(639, 479, 255, 80) + data},
      {"WIDE.PCX", header(639, 479, 1, 65535) + data},
      {"WIDEST.PCX", header(65535, 65535, 255, 65535) + data},
      {"ZERO.PCX", header(0, 0, 1, 0) + data},
      {"BACK.PCX", header(0, 0, 1, 80).replace(4, 4, "\x10\x00\x10\x00") + data},
      {"RUNS.PCX", header(639, 479, 1, 80) + std::string(4000, '\xC0')},
  };
  for (const auto& c : cases) {
    tp.writeFile(c.name, c.bytes);
    for (const char* type : {"0", "1", "2", "3", "4"}) {
      SCOPED_TRACE(std::string(c.name) + " type " + type);
      // The picture is named twice, once in a line with a caption and once alone, so a bad file is
      // met in both forms. The caption and the closing form feed must come out whatever the
      // picture holds.
      const std::string out =
          print(type, std::string("a\n[2 3 ") + c.name + "] caption\n[" + c.name + " 1]\nz");
      ASSERT_GE(out.size(), 4u);
      EXPECT_EQ(out.back(), '\f');
      EXPECT_NE(out.find("caption"), std::string::npos);
    }
  }
  // A picture whose lines are longer than the buffer is cut to it: rows of
  // at most 400 bytes. Here the header's 640 dots are within the 7-inch
  // limit, so the whole (cut) line is printed; 8000 dots are not, and the
  // limit (263 bytes at 300 dots) is taken from the middle of the buffer.
  const std::string wide = print("2", "[WIDE.PCX]\n");
  EXPECT_NE(wide.find("\x1b*b400W"), std::string::npos);
  // 7999 gives 8000 dots, which is 1000 bytes a line and more than the buffer holds.
  tp.writeFile("WIDER.PCX", header(7999, 479, 1, 65535) + data);
  const std::string wider = print("2", "[WIDER.PCX]\n");
  EXPECT_NE(wider.find("\x1b*b263W"), std::string::npos);
  // This header gives 0 bytes per line, so the rows are sent with a length of zero.
  const std::string narrow = print("2", "[7 9 1 ZERO.PCX]\n");
  EXPECT_NE(narrow.find("\x1b*b0W"), std::string::npos);
}

TEST_F(BadInputTest, RandomPcxFilesWithFixedSeeds) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    std::string bytes = header(static_cast<int>(rng() % 4000), static_cast<int>(rng() % 3000),
                               static_cast<int>(rng() % 6), static_cast<int>(rng() % 1200));
    // Every fifth seed drops the built header for 128 random bytes.
    if (seed % 5 == 0) bytes = randomBytes(rng, 128);
    // Outside multiples of seven the first byte is set to 10, even over a random header, so that
    // these files are not turned away by their first byte alone.
    bytes[0] = seed % 7 == 0 ? static_cast<char>(rng()) : '\x0a';
    bytes += randomBytes(rng, rng() % 6000);
    tp.writeFile("RANDOM.PCX", bytes);
    // Covers types 1 to 4; the picture line takes its extra number on odd seeds only.
    const std::string type(1, static_cast<char>('1' + seed % 4));
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string out = print(type, "x\n[RANDOM.PCX" + std::string(seed % 2 ? " 1" : "") + "]\n");
    EXPECT_EQ(out.back(), '\f');
  }
}

// Documents made mostly of the characters that mean something.
std::string randomDocument(std::mt19937& rng, std::size_t n) {
  // A character listed more often is drawn more often, which is why '~' and the newline are
  // repeated.
  static const std::string special =
      "~~~BbUuIiXx@@^[[]]\n\n\n\n\f\r\x08\xB0\xB1\xB2\xC9\xCD\xBA|  0123456789.PCX";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    // Six draws in ten take a special character, three a small letter and one any byte at all.
    const unsigned r = rng() % 10;
    if (r < 6)
      s.push_back(special[rng() % special.size()]);
    else if (r < 9)
      s.push_back(static_cast<char>('a' + rng() % 26));
    else
      s.push_back(static_cast<char>(rng() & 0xFF));
  }
  return s;
}

TEST_F(BadInputTest, RandomDocumentsWithFixedSeeds) {
  tp.writeFile("PCX.PCX", tools::encodePcx(testPicture(64, 40)));
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const std::string doc = randomDocument(rng, 200 + rng() % 3000);
    // Types run from 0 to 5. The last argument of print is the first page number, where 0 means
    // pages without numbers, so both kinds of page ending are met.
    const std::string type(1, static_cast<char>('0' + seed % 6));
    SCOPED_TRACE("seed " + std::to_string(seed));
    print(type, doc, static_cast<std::uint16_t>(seed % 3));
    print(type, test::randomContent(rng), static_cast<std::uint16_t>(seed % 2));
    // No key is queued, so a count above zero would mean that the document's own bytes were taken
    // for an Esc key.
    EXPECT_EQ(editorState().escapeCount, 0);
  }
}

TEST_F(BadInputTest, RandomDocumentsOnTheScreen) {
  for (unsigned seed = 100; seed < 110; ++seed) {
    std::mt19937 rng(seed);
    // The bytes pile up over prints, so each seed starts empty and a failure belongs to its own
    // document.
    screenBytes.clear();
    std::string doc = randomDocument(rng, 2000);
    std::replace(doc.begin(), doc.end(), '\x1b', '?');  // the document's own ESC would show
    printToScreen(std::string(1, static_cast<char>('0' + seed % 5)), doc);
    EXPECT_EQ(screenBytes.find('\x1b'), std::string::npos) << "no escape sequences on the screen";
  }
}

}  // namespace
}  // namespace rw::testing
