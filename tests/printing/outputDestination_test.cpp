// Where a printout may go: the devices by their DOS names, new files and
// earlier printouts; never a file of the package, a folder or a link, and
// never a file left half written under its name.
#include "printing/outputDestination.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "printerFixture.h"

namespace rw::testing {
namespace {

// Numbered lines, both ends included, so that a printout shows which lines each page took:
// lines(1, 3) is L1, L2 and L3.
std::string lines(int from, int to) {
  std::string s;
  for (int k = from; k <= to; ++k) s += "L" + std::to_string(k) + "\n";
  return s;
}

// The screen's rows run on, so that a message wrapped at the edge reads whole.
std::string runOn(std::string screen) {
  std::erase(screen, '\n');
  return screen;
}

// The files of the test folder whose names the printer's work files take.
int workFilesLeft(test::TestPlatform& tp) { return static_cast<int>(tp.dos.findFiles("RW*.TMP").size()); }

// Fills the test folder with files under the package's own names, a folder, symbolic links, a hard
// link and a pipe, so that each kind of unsuitable destination really exists on disk.
class DestinationTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    // Each file holds its own name, so a test can rebuild the expected content and notice a change
    // to any of them.
    for (const char* f : {"SAMPLE.NAM", "SAMPLE.GEN", "OTHER.GEN", "KINCFG.DAT", "SAMPLE.LCK", "TMPFILES.LCK",
                          "INSTRUCT.DOC", "GEN.TMP", "SAMPLE.JNL", "SAMPLE.GE$"})
      tp.writeFile(f, std::string("content of ") + f + "\r\n");
    ::mkdir(tp.path("FOLDER").c_str(), 0755);
    ::mkdir(tp.path("away").c_str(), 0755);
    tp.writeFile("away/outside.txt", "9 bytes\r\n");
    ::symlink(tp.path("away/outside.txt").c_str(), tp.path("LINK.PRN").c_str());
    ::symlink(tp.path("away").c_str(), tp.path("LINKDIR").c_str());
    ::link(tp.path("SAMPLE.NAM").c_str(), tp.path("HARD.PRN").c_str());
    ::mkfifo(tp.path("PIPE.PRN").c_str(), 0644);
    ::unsetenv("ROOTWEAVE_COM1");
    ::unsetenv("ROOTWEAVE_COM2");
  }
  // Environment variables belong to the whole process, so a device named in one test would
  // otherwise still be set in the next.
  void TearDown() override {
    ::unsetenv("ROOTWEAVE_COM1");
    ::unsetenv("ROOTWEAVE_COM2");
  }
};

