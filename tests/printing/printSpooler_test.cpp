// Printers without a port: the bytes go raw to the print spooler. A
// stand-in lp on the PATH records its arguments and what it was sent.
#include "platform/printSpooler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "pictureSupport.h"
#include "printerFixture.h"

namespace rw::testing {
namespace {

class SpoolerTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::mkdir(tp.path("bin").c_str(), 0755);
    // The printer ports lead nowhere on this machine.
    for (const char* port : {"PRN", "LPT1", "LPT2", "LPT3"}) tp.dos.mapDevice(port, tp.path("no-such-port"));
  }
  void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

  // An lp that writes its arguments, one a line, and its input beside it,
  // says what it is told and ends with the status given.
  void standInLp(const std::string& says = "request id is RAW-1 (1 file(s))", int status = 0) {
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + tp.path("lp-args") + "'\ncat > '" +
                               tp.path("lp-bytes") + "'\necho '" + says + "'\nexit " +
                               std::to_string(status) + "\n";
    tp.writeFile("bin/lp", script);
    ::chmod(tp.path("bin/lp").c_str(), 0755);
    ::setenv("PATH", (tp.path("bin") + ":" + oldPath_).c_str(), 1);
    if (!tp.fileExists("bin/lpstat")) standInLpstat("RAW", "ANY");
  }
  // An lpstat that knows the queues given (blank-separated, ANY for any)
  // and the default queue (empty: none), as the spooler answers them.
  void standInLpstat(const std::string& defaultQueue, const std::string& queues) {
    const std::string script =
        "#!/bin/sh\nif [ \"$1\" = -d ]; then\n" +
        (defaultQueue.empty() ? std::string("  echo 'no system default destination'\n")
                              : "  echo 'system default destination: " + defaultQueue + "'\n") +
        "  exit 0\nfi\nfor q in " + queues +
        "; do [ \"$q\" = ANY ] || [ \"$q\" = \"$2\" ] && exit 0; done\n"
        "echo \"lpstat: Invalid destination name in list \\\"$2\\\".\"\nexit 1\n";
    tp.writeFile("bin/lpstat", script);
    ::chmod(tp.path("bin/lpstat").c_str(), 0755);
  }
  void noLp() { ::setenv("PATH", tp.path("bin").c_str(), 1); }

  std::string oldPath_;
};

TEST(PrinterRouteTest, PrinterNamesQueuesAndFiles) {
  using Kind = platform::PrinterRoute::Kind;
  struct Case {
    const char* device;
    Kind kind;
    const char* queue;
  };
  // The port name is matched in either case, while the queue keeps its spelling. A leading dash, a
  // blank or a semicolon makes the queue invalid. LPT4 is no printer here, and a colon alone does
  // not make one, as C:OUT.PRN shows.
  const Case cases[] = {
      {"LPT1:OFFICE", Kind::Spooler, "OFFICE"},
      {"lpt2:Laser_2", Kind::Spooler, "Laser_2"},
      {"PRN:HOME.DESK", Kind::Spooler, "HOME.DESK"},
      {"LPT1:-o", Kind::Invalid, ""},
      {"LPT1:A B", Kind::Invalid, ""},
      {"LPT1:X;Y", Kind::Invalid, ""},
      {"OUT.PRN", Kind::NotAPrinter, ""},
      {"COM1", Kind::NotAPrinter, ""},
      {"LPT4", Kind::NotAPrinter, ""},
      {"C:OUT.PRN", Kind::NotAPrinter, ""},
  };
  for (const auto& c : cases) {
    const auto r = platform::routePrinter(c.device);
    EXPECT_EQ(r.kind, c.kind) << c.device;
    EXPECT_EQ(r.queue, c.queue) << c.device;
  }
}

TEST_F(SpoolerTest, DefaultQueueGetsTheRawBytesWhenThereIsNoPort) {
  standInLp();
  EXPECT_EQ(print("2", "abc~Bdef~bghi", 0, "LPT1"), "") << "no file named LPT1";
  // No -d is passed, which leaves the choice of queue to lp.
  EXPECT_EQ(tp.readFile("lp-args"), "-o\nraw\n");
  EXPECT_EQ(tp.readFile("lp-bytes"), "\nabc" + esc("(s3B") + "def" + esc("(s0B") + "ghi\f");
}

TEST_F(SpoolerTest, TheQueueAfterTheColonIsNamedToTheSpooler) {
  standInLp();
  // With "N" the program sends the carriage return itself, so a text line feed arrives as "\r\n".
  settings().printerAddsNewlines = "N";
  print("0", "line", 0, "PRN:OFFICE");
  EXPECT_EQ(tp.readFile("lp-args"), "-o\nraw\n-d\nOFFICE\n");
  EXPECT_EQ(tp.readFile("lp-bytes"), "\r\nline\f");
}

