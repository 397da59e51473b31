// kinport on the command line, as a script runs it: exit status, messages on
// standard error, and no partial output file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "interchangeSupport.h"
#include "support/childRun.h"
#include "support/tmuxSession.h"

namespace rw::interchange {
namespace {

// Runs the built kinport program as a child process and checks what a calling script could
// observe. Each test fills a fresh platform folder with the sample set, passes its command line
// through run(), and compares the resulting Outcome with files read back from that folder. The
// runs share nothing but that folder, so a file written by one command is input to later ones in
// the same test.
std::string kinport() { return rw::test::TmuxSession::binDirectory() + "/kinport"; }

struct Outcome {
  int status;
  std::string out, err;
};

// Splits args into words after the program path and starts the child in tp's folder, so relative
// names such as OUT.GED are the same files that tp.readFile and tp.fileExists see.
Outcome run(const rw::test::TestPlatform& tp, const std::string& args) {
  std::vector<std::string> argv{kinport()};
  for (auto& w : rw::test::words(args)) argv.push_back(w);
  const rw::test::ChildRun r = rw::test::runInFolder(argv, tp.dir());
  return {r.status, r.out, r.err};
}

TEST(KinportCommand, ExitStatusesAndMessages) {
  rw::test::TestPlatform tp;
  test::copySample(tp);
  // The order of the rows matters: "export OUT.GED" makes the file that the first import reads,
  // that import makes NEW, the same import repeated must then fail with "already here", and "check
  // --set NEW" needs the set to exist.
  const struct {
    const char* args;
    int status;
    const char* inOut;  // expected in standard output
    const char* inErr;  // expected in standard error
  } cases[] = {
      {"--help", 0, "kinport export [--set BASE] FILE.ged", ""},
      {"export OUT.GED", 0, "OUT.GED: 60 people, 26 families", ""},
      {"export --set SAMPLE OUT2.GED", 0, "OUT2.GED: 60 people", ""},
      {"export --set NOSUCH X.GED", 1, "", "kinport: cannot open the name index NOSUCH.NAM"},
      {"export", 1, "", "export needs one output file"},
      {"frobnicate", 1, "", "unknown command frobnicate"},
      {"import OUT.GED NEW", 0, "60 people (60 kept their numbers", ""},
      {"import OUT.GED NEW", 1, "", "already here"},
      {"import MISSING.GED OTHER", 1, "", "cannot read MISSING.GED"},
      {"check", 0, "SAMPLE: 0 problems, 6 notes", ""},
      {"check --set NEW", 0, "NEW: 60 names, 60 records: nothing to report", ""},
  };
  for (const auto& c : cases) {
    const Outcome r = run(tp, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    // An empty expected text is found at position 0 of any string, so "" in a row means that
    // stream is not checked, not that it must be empty.
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << c.args << ": " << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args << ": " << r.err;
  }
  EXPECT_FALSE(tp.fileExists("X.GED"));
  EXPECT_FALSE(tp.fileExists("OTHER.GEN"));
  // One export took its set from the configuration and the other from --set SAMPLE; the header
  // date is removed because it may differ between runs.
  EXPECT_EQ(test::withoutHeaderDate(tp.readFile("OUT.GED")),
            test::withoutHeaderDate(tp.readFile("OUT2.GED")));
  // Messages quote names as UTF-8.
  EXPECT_NE(run(tp, "check").out.find("8 DUB\xC3\x89 JEAN-BAPTISTE"), std::string::npos);
}

TEST(KinportCommand, AnExportOverAnotherSetsFileOrTheInstructionsExitsOneAndWritesNothing) {
  rw::test::TestPlatform tp;
  test::copySample(tp);
  tp.writeFile("OTHER.NAM", "SMITH, JOHN|1|1900|\r\n");
  tp.writeFile("OTHER.GEN", "1|||||||||||||||||||||||\r\n");
  tp.writeFile("INSTRUCT.DOC", "~BWelcome~b\r\n");
  for (const char* target : {"OTHER.GEN", "OTHER.NAM", "INSTRUCT.DOC", "SAMPLE.LCK", "TMPFILES.LCK"}) {
    const std::string before = tp.readFile(target);
    // Recorded apart from the contents, since a lock file may not exist beforehand and comparing
    // text alone might not show that one was created.
    const bool existed = tp.fileExists(target);
    const Outcome r = run(tp, std::string("export --set SAMPLE ") + target);
    EXPECT_EQ(r.status, 1) << target;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << target << ": " << r.err;
    EXPECT_EQ(tp.readFile(target), before) << target;
    EXPECT_EQ(tp.fileExists(target), existed) << target;
  }
}

// Two files of the set that differ only in case: the check names the one
// not used, and counts it as a problem.
TEST(KinportCommand, CheckNamesAFileThatDiffersOnlyInCase) {
  rw::test::TestPlatform tp;
  test::copySample(tp);
  // Needs a file system that tells case apart; elsewhere both names would be one file. The
  // contents are identical, so only the name can cause the complaint.
  tp.writeFile("sample.nam", tp.readFile("SAMPLE.NAM"));
  const Outcome r = run(tp, "check");
  // A problem makes check exit 1, whereas notes alone leave it at 0, as with the plain sample's "0
  // problems, 6 notes".
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("files that differ only in case"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("sample.nam is not used (SAMPLE.NAM is)"), std::string::npos) << r.err;
}

// KINCFG.DAT naming a set with a folder: check and export say so and do
// nothing; --set still names a set of one's own choosing.
TEST(KinportCommand, AConfigurationSetNameWithAFolderIsRefused) {
  rw::test::TestPlatform tp;
  test::copySample(tp);
  tp.writeFile("KINCFG.DAT", "..\\SAMPLE\r\n");
  for (const char* args : {"check", "export OUT.GED"}) {
    const Outcome r = run(tp, args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("kinport: KINCFG.DAT names the set ..\\SAMPLE:"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(tp.fileExists("OUT.GED"));
  // The configuration still holds the refused name here, so status 0 shows that --set takes its
  // place.
  EXPECT_EQ(run(tp, "check --set SAMPLE").status, 0);
}

TEST(KinportCommand, AnUnwritableOutputLeavesNothingBehind) {
  rw::test::TestPlatform tp;
  test::copySample(tp);
  // NOFOLDER is never created, so the export fails only when the finished text is to be moved to
  // its final name.
  const Outcome r = run(tp, "export NOFOLDER/OUT.GED");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kinport: cannot put NOFOLDER/OUT.GED in place; the finished text is in KINPORT.TMP"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(tp.fileExists("NOFOLDER/OUT.GED"));
  // TRLR is the closing record of a GEDCOM file, so finding it shows the kept temporary file was
  // written to its end.
  EXPECT_NE(tp.readFile("KINPORT.TMP").find("0 TRLR"), std::string::npos);
}

}  // namespace
}  // namespace rw::interchange
