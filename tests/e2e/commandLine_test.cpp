// The command line every program shares, run as a script or a pipe runs
// them: --help and --version, a wrong argument, no terminal, and -C DIR.
// None of these may leave a file in the folder it was started in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/childRun.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = fs::temp_directory_path() / ("rw-cmdline-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir / "here");
    fs::create_directories(dir / "there");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  ChildRun run(const std::string& line) const {
    std::vector<std::string> args = words(line);
    args[0] = TmuxSession::binDirectory() + "/" + args[0];
    return runInFolder(args, (dir / "here").string());
  }
  fs::path dir;
};

int lineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST_F(CommandLine, HelpVersionAndWrongArgumentsTouchNothing) {
  const struct {
    const char* line;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error, one line
  } cases[] = {
      {"rootweave --version", 0, "rootweave (ROOTWEAVE) ", ""},
      {"kindesk --version", 0, "kindesk (ROOTWEAVE) ", ""},
      {"kinmenu --help", 0, "usage: kinmenu [-C DIR] [START]\n", ""},
      {"quillpad -C there --help", 0, "usage: quillpad [-C DIR] [FILE | NUMBER KIND]\n", ""},
      {"keyrank --help", 0, "usage: keyrank [-C DIR] FILE\n", ""},
      {"kinport --version", 0, "kinport (ROOTWEAVE) ", ""},
      {"kinprint --help", 0, "usage: kinprint [-C DIR] [REPORT ...]\n", ""},
      {"kinbook -C there --version", 0, "kinbook (ROOTWEAVE) ", ""},
      {"kindesk --frobnicate", 2, "", "kindesk: unknown option --frobnicate; usage: kindesk [-C DIR]"},
      {"kindesk SAMPLE", 2, "", "kindesk: wrong arguments; usage: kindesk [-C DIR]"},
      // KINMENU shows its menu for any other arguments, and QUILLPAD does
      // nothing with more than two: both still need their terminal.
      {"kinmenu start", 2, "", "kinmenu: needs a terminal"},
      {"kinmenu START START", 2, "", "kinmenu: needs a terminal"},
      {"quillpad 1 2 3", 2, "", "quillpad: needs a terminal"},
      {"rootweave -C", 2, "", "rootweave: -C needs a folder;"},
      {"keyrank -x FILE", 2, "", "keyrank: unknown option -x;"},
      {"kinport -C nowhere check", 2, "", "kinport: cannot work in nowhere: No such file or directory"},
      // The reports' and the address book's own words are checked by them,
      // and told in one line as well.
      {"kinprint frobnicate", 2, "", "kinprint: unknown report frobnicate; usage: kinprint [-C DIR] REPORT"},
      {"kinprint -C ../there pedigree", 2, "", "kinprint: pedigree needs --person; usage: kinprint [-C DIR]"},
      {"kinprint names --generations 99", 2, "", "kinprint: --generations needs a number from 1 to 15; usage:"},
      {"kinbook frobnicate", 2, "", "kinbook: unknown command frobnicate; usage: kinbook [-C DIR]"},
      {"kinbook labels --frob", 2, "", "kinbook: unknown option --frob; usage: kinbook [-C DIR]"},
      // Standard input is /dev/null and output a file: no terminal.
      {"rootweave", 2, "", "rootweave: needs a terminal"},
      {"kindesk -C there", 2, "", "kindesk: needs a terminal"},
      {"kinmenu START", 2, "", "kinmenu: needs a terminal"},
      {"quillpad SAMPLE.BBL", 2, "", "quillpad: needs a terminal"},
      {"kinport", 2, "", "kinport: needs a terminal"},
      {"kinprint", 2, "", "kinprint: needs a terminal"},
      {"kinbook -C ../there", 2, "", "kinbook: needs a terminal"},
  };
  for (const auto& c : cases) {
    const ChildRun r = run(c.line);
    EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.line << ": " << r.out;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.line << ": " << r.err;
    EXPECT_EQ(lineCount(r.err), *c.err ? 1 : 0) << c.line << ": " << r.err;
    EXPECT_EQ(folderNames(dir / "here"), std::vector<std::string>{}) << c.line;
    EXPECT_EQ(folderNames(dir / "there"), std::vector<std::string>{}) << c.line;
  }
}

TEST_F(CommandLine, HelpNamesTheSharedOptionsAndKinportsCommands) {
  const ChildRun r = run("kinport --help");
  EXPECT_EQ(r.status, 0);
  for (const char* text : {"usage: kinport [-C DIR] [COMMAND ...]\n", "kinport export [--set BASE] FILE.ged",
                           "kinport check [--set BASE]", "-C DIR", "--version"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

TEST_F(CommandLine, MinusCWorksInThatFolderAndPassesTheRestOn) {
  std::ofstream(dir / "there" / "NAMES.TXT", std::ios::binary) << "b\r\nc\r\na\r\n";
  // "--" ends the shared options: a file may be named like one.
  std::ofstream(dir / "there" / "-C", std::ios::binary) << "2\r\n1\r\n";
  const ChildRun sorted = run("keyrank -C " + (dir / "there").string() + " NAMES.TXT");
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  const ChildRun dashed = run("keyrank -C ../there -- -C");
  EXPECT_EQ(dashed.status, 0) << dashed.err;
  EXPECT_EQ(readFile(dir / "there" / "NAMES.TXT"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(readFile(dir / "there" / "-C"), "1\r\n2\r\n");
  EXPECT_EQ(folderNames(dir / "here"), std::vector<std::string>{});
}

TEST_F(CommandLine, MinusCGivesAnInteractiveProgramItsDataFolder) {
  // Started in "here", working in "there": the first run writes there only.
  TmuxSession t({TmuxSession::binDirectory() + "/kinmenu", "-C../there", "START"}, (dir / "here").string());
  ASSERT_TRUE(t.waitFor("Do you want to print some instructions? N")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SETUP INFORMATION")) << t.capture();
  for (int k = 0; k < 12; ++k) t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("Q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(t.waitForExit(), 0) << t.capture();
  EXPECT_TRUE(fs::exists(dir / "there" / "KINCFG.DAT"));
  EXPECT_EQ(folderNames(dir / "here"), std::vector<std::string>{});
}

}  // namespace
}  // namespace rw::test
