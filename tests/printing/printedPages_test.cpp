// The PDF renderer's reading of what the document printer wrote: styles per
// character, overprinting, pages, and picture marks whole or cut short.
#include "printing/printedPages.h"

#include <gtest/gtest.h>

#include "printing/pdfMarks.h"

namespace rw::testing {
namespace {

using printing::PrintedPage;
namespace style = printing::cellStyle;

std::string mark(std::string_view m) { return "\x1b" + std::string(m); }

std::string lineText(const PrintedPage& page, std::size_t line) {
  std::string s;
  if (line < page.lines.size())
    for (const auto& c : page.lines[line]) s.push_back(static_cast<char>(c.ch));
  return s;
}

TEST(PrintedPagesTest, StylesOverprintingAndPages) {
  const std::string bytes = "\n" + mark("[B") + "ab" + mark("[U") + "c" + mark("[b") + mark("[u") + "d" +
                            mark("[I") + "e" + mark("[i") + mark("[F") + "f" + mark("[f") + "\t_\bX\f\x1bz" +
                            "next\x01\r";
  const auto pages = printing::readPrintedPages(bytes, 60);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(lineText(pages[0], 0), "");
  EXPECT_EQ(lineText(pages[0], 1), "abcdef  X");
  const auto& row = pages[0].lines[1];
  const std::uint8_t want[] = {style::kBold,   style::kBold, style::kBold | style::kUnderline, 0,
                               style::kItalic, style::kField};
  for (std::size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(row[k].style, want[k]) << "column " << k;
  // A lone ESC and other control characters print nothing.
  EXPECT_EQ(lineText(pages[1], 0), "znext");
}

TEST(PrintedPagesTest, APageTooLongGoesOnToTheNextAndNoEmptyLastPage) {
  std::string bytes;
  for (int k = 0; k < 7; ++k) bytes += "L" + std::to_string(k) + "\n";
  bytes += "\f";
  const auto pages = printing::readPrintedPages(bytes, 5);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(lineText(pages[0], 4), "L4");
  EXPECT_EQ(lineText(pages[1], 0), "L5");
  EXPECT_EQ(lineText(pages[1], 1), "L6");
}

TEST(PrintedPagesTest, PictureMarksWholeOrCutShort) {
  const std::vector<std::uint8_t> rows = {0xF0, 0x0F, 0xAA, 0x55};  // 12 x 2 dots: 2 bytes a row
  const std::string whole = "top\n" + printing::pictureMark(12, 2, 300, 3, rows) + "after";
  auto pages = printing::readPrintedPages(whole, 60);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].pictures.size(), 1u);
  const auto& p = pages[0].pictures[0];
  EXPECT_EQ(p.line, 1);
  EXPECT_EQ(p.width, 12);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.dotsPerInch, 300);
  EXPECT_EQ(p.rows, rows);
  EXPECT_EQ(lineText(pages[0], 4), "after");  // below the picture's 3 lines

  // Cut anywhere, or with sizes no picture has: the rest is dropped.
  for (std::size_t cut = whole.size() - 6; cut > 4; --cut) {
    pages = printing::readPrintedPages(whole.substr(0, cut), 60);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].pictures.empty()) << cut;
  }
  const std::string huge = printing::pictureMark(1 << 30, 1 << 30, 300, 3, rows);
  pages = printing::readPrintedPages(huge + "more", 60);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].empty());
}

}  // namespace
}  // namespace rw::testing
