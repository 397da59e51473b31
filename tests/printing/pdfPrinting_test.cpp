// Printer type 5: the document printer's pages as a PDF, read back with the
// tools a user has (poppler's pdfinfo, pdftotext, pdfimages; qpdf).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "platform/console.h"
#include "platform/cp437.h"
#include "printerFixture.h"
#include "printing/pcxReader.h"
#include "printing/pdfMarks.h"
#include "printing/printedPages.h"
#include "support/childRun.h"

namespace rw::testing {
namespace {

class PdfTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages", "qpdf"})
      if (!test::onPath(tool)) GTEST_SKIP() << tool << " is missing (Debian packages poppler-utils, qpdf)";
  }
  // A tool's standard output for the file; the test fails when it fails.
  std::string tool(const std::string& args) {
    const test::ChildRun run = test::runInFolder(test::words(args), tp.dir());
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    return run.out;
  }
  std::string instructions() {
    std::string doc = test::readFile(platform::shareDirectory() + "/INSTRUCT.DOC");
    EXPECT_FALSE(doc.empty());
    for (const char* pcx : {"FAMTREE.PCX", "PERSFORM.PCX"})
      tp.writeFile(pcx, test::readFile(platform::shareDirectory() + "/" + pcx));
    return doc;
  }
};

// The lines of a text without their blanks (pdftotext's -layout spaces
// words by their positions, not as they were typed), empty lines left out.
std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line, '\n')) {
    std::string t;
    for (char c : line) {
      if (c == '\f' || c == '\r') c = ' ';
      if (c != ' ') t += c;
    }
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

int pdfPages(const std::string& info) {
  std::smatch m;
  return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::stoi(m[1]) : -1;
}

TEST_F(PdfTest, TheGuideAsPdfHoldsTheLinesAndPagesOfThePlainType) {
  const std::string doc = instructions();
  const std::string plain = print("0", doc, 1, "PLAIN.PRN");
  // Pictures take the room on the page that they take on a PCL printer.
  const std::string pcl = print("2", doc, 1, "PCL.PRN");
  settings().paperSize = "LETTER";
  print("5", doc, 1, "GUIDE.PDF");
  EXPECT_NE(tool("qpdf --check GUIDE.PDF").find("No syntax or stream encoding errors"), std::string::npos);
  const std::string info = tool("pdfinfo GUIDE.PDF");
  // The number of the PCL printout's last page (its graphics hold form
  // feed bytes, so they cannot be counted).
  int pclPages = 0;
  const std::regex numberLine("\n {37}-([0-9]+)-\n\f");
  for (auto m = std::sregex_iterator(pcl.begin(), pcl.end(), numberLine); m != std::sregex_iterator(); ++m)
    pclPages = std::stoi((*m)[1]);
  EXPECT_GT(pclPages, 3);
  EXPECT_EQ(pdfPages(info), pclPages);
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +612 x 792 pts"))) << info;

  // Every line of the plain printout but the frames of its pictures, in
  // the same order (a frame is drawn only where the PDF has the picture).
  // The PDF's line drawing is compared as the plain type draws it.
  std::string pdfText = platform::utf8ToCp437(tool("pdftotext -layout GUIDE.PDF -"));
  for (char& c : pdfText) c = static_cast<char>(printing::plainBoxCharacter(static_cast<std::uint8_t>(c)));
  const std::vector<std::string> pdf = textLines(pdfText);
  std::size_t at = 0;
  int matched = 0;
  for (const std::string& line : textLines(plain)) {
    // Frames, and the page numbers, which come where pictures, not frames,
    // fill the pages.
    if (line == "||" || line.find_first_not_of("-") == std::string::npos ||
        std::regex_match(line, std::regex("-[0-9]+-")))
      continue;
    const auto found = std::find(pdf.begin() + static_cast<std::ptrdiff_t>(at), pdf.end(), line);
    ASSERT_NE(found, pdf.end()) << "not in the PDF (or out of order): " << line;
    at = static_cast<std::size_t>(found - pdf.begin()) + 1;
    ++matched;
  }
  EXPECT_GT(matched, 100);

  // Pictures of the pages for a person to look at (not kept with the
  // sources): the guide as PNG pages in rootweave-pictures/ of the
  // temporary folder.
  if (test::onPath("pdftoppm")) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path pictures = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "rootweave-pictures";
    std::filesystem::create_directories(pictures);
    tool("pdftoppm -r 50 -png GUIDE.PDF " + (pictures / "guide").string());
    const std::string page = test::readFile((pictures / "guide-1.png").string());
    EXPECT_EQ(page.substr(0, 4), "\x89PNG") << "no PNG page in " << pictures;
  }
}

