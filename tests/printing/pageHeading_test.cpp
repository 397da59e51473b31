// A page heading opens every page a document prints, counts on the page
// and takes the plain mapping of the printer type.
#include <gtest/gtest.h>

#include "printerFixture.h"

namespace rw::testing {
namespace {

std::string numbered(int from, int to) {
  std::string out;
  for (int k = from; k <= to; ++k) out += "L" + std::to_string(k) + "\n";
  return out;
}

TEST_F(PrinterTest, PageHeadingOpensEveryNumberedPage) {
  settings().printerType = "0";
  settings().outputDevice = "OUT.PRN";
  tp.writeFile("DOC.TXT", numbered(1, 100));
  printing::DocumentPrinter printer;
  printer.pageNumber = 1;
  printer.pageHeading = [](unsigned page) { return "HEAD \xC4 " + std::to_string(page) + "\n\n"; };
  ASSERT_EQ(printer.openOutputDevice(), 1);
  ASSERT_EQ(printer.printDocument("DOC.TXT"), 1);
  printer.closeOutput();
  const std::string out = tp.readFile("OUT.PRN");
  // Page 1: the leading newline, two heading lines and 53 document lines
  // fill the 56; page 2 opens with its heading before line 54.
  const std::string page1 = "\nHEAD - 1\n\n" + numbered(1, 53) + "\n\n" +
                            "                                     -1-\n\f";
  EXPECT_EQ(out.substr(0, page1.size()), page1);
  EXPECT_EQ(out.compare(page1.size(), 13, "HEAD - 2\n\nL54"), 0) << out.substr(page1.size(), 40);
  EXPECT_EQ(out.find("HEAD - 3"), std::string::npos) << "no heading after the last page";
}

TEST_F(PrinterTest, PageHeadingOnTheScreensPages) {
  platform::installKeyboard(&prompts);
  settings().printerType = "0";
  settings().outputDevice = "SCREEN";
  tp.writeFile("DOC.TXT", numbered(1, 40));
  printing::DocumentPrinter printer;
  printer.pageHeading = [](unsigned page) { return "HEAD " + std::to_string(page) + "\n"; };
  ASSERT_EQ(printer.openOutputDevice(), 1);
  ASSERT_EQ(printer.printDocument("DOC.TXT"), 1);
  ASSERT_GE(prompts.screens.size(), 2u);
  // Unnumbered pages are counted from 1 for the heading.
  EXPECT_NE(prompts.screens[0].find("HEAD 1"), std::string::npos);
  EXPECT_EQ(prompts.screens[0].find("L19"), std::string::npos) << "the heading took a line of the 20";
  EXPECT_EQ(prompts.screens[1].substr(0, 6), "HEAD 2") << prompts.screens[1];
  platform::installKeyboard(nullptr);
}

}  // namespace
}  // namespace rw::testing