TEST_F(DestinationTest, RefusedDestinationsSayWhyAndLeaveEveryFileAsItWas) {
  struct Case {
    const char* device;
    const char* says;
  };
  // The wording depends on what is on disk: SAMPLE.NAM exists and "is" the name index, NEW.NAM
  // does not and "is named as" one. HARD.PRN has a harmless name but is a hard link to SAMPLE.NAM,
  // so it has to be recognised by the file behind it. LINK.PRN is refused for being a link,
  // whatever it leads to.
  const Case cases[] = {
      {"SAMPLE.NAM", "it is the name index of the data file set SAMPLE, one of ROOTWEAVE's own files"},
      {"sample.gen", "the person file of the data file set SAMPLE"},
      {"OTHER.GEN", "the person file of the data file set OTHER"},
      {"HARD.PRN", "the name index of the data file set SAMPLE"},
      {"KINCFG.DAT", "the configuration"},
      {"SAMPLE.LCK", "the lock of the data file set SAMPLE"},
      {"TMPFILES.LCK", "the lock of the folder's temporary files"},
      {"INSTRUCT.DOC", "the instructions"},
      {"GEN.TMP", "a temporary file of ROOTWEAVE"},
      {"KINPRINT.TMP", "it is named as a temporary file of ROOTWEAVE"},
      {"SAMPLE.JNL", "it is the journal of an unfinished change of the data file set SAMPLE"},
      {"KINCFG.JNL", "it is named as the journal of an unfinished setup save"},
      {"SAMPLE.GE$", "it is a file prepared to replace the person file of the data file set SAMPLE"},
      {"KINCFG.DA$", "it is named as a file prepared to replace the configuration"},
      {"NEW.NAM", "it is named as the name index of the data file set NEW"},
      {"FOLDER", "it is a folder"},
      {"LINK.PRN", "it is a link"},
      {"LINKDIR", "it is a link"},
      {"PIPE.PRN", "it is a pipe or another special file"},
      {"AUX", "ROOTWEAVE_COM1 names its device"},
      {"COM1", "ROOTWEAVE_COM1 names its device"},
      {"COM2:", "ROOTWEAVE_COM2 names its device"},
      {"LPT9", "LPT9 is no printer here"},
      {"NUL.TXT", "NUL is a DOS device, so NUL.TXT cannot be a file"},
      {"FOLDER\\CON.PRN", "CON is a DOS device"},
      {"MY OUT.PRN", "not a DOS file name"},
      {"LONGERNAME.PRN", "not a DOS file name"},
      {"OUT.PRINT", "not a DOS file name"},
      {"OUT*.PRN", "not a DOS file name"},
  };
  const char* kept[] = {"SAMPLE.NAM",   "SAMPLE.GEN",   "OTHER.GEN", "KINCFG.DAT", "SAMPLE.LCK",
                        "TMPFILES.LCK", "INSTRUCT.DOC", "GEN.TMP",   "SAMPLE.JNL", "SAMPLE.GE$"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // Drops the screens recorded for earlier cases, so that their messages cannot be taken for
    // this one's.
    prompts.screens.clear();
    const std::string shown = runOn(failedOpen(c.device));
    EXPECT_NE(shown.find("Cannot open '" + std::string(c.device) + "'"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
  }
  // Compared after the whole table has run, so damage done by any refused case shows here.
  for (const char* f : kept) EXPECT_EQ(tp.readFile(f), std::string("content of ") + f + "\r\n") << f;
  EXPECT_EQ(tp.readFile("away/outside.txt"), "9 bytes\r\n");
  // A refusal must come before anything is created, so names that were free at the start must
  // still be free. COM2 stands here without the colon it was asked for with.
  for (const char* none : {"NEW.NAM", "KINPRINT.TMP", "KINCFG.JNL", "KINCFG.DA$", "AUX", "COM1", "COM2",
                           "LPT9", "NUL.TXT", "MY OUT.PRN", "FOLDER/CON.PRN", "OUT.PRINT"})
    EXPECT_FALSE(tp.fileExists(none)) << none;
  EXPECT_EQ(workFilesLeft(tp), 0);
}

TEST_F(DestinationTest, NulDiscardsAndNewNamesAndEarlierPrintoutsAreWritten) {
  for (const char* nul : {"NUL", "NUL:", "nul"}) {
    // Upper case, lower case and the form with a colon all mean the device: nothing is read back,
    // and no file of that name may appear.
    EXPECT_EQ(print("1", "abc~Bdef~b\n", 1, nul), "") << nul;
    EXPECT_FALSE(tp.fileExists(nul)) << nul;
    EXPECT_FALSE(tp.fileExists("NUL")) << nul;
  }
  tp.writeFile("OLD.PRN", "an earlier printout");
  // The expected text is the document between a blank first line and a closing form feed; nothing
  // of the earlier printout remains.
  EXPECT_EQ(print("0", "new\n", 0, "OLD.PRN"), "\nnew\n\f");
  EXPECT_EQ(print("0", "one\n", 0, "FOLDER/NEW.PRN"), "\none\n\f");
  EXPECT_EQ(workFilesLeft(tp), 0);
}

TEST_F(DestinationTest, ASerialPortPrintsOnlyOnTheDeviceTheUserNamed) {
  ::setenv("ROOTWEAVE_COM1", tp.path("away/outside.txt").c_str(), 1);
  // AUX goes by ROOTWEAVE_COM1, which here names an ordinary file. That must be refused, or the
  // printout would overwrite the file.
  const std::string shown = runOn(failedOpen("AUX"));
  EXPECT_NE(shown.find("which is not a device"), std::string::npos) << shown;
  EXPECT_EQ(tp.readFile("away/outside.txt"), "9 bytes\r\n");

  ::setenv("ROOTWEAVE_COM2", "/dev/null", 1);
  settings().outputDevice = "COM2";
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  // /dev/null is a character device and so passes where the ordinary file failed. The port is
  // written as a file stream, but no file called COM2 may appear in the folder.
  EXPECT_EQ(printer.output().kind(), printing::OutputStream::Kind::File);
  printer.closeOutput();
  EXPECT_FALSE(tp.fileExists("COM2"));
}

TEST_F(DestinationTest, ThePrintoutTakesTheNameOnlyWhenItIsWhole) {
  tp.writeFile("OUT.PRN", "the earlier printout");
  settings().printerType = "0";
  settings().outputDevice = "OUT.PRN";
  tp.writeFile("DOC.TXT", lines(1, 80));
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  ASSERT_EQ(printer.printDocument("DOC.TXT"), 1);
  // A run killed here leaves the earlier printout whole under the name.
  EXPECT_EQ(tp.readFile("OUT.PRN"), "the earlier printout");
  // Until closeOutput the pages are in a work file, which takes the name OUT.PRN only on closing.
  // That is why the count goes from 1 to 0 below.
  EXPECT_EQ(workFilesLeft(tp), 1);
  printer.closeOutput();
  EXPECT_EQ(tp.readFile("OUT.PRN").substr(0, 4), "\nL1\n");
  EXPECT_EQ(workFilesLeft(tp), 0);

  // A disk that fills up: the earlier printout stays, the work file goes.
  tp.writeFile("OUT.PRN", "the earlier printout");
  platform::installKeyboard(&prompts);
  // The 80 lines come to 311 bytes (9 of 3 bytes, 71 of 4), so a budget of 100 runs out part way
  // through the document.
  tp.dos.writeBudget = 100;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  printer.printDocument("DOC.TXT");
  printer.closeOutput();
  // The budget goes back to -1 before the checks, so the shortage is confined to this one
  // printout.
  tp.dos.writeBudget = -1;
  // The failed printout is reported once, not once for each write that fails.
  ASSERT_EQ(prompts.screens.size(), 1u);
  EXPECT_NE(
      prompts.screens[0].find("Cannot write 'OUT.PRN': the output is incomplete; the file is as it was"),
      std::string::npos)
      << prompts.screens[0];
  EXPECT_EQ(tp.readFile("OUT.PRN"), "the earlier printout");
  EXPECT_EQ(workFilesLeft(tp), 0);
}

TEST_F(DestinationTest, TwoSidedPrintingNeverWritesThroughALink) {
  // A link at the even pages' name when printing starts: refused, before
  // anything is printed.
  ::symlink(tp.path("away/outside.txt").c_str(), tp.path("TWOSIDE2.TMP").c_str());
  // Printing to TWOSIDE.TMP puts the even pages in TWOSIDE2.TMP, so both names have to be usable
  // when the output is opened. The message names the second file, and the first must not be left
  // behind.
  const std::string shown = runOn(failedOpen("TWOSIDE.TMP"));
  EXPECT_NE(shown.find("Cannot open 'TWOSIDE2.TMP'"), std::string::npos) << shown;
  EXPECT_NE(shown.find("it is a link"), std::string::npos) << shown;
  EXPECT_FALSE(tp.fileExists("TWOSIDE.TMP"));

  // A link planted once printing has begun is replaced, not written through.
  ::unlink(tp.path("TWOSIDE2.TMP").c_str());
  settings().printerType = "0";
  settings().outputDevice = "TWOSIDE.TMP";
  tp.writeFile("DOC.TXT", lines(1, 150));
  printing::DocumentPrinter printer;
  // Opening has to come before the link is planted, since a link already there would be refused as
  // above.
  ASSERT_EQ(printer.openOutputDevice(), 1);
  ::symlink(tp.path("away/outside.txt").c_str(), tp.path("TWOSIDE2.TMP").c_str());
  ASSERT_EQ(printer.printDocument("DOC.TXT"), 1);
  printer.closeOutput();
  EXPECT_EQ(tp.readFile("away/outside.txt"), "9 bytes\r\n");
  struct stat st;
  // lstat looks at the name itself. stat would follow a link and report the regular file behind
  // it, hiding the failure this looks for.
  ASSERT_EQ(::lstat(tp.path("TWOSIDE2.TMP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // Page one is a blank line and L1 to L58, 59 lines together; page two is L59 to L117, again 59.
  // The rest, up to L150, goes on page three, so the even file holds exactly one page and its form
  // feed.
  EXPECT_EQ(tp.readFile("TWOSIDE2.TMP"), lines(59, 117) + "\f");
  EXPECT_EQ(workFilesLeft(tp), 0);
}

TEST_F(DestinationTest, APrintoutStoppedWithEscKeepsWhatWasPrintedAndSaysSo) {
  settings().outputDevice = "OUT.PRN";
  tp.writeFile("DOC.TXT", lines(1, 3));
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  // A count other than 0 stands for a pressed Esc: the printout then stops after its first line.
  editorState().escapeCount = 1;
  printer.printDocument("DOC.TXT");
  EXPECT_EQ(printer.stoppedNote(), "Printing was stopped: OUT.PRN keeps what was printed until then");
  editorState().escapeCount = 0;
  // A complete run clears the note, so stoppedNote speaks of the latest document and not of the
  // whole output.
  printer.printDocument("DOC.TXT");
  EXPECT_EQ(printer.stoppedNote(), "");
  editorState().escapeCount = 1;
  printer.printDocument("DOC.TXT");
  printer.closeOutput();
  // Three runs in one open output: the stopped one leaves a blank line and L1, the full one a
  // blank line, L1 to L3 and a form feed, the last again a blank line and L1. A stopped run adds
  // no form feed.
  EXPECT_EQ(tp.readFile("OUT.PRN"), "\nL1\n\n" + lines(1, 3) + "\f\nL1\n");
}

TEST(DosFileNames, WhatCanGoBackToADosDisk) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The last part of a path may have eight characters and an extension of three: A#$%&-@^ has
  // eight and passes, one more underscore makes nine and fails. Folder names are not held to this,
  // as "long folder" shows, but an empty part between two backslashes is refused. A drive, a
  // trailing backslash or ".." leaves no file name at all.
  const Case cases[] = {
      {"OUT.PRN", true},
      {"OUT", true},
      {"C:OUT.PRN", true},
      {"D:\\PRINT\\OUT.PRN", true},
      {"..\\OUT.PRN", true},
      {"/tmp/OUT.PRN", true},
      {"long folder\\A.B", true},
      {"A#$%&-@^_.~!", false},
      {"A#$%&-@^.~!", true},
      {"", false},
      {"C:", false},
      {"OUT.PRN\\", false},
      {"MY OUT.PRN", false},
      {"OUT.PRINT", false},
      {"NINECHARS.A", false},
      {".PRN", false},
      {"A.B.C", false},
      {"OUT+1.PRN", false},
      {"OUT;1", false},
      {"OUT[1]", false},
      {"A:B:C", false},
      {"..", false},
      {"OUT?.PRN", false},
      {"FOLDER\\\\OUT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(printing::isDosFileName(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace rw::testing
