// The document printer's bytes: markup, characters, form fields, pages,
// the screen's pages, stopping and pausing, and the output devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printerFixture.h"

namespace rw::testing {
namespace {

// Numbered lines of five bytes each, both ends included; a lost, doubled or misplaced line shows
// up in the comparison.
std::string lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "L%03d\n", i);
    s += buf;
  }
  return s;
}

// The last line of a numbered page: 37 spaces put the number near the middle of 80 columns, and
// the form feed follows the newline.
std::string footer(int page) { return std::string(37, ' ') + "-" + std::to_string(page) + "-\n\f"; }

struct MarkupCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string type;
  std::string doc;
  std::string printed;  // between the leading newline and the closing form feed
};

class MarkupTest : public PrinterTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupTest, PrintsTheBytesOfItsPrinterType) {
  const auto& c = GetParam();
  // Printing starts with a newline, and an unnumbered page is closed by a form feed without
  // padding.
  EXPECT_EQ(print(c.type, c.doc), "\n" + c.printed + "\f");
}

// Four box characters, then a backspace and a plain x, which shows whether the backspace is passed
// on or dropped.
const std::string kBoxes = "\xC9\xCD\xBB\xBA\x08x";
// The field is ten characters long, five of them trailing blanks that can turn into fill-in
// underscores.
const std::string kField = "~XName:     ~x";