// A PDF is a document the spooler converts for the printer, not bytes for
// it: no -o raw, on the default queue or the one named.
TEST_F(SpoolerTest, PdfPagesGoToTheSpoolerAsADocument) {
  standInLp();
  struct Case {
    const char* device;
    const char* args;
  } cases[] = {{"LPT1", "\n"}, {"PRN:OFFICE", "-d\nOFFICE\n"}};  // printf of no argument: one empty line
  for (const Case& c : cases) {
    print("5", "abc~Bdef~bghi\n", 1, c.device);
    EXPECT_EQ(tp.readFile("lp-args"), c.args) << c.device;
    EXPECT_EQ(tp.readFile("lp-bytes").substr(0, 5), "%PDF-") << c.device;
    EXPECT_FALSE(tp.fileExists("LPT1.PDF"));
  }
}

TEST_F(SpoolerTest, PictureBytesReachTheSpoolerUntranslated) {
  standInLp();
  settings().printerAddsNewlines = "N";
  tools::Bitmap b(16, 8);
  b.set(4, 0);
  // Pixels 4 and 6 are the bits 0x08 and 0x02 of the first byte, together 0x0A.
  b.set(6, 0);  // row 0 prints as the bytes 0x0A 0x00: a line feed that must stay one
  tp.writeFile("P.PCX", tools::encodePcx(b));
  print("4", "[P.PCX]\n", 0, "LPT3");
  const std::string sent = tp.readFile("lp-bytes");
  // The next row's command must follow the two bytes directly; an added carriage return would
  // shift the data. The explicit length keeps the zero byte in the string.
  EXPECT_NE(sent.find(esc("*b2W") + std::string("\x0a\x00", 2) + esc("*b2W")), std::string::npos);
  // The text line feed did become "\r\n", so the translation was on while the picture bytes passed
  // through.
  EXPECT_EQ(sent.substr(0, 2), "\r\n");
}

TEST_F(SpoolerTest, NoSpoolerIsReportedAtOpening) {
  noLp();
  const std::string shown = failedOpen("LPT1");
  EXPECT_NE(shown.find("Cannot open 'LPT1'"), std::string::npos);
  EXPECT_NE(shown.find("no print spooler"), std::string::npos) << shown;
}

TEST_F(SpoolerTest, RefusedJobIsReportedWithWhatTheSpoolerSaid) {
  standInLp("lp: The printer or class does not exist.", 1);
  platform::installKeyboard(&prompts);
  settings().outputDevice = "LPT1:NOWHERE";
  settings().printerType = "0";
  tp.writeFile("DOC.TXT", "text");
  printing::DocumentPrinter printer;
  ASSERT_EQ(printer.openOutputDevice(), 1);
  printer.printDocument("DOC.TXT");
  printer.closeOutput();
  // There must be exactly one message, and it quotes the line that lp printed.
  ASSERT_EQ(prompts.screens.size(), 1u);
  EXPECT_NE(
      prompts.screens[0].find("The print job was not accepted: lp: The printer or class does not exist."),
      std::string::npos)
      << prompts.screens[0];
}

TEST_F(SpoolerTest, AQueueTheSpoolerDoesNotHaveIsToldAtOpeningBeforeAnythingIsPrinted) {
  struct Case {
    const char* device;
    const char* defaultQueue;
    const char* queues;
    const char* says;  // empty: the printer opens
  };
  const Case cases[] = {
      {"LPT1", "", "OFFICE", "the print spooler has no default queue"},
      {"PRN", "", "OFFICE", "the print spooler has no default queue"},
      {"LPT2:HOME", "OFFICE", "OFFICE", "the print spooler has no queue HOME"},
      {"LPT1", "OFFICE", "OFFICE", ""},
      {"LPT3:OFFICE", "", "OFFICE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    standInLpstat(c.defaultQueue, c.queues);
    standInLp();
    prompts.screens.clear();
    if (*c.says) {
      const std::string shown = failedOpen(c.device);
      EXPECT_NE(shown.find("Cannot open '" + std::string(c.device) + "'"), std::string::npos) << shown;
      EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    } else {
      platform::installKeyboard(&prompts);
      settings().outputDevice = c.device;
      printing::DocumentPrinter printer;
      EXPECT_EQ(printer.openOutputDevice(), 1);
      EXPECT_TRUE(prompts.screens.empty());
    }
  }
}

TEST_F(SpoolerTest, QueueNameThatIsNoNameIsRefused) {
  standInLp();
  EXPECT_NE(failedOpen("LPT1:-d").find("a print queue name is"), std::string::npos);
  EXPECT_FALSE(tp.fileExists("lp-args"));
}

}  // namespace
}  // namespace rw::testing
