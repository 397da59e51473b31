// Printer type 5: the document printer's pages as a PDF, read back with the
// tools a user has (poppler's pdfinfo, pdftotext, pdfimages; qpdf).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/console.h"
#include "platform/cp437.h"
#include "printerFixture.h"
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
}

}  // namespace
}  // namespace rw::testing