TEST_F(PdfTest, TheGuidesTwoPicturesAreImagesAtTheirSizes) {
  print("5", instructions(), 1, "GUIDE.PDF");
  // page num type width height ...: one row per image, after two heading lines.
  std::vector<std::pair<int, int>> sizes;
  std::istringstream rows(tool("pdfimages -list GUIDE.PDF"));
  std::string row;
  for (int skip = 0; skip < 2 && std::getline(rows, row); ++skip) {
  }
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    int page, num, width, height;
    std::string type;
    if (fields >> page >> num >> type >> width >> height) sizes.emplace_back(width, height);
  }
  std::vector<std::pair<int, int>> expected;
  for (const char* pcx : {"PERSFORM.PCX", "FAMTREE.PCX"}) {
    auto f = platform::DosFile::open(pcx, "rb");
    ASSERT_TRUE(f);
    const auto header = printing::readPcxHeader(*f);
    ASSERT_TRUE(header);
    expected.emplace_back(header->width, header->height);
  }
  EXPECT_EQ(sizes, expected);
}

TEST_F(PdfTest, PaperIsTheSettingOrTheSystems) {
  struct Case {
    const char* setting;
    const char* system;  // PAPERSIZE, which libpaper reads first
    const char* size;
  } cases[] = {
      {"A4", "letter", "595[.0-9]* x 841.89"},
      {"LETTER", "a4", "612 x 792"},
      {"", "a4", "595[.0-9]* x 841.89"},
      {"", "letter", "612 x 792"},
  };
  const char* before = std::getenv("PAPERSIZE");
  const std::string kept = before ? before : "";
  for (const Case& c : cases) {
    ::setenv("PAPERSIZE", c.system, 1);
    settings().paperSize = c.setting;
    print("5", "one line\n", 0, "P.PDF");
    EXPECT_TRUE(std::regex_search(tool("pdfinfo P.PDF"), std::regex(std::string("Page size: +") + c.size)))
        << c.setting << " / " << c.system;
  }
  if (before)
    ::setenv("PAPERSIZE", kept.c_str(), 1);
  else
    ::unsetenv("PAPERSIZE");
}

TEST_F(PdfTest, ANameWithoutExtensionGetsPdf) {
  struct Case {
    const char* destination;
    const char* file;
  } cases[] = {{"FAMILY", "FAMILY.PDF"}, {"FAMILY.PDF", "FAMILY.PDF"}, {"TREE.OUT", "TREE.OUT"}};
  for (const Case& c : cases) {
    settings().printerType = "5";
    settings().outputDevice = c.destination;
    tp.writeFile("DOC.TXT", "hello\n");
    printing::DocumentPrinter printer;
    ASSERT_EQ(printer.openOutputDevice(), 1);
    ASSERT_EQ(printer.printDocument("DOC.TXT"), 1);
    printer.closeOutput();
    EXPECT_EQ(tp.readFile(c.file).substr(0, 5), "%PDF-") << c.destination;
    EXPECT_NE(tool(std::string("pdftotext ") + c.file + " -").find("hello"), std::string::npos);
    if (std::string(c.destination) != c.file) {
      EXPECT_FALSE(tp.fileExists(c.destination));
    }
    std::remove(tp.path(c.file).c_str());
  }
}

// Every mark of the markup at once, and what a document must not be able to
// do: an ESC of its own, a picture that is not PCX, sizes past any page.
TEST_F(PdfTest, EveryMarkupAtOnceAndBadPictures) {
  tp.writeFile("NOTPCX.PCX", "GIF89a this is no PCX picture at all");
  const std::string doc =
      "~B~U~Ibold under italic~i~u~b plain ^tilde @NOTE gone\n"
      "\xC9\xCD\xBB \xB0\xB1\xB2 over_\bstruck \x1b[Bforged\x1b[b\n"
      "~XName:     ~x~Z~~\f"
      "[2 1 NOTPCX.PCX] not a picture\n"
      "[999 999 NOPE.PCX] far too big\n"
      "[0.5 x 0.5 PERSFORM.PCX] small\n"
      "~B~I~X unended";
  instructions();
  print("5", doc, 1, "BAD.PDF");
  EXPECT_NE(tool("qpdf --check BAD.PDF").find("No syntax or stream encoding errors"), std::string::npos);
  const std::string text = tool("pdftotext -layout BAD.PDF -");
  for (const char* words : {"bold under italic plain ~tilde", "\u2554\u2550\u2557 \u2591\u2592\u2593",
                            "Name:_____", "not a picture", "far too big", "small", "[Bforged[b"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
  EXPECT_EQ(text.find("NOTE"), std::string::npos);
  // The frame in place of the picture that is not PCX.
  EXPECT_NE(text.find("\u2551"), std::string::npos);
  // Bold, italic and plain faces, each embedded with its Unicode map.
  const std::string fonts = tool("pdffonts BAD.PDF");
  for (const char* face : {"DejaVuSansMono ", "DejaVuSansMono-Bold ", "DejaVuSansMono-BoldOblique"})
    EXPECT_NE(fonts.find(face), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "a font not embedded or without its map:\n" << fonts;
}

}  // namespace
}  // namespace rw::testing