// A form field depends on the printer type. Type 0 turns blanks after the first character into
// underscores. Types 1 and 2 print a run of shade characters, as many backspaces, and then the
// text in bold on top, so the ten characters of kField need ten of each. Type 3 underlines the
// bold text instead. Type 7 belongs to no known group, so box characters and backspaces go through
// unchanged, though markup pairs still vanish.
INSTANTIATE_TEST_SUITE_P(
    Documents, MarkupTest,
    ::testing::Values(
        MarkupCase{"BoldOnPcl", "2", "abc~Bdef~bghi", "abc" + esc("(s3B") + "def" + esc("(s0B") + "ghi"},
        MarkupCase{"BoldOnPlain", "0", "abc~Bdef~bghi", "abcdefghi"},
        MarkupCase{"BoldOnEpson", "1", "abc~Bdef~bghi", "abc" + esc("G") + "def" + esc("H") + "ghi"},
        MarkupCase{"UnderlineItalicEpson", "3", "~Uu~u~Ii~i",
                   esc("-1") + "u" + esc("-0") + esc("4") + "i" + esc("5")},
        MarkupCase{"UnderlineItalicPcl", "4", "~Uu~u~Ii~i",
                   esc("&d0D") + "u" + esc("&d@") + esc("(s1S") + "i" + esc("(s0S")},
        MarkupCase{"UnknownPairsPrintNothing", "2", "a~Zb~~c", "abc"},
        MarkupCase{"CaretIsATilde", "0", "a^b^", "a~b~"},
        MarkupCase{"AtWordIsDropped", "0", "see @NOTE here", "see here"},
        MarkupCase{"AtWordBeforeANewlineKeepsIt", "0", "x @NOTE\ny", "x \ny"},
        MarkupCase{"LoneCarriageReturnDropped", "0", "a\rb", "ab"},
        MarkupCase{"BoxCharactersPlain", "0", kBoxes, "/-\\|x"},
        MarkupCase{"BoxCharactersType4", "4", "\xB3\xC5\xDA\xD9\xB0\xB1\xB2", "|+//"},
        MarkupCase{"BoxCharactersPassOnType1", "1", kBoxes, kBoxes},
        MarkupCase{"OtherTypePassesEverything", "7", "\xC9~Bb~b\x08",
                   "\xC9"
                   "b\x08"},
        MarkupCase{"FormFieldPlain", "0", kField, "Name:_____"},
        MarkupCase{"FormFieldShadedEpson", "1", kField,
                   std::string(10, '\xB0') + std::string(10, '\x08') + esc("G") + "Name:     " + esc("H")},
        MarkupCase{"FormFieldShadedPcl", "2", "~Xab~x",
                   std::string(2, '\xB1') + std::string(2, '\x08') + esc("(s3B") + "ab" + esc("(s0B")},
        MarkupCase{"FormFieldUnderlined", "3", kField,
                   esc("-1") + esc("G") + "Name:     " + esc("-0") + esc("H")},
        MarkupCase{"FormFieldFirstCharacterStays", "0", "~X   ~x", " __"},
        MarkupCase{"FormFieldWalkPassesHighCharacters", "0", "~XA \xE1 ~x", "A_\xE1_"},
        MarkupCase{"FormFieldTildeKeepsOtherCharacter", "0", "~Xa~yb~x", "ayb"},
        MarkupCase{"FormFieldKeeps69Characters", "0", "~X" + std::string(80, 'z') + "~x",
                   std::string(69, 'z')},
        MarkupCase{"FormFieldAtEndIsNotPrinted", "0", "ab~Xcd", "ab"},
        MarkupCase{"TildeAtTheEndEndsTheDocument", "2", "ab~", "ab"},
        MarkupCase{"AtWordAtTheEndEndsTheDocument", "0", "ab @NOTE", "ab "},
        MarkupCase{"TildePairDropsANewline", "0", "a~\nb", "ab"},
        MarkupCase{"PictureLineCutByTheEndIsNotActedOn", "0", "a\n[3] caption", "a\n"},
        MarkupCase{"BracketAfterAFormFeedIsText", "0", "a\f[3]\n", "a\f[3]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterTest, ScreenShowsNoEscapesAndFormFieldsAsFillInLines) {
  // Type 2 would send escape sequences and shading to a printer; on the screen the same document
  // comes out as plain text with underscores.
  const std::string shown = printToScreen("2", "abc~Bdef~bghi\n" + kField);
  EXPECT_NE(shown.find("abcdefghi\r\nName:_____"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
  EXPECT_EQ(shown.find('\xB1'), std::string::npos);
}

TEST_F(PrinterTest, ScreenPagesOfTwentyLinesWaitForEnterAndClear) {
  printToScreen("0", lines(1, 120));
  // 19 lines after the leading blank one, five pages of 20, and the last line.
  ASSERT_EQ(prompts.screens.size(), 7u);
  for (const auto& s : prompts.screens) EXPECT_NE(s.find("Press <ENTER> to continue"), std::string::npos);
  EXPECT_EQ(prompts.screens[0].substr(0, 1), " ");
  EXPECT_NE(prompts.screens[0].find("L001"), std::string::npos);
  EXPECT_NE(prompts.screens[0].find("L019"), std::string::npos);
  EXPECT_EQ(prompts.screens[0].find("L020"), std::string::npos);
  // Page 1 runs from L020 to L039, page 2 from L040 to L059. The line before the first must be
  // gone, which proves the clearing.
  for (int page = 1; page <= 5; ++page) {
    const auto& s = prompts.screens[static_cast<std::size_t>(page)];
    char first[16], last[16], before[16];
    std::snprintf(first, sizeof first, "L%03d", 20 * page);
    std::snprintf(last, sizeof last, "L%03d", 20 * page + 19);
    std::snprintf(before, sizeof before, "L%03d", 20 * page - 1);
    EXPECT_EQ(s.substr(0, 4), first) << "page " << page << " starts on a cleared screen";
    EXPECT_NE(s.find(last), std::string::npos);
    EXPECT_EQ(s.find(before), std::string::npos);
  }
  EXPECT_EQ(prompts.screens[6].substr(0, 4), "L120");
}

TEST_F(PrinterTest, NumberedPagesFromOne) {
  const std::string page1 = "\n" + lines(1, 55) + "\n\n" + footer(1);
  // The 45 lines left are padded with 13 newlines to 58, so the footer stands at the same height
  // as on page 1.
  const std::string page2 = lines(56, 100) + std::string(13, '\n') + footer(2);
  EXPECT_EQ(print("0", lines(1, 100), 1), page1 + page2);
}

TEST_F(PrinterTest, UnnumberedPagesEndAfter59Lines) {
  // Without a footer the text may use all 59 lines, the leading blank one and 58 of the document.
  // The last page is not padded.
  EXPECT_EQ(print("0", lines(1, 100), 0), "\n" + lines(1, 58) + "\f" + lines(59, 100) + "\f");
}

TEST_F(PrinterTest, FormFeedInTheDocumentBreaksThePage) {
  // The document's own final form feed ends the page, and no second one is added.
  EXPECT_EQ(print("0", "a\fb\n\f", 0), "\na\fb\n\f");
  // A page without a newline is no page: no form feed for it.
  EXPECT_EQ(print("0", "a\fb\f", 0), "\na\fb");
}

TEST_F(PrinterTest, PrinterAddsNewlinesDecidesTheLineEnd) {
  settings().printerAddsNewlines = "Y";
  EXPECT_EQ(print("0", "a\nb"), "\na\nb\f");
  settings().printerAddsNewlines = "N";
  EXPECT_EQ(print("0", "a\nb"), "\r\na\r\nb\f");
  settings().printerAddsNewlines = "N";
  const std::string numbered = print("0", "a\n", 3);
  std::string padding;
  // The leading newline and the line "a" are two of the 58 lines above the footer, which leaves 56
  // to pad.
  for (int i = 2; i < 58; ++i) padding += "\r\n";
  EXPECT_EQ(numbered, "\r\na\r\n" + padding + std::string(37, ' ') + "-3-\r\n\f");
}

TEST_F(PrinterTest, ScreenAndConNeverOpenAFileButScreenInLowerCaseDoes) {
  for (const char* device : {"SCREEN", "CON"}) {
    settings().outputDevice = device;
    printing::DocumentPrinter printer;
    EXPECT_EQ(printer.openOutputDevice(), 1);
    EXPECT_TRUE(printer.outputIsScreen());
    EXPECT_FALSE(tp.fileExists(device));
  }
  // The device name is compared with case, so "screen" is an ordinary file name.
  EXPECT_EQ(print("0", "hello", 0, "screen"), "\nhello\f");
  EXPECT_TRUE(tp.fileExists("screen"));
}

TEST_F(PrinterTest, DeviceThatCannotBeOpenedIsReportedAndTheScreenTakesOver) {
  // The folder does not exist, so opening fails. The message goes to the screen with the system's
  // reason, and the screen is cleared afterwards.
  const std::string shown = failedOpen("NOSUCHDIR\\OUT.PRN");
  EXPECT_NE(shown.find("Cannot open 'NOSUCHDIR\\OUT.PRN'"), std::string::npos) << shown;
  EXPECT_NE(shown.find(": No such file or directory"), std::string::npos);
  EXPECT_GE(tp.video.bellCount(), 1u);
  EXPECT_EQ(tp.video.rowText(1).find_first_not_of(' '), std::string::npos) << "the screen is cleared";
}

TEST_F(PrinterTest, OutputThatCannotBeWrittenIsReportedWhenClosed) {
  // The prompt keyboard records what is on the screen when the program waits for a key, which is
  // how the message is seen below.
  platform::installKeyboard(&prompts);
  // The document alone is 500 bytes, so the limit is reached while printing.
  tp.dos.writeBudget = 100;  // the disk fills up after 100 bytes
  settings().printerType = "0";
  settings().outputDevice = "OUT.PRN";
  tp.writeFile("DOC.TXT", lines(1, 100));
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  // Printing still reports success; the failed write comes out only in closeOutput.
  EXPECT_EQ(printer.printDocument("DOC.TXT"), 1);
  printer.closeOutput();
  ASSERT_EQ(prompts.screens.size(), 1u);
  EXPECT_NE(prompts.screens[0].find("Cannot write 'OUT.PRN': the output is incomplete"), std::string::npos)
      << prompts.screens[0];
  EXPECT_TRUE(printer.outputIsScreen());
}

TEST_F(PrinterTest, MissingDocumentPrintsNothing) {
  settings().outputDevice = "OUT.PRN";
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  EXPECT_EQ(printer.printDocument("NONE.DOC"), 0);
  printer.closeOutput();
  // Not even the leading newline is written when the document cannot be read.
  EXPECT_EQ(tp.readFile("OUT.PRN"), "");
}

TEST_F(PrinterTest, EscStopsAfterTheCurrentLineWithoutFinishingThePage) {
  tp.keys.esc();
  // The key is looked at after a line has been written, so L001 is complete. No padding, footer or
  // form feed follows.
  EXPECT_EQ(print("0", lines(1, 30), 1), "\nL001\n");
  EXPECT_EQ(editorState().escapeCount, 1);
}

TEST_F(PrinterTest, EscAlreadyCountedStopsAfterTheFirstLine) {
  // The count alone stops the printing, with no key waiting.
  editorState().escapeCount = 1;  // Esc at the prompt before printing
  EXPECT_EQ(print("0", lines(1, 30), 1), "\nL001\n");
}

TEST_F(PrinterTest, CtrlSPausesUntilTheNextKey) {
  // 19 is Ctrl+S. The 'q' only ends the pause and leaves no mark in the output.
  tp.keys.ch(19).ch('q');
  EXPECT_EQ(print("0", lines(1, 3)), "\n" + lines(1, 3) + "\f");
  EXPECT_EQ(tp.keys.pending(), 0u) << "the key that ends the pause is taken";
  EXPECT_EQ(editorState().escapeCount, 0);
}

TEST_F(PrinterTest, EscAtTheScreenPromptStops) {
  // Answers the first prompt with Esc, so the page that would begin with L020 is never shown.
  prompts.answers.push_back({27, 0});
  printToScreen("0", lines(1, 60));
  EXPECT_EQ(prompts.screens.size(), 1u);
  EXPECT_EQ(screenBytes.find("L020"), std::string::npos);
  EXPECT_EQ(editorState().escapeCount, 1);
}

TEST_F(PrinterTest, ContinuedHeadingIsCentredAndBold) {
  settings().printerType = "1";
  settings().outputDevice = "OUT.PRN";
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  // The visible text is 16 characters plus 12 for " -continued-", and (80 - 28) / 2 gives the 26
  // spaces. The bold sequences do not count towards the width.
  printer.continuedHeading("JOHN SMITH", "12", true);
  // A heading without a name prints nothing and adds no lines.
  printer.continuedHeading("", "12", true);
  printer.continuedHeading("ANN", "3", false);
  // Two headings were printed, each with two newlines before and two after the text.
  EXPECT_EQ(printer.lineCount, 8);
  printer.closeOutput();
  EXPECT_EQ(tp.readFile("OUT.PRN"), "\n\n" + std::string(26, ' ') + esc("G") + "JOHN SMITH (#12)" + esc("H") +
                                        " -continued-\n\n" + "\n\n" + std::string(36, ' ') + esc("G") +
                                        "ANN (#3)" + esc("H") + "\n\n");
}

TEST_F(PrinterTest, TwoSidedPrintingPutsEvenPagesBesideTheOddOnes) {
  // This device name makes even pages go to a second file, named with a 2 before the extension.
  // Page numbers run on over both files.
  const std::string both = print("0", lines(1, 100) + lines(1, 60), 1, "TWOSIDE.TMP");
  EXPECT_NE(both.find(footer(1)), std::string::npos);
  EXPECT_NE(both.find(footer(3)), std::string::npos);
  EXPECT_EQ(both.find(footer(2)), std::string::npos);
  const std::string even = tp.readFile("TWOSIDE2.TMP");
  // Page 2 holds 45 lines of the first run and 11 of the second, 56 in all, so two newlines fill
  // it to 58.
  EXPECT_EQ(even, lines(56, 100) + lines(1, 11) + "\n\n" + footer(2));
  EXPECT_EQ(both,
            "\n" + lines(1, 55) + "\n\n" + footer(1) + lines(12, 60) + std::string(9, '\n') + footer(3));
}

TEST_F(PrinterTest, TwoSidedUnnumberedPagesAlternateToo) {
  const std::string odd = print("0", lines(1, 150), 0, "TWOSIDE.TMP");
  // Page 1 has 58 lines after the leading blank one. Page 2 takes a full 59, L059 to L117, and
  // goes to the other file, so this one continues with L118.
  EXPECT_EQ(odd, "\n" + lines(1, 58) + "\f" + lines(118, 150) + "\f");
  EXPECT_EQ(tp.readFile("TWOSIDE2.TMP"), lines(59, 117) + "\f");
}

TEST_F(PrinterTest, PrinterPortMappedToAFileTakesTheText) {
  tp.writeFile("PORT.BIN", "");
  // Ties the port name to a file, so the bytes sent to the port can be read back. The port counts
  // as a real output device and not as the screen.
  tp.dos.mapDevice("LPT2", tp.path("PORT.BIN"));
  settings().printerType = "0";
  settings().outputDevice = "LPT2";
  tp.writeFile("DOC.TXT", "on the port");
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  EXPECT_FALSE(printer.outputIsScreen());
  printer.printDocument("DOC.TXT");
  // The output is read back only after closing, when everything written has reached the file.
  printer.closeOutput();
  EXPECT_EQ(tp.readFile("PORT.BIN"), "\non the port\f");
}

}  // namespace
}  // namespace rw::testing
