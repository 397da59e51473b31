// kinprint on the command line: exit statuses, messages on standard error,
// and a report as printer type 0 text with its heading on every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fileLock.h"
#include "support/childRun.h"
#include "support/sampleSet.h"
#include "support/tmuxSession.h"

namespace rw::reports {
namespace {

rw::test::ChildRun run(const rw::test::TestPlatform& tp, const std::string& args) {
  std::vector<std::string> argv{rw::test::TmuxSession::binDirectory() + "/kinprint"};
  for (auto& w : rw::test::words(args)) argv.push_back(w);
  return rw::test::runInFolder(argv, tp.dir());
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST(KinprintCommand, ExitStatusesAndMessages) {
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  const struct {
    const char* args;
    int status;
    const char* inErr;
  } cases[] = {
      {"pedigree --person 53 --output P.TXT", 0, ""},
      {"group --person ?ashworth --output G.TXT", 0, ""},
      {"relationship --person 44 --other 56 --output R.TXT", 0, ""},
      {"names --set SAMPLE --output N.TXT", 0, ""},
      {"pedigree --person 999 --output X.TXT", 1, "no person 999"},
      {"pedigree --set NOSUCH --person 1 --output X.TXT", 1, "NOSUCH.NAM"},
      {"pedigree", 2, "pedigree needs --person"},
      {"relationship --person 1", 2, "relationship needs --other"},
      {"pedigree --person 1 --generations 16", 2, "from 1 to 15"},
      {"pedigree --person 1 --living some", 2, "full, names or omit"},
      {"frobnicate", 2, "unknown report frobnicate"},
      {"names --colour", 2, "unknown option --colour"},
      {"names --output sample.nam", 1, "one of ROOTWEAVE's own files"},
      {"names --output KINCFG.DAT", 1, "one of ROOTWEAVE's own files"},
  };
  for (const auto& c : cases) {
    const rw::test::ChildRun r = run(tp, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_FALSE(tp.fileExists("X.TXT")) << "nothing is written for a report that fails";
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), rw::test::readFile(rw::test::shareFolder() + "/SAMPLE.NAM"));
  EXPECT_FALSE(tp.fileExists("KINPRINT.TMP"));
  EXPECT_EQ(run(tp, "--help").status, 0);
  EXPECT_NE(run(tp, "--version").out.find("kinprint"), std::string::npos);

  const std::string group = tp.readFile("G.TXT");
  EXPECT_NE(group.find("SAMPLE  FAMILY GROUP SHEET  ASHWORTH JONAS (#1)"), std::string::npos) << group;
  EXPECT_NE(group.find("WIFE: PRIOR HANNAH (#4)"), std::string::npos);
  EXPECT_NE(group.find("WIFE: DUB"), std::string::npos) << "every marriage in turn";
  EXPECT_NE(group.find("MOTHER:" + std::string(14, ' ') + "____"), std::string::npos)
      << "a blank to fill in by hand";
  const std::string relation = tp.readFile("R.TXT");
  EXPECT_NE(relation.find("uncle or aunt"), std::string::npos) << relation;
}

TEST(KinprintCommand, PlainTextPagesWithHeadings) {
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  ASSERT_EQ(run(tp, "pedigree --person 53 --generations 8 --output P.TXT").status, 0);
  const std::string text = tp.readFile("P.TXT");
  // Type 0: the chart's line characters as their plain look-alikes.
  EXPECT_NE(text.find("/-ASHWORTH HAROLD"), std::string::npos) << text;
  EXPECT_EQ(text.find('\xC4'), std::string::npos);
  EXPECT_NE(text.find("on chart 2"), std::string::npos);
  const int pages = count(text, "\f");
  EXPECT_GE(pages, 2);
  EXPECT_EQ(count(text, "SAMPLE  PEDIGREE CHART  ASHWORTH PETER (#53)"), pages);
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(text.find("PAGE " + std::to_string(page) + "\r\n"), std::string::npos) << page;
  EXPECT_NE(text.find("-1-"), std::string::npos);
  // Every line within 80 columns.
  for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    EXPECT_LE(nl - at, 81u) << text.substr(at, nl - at);
}

// A report opens the set as KINDESK does: a deletion or a setup save that a
// killed run left half done is finished first and told, and the report
// shows the set as after it.
TEST(KinprintCommand, InterruptedChangesAreFinishedBeforeTheReport) {
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  tp.writeFile("SAMPLE.JNL", "ROOTWEAVE CHANGE|DELETION OF PERSON 12\r\nDELETE|12\r\nEND\r\n");
  // The setup's save put KINCFG.DAT in place; the set's headings are left.
  tp.writeFile("KINCFG.JNL", "ROOTWEAVE CHANGE|SETUP SAVE\r\nREPLACE|SAMPLE.$$$|SAMPLE.DAT\r\nEND\r\n");
  tp.writeFile("SAMPLE.$$$", "CAUSE OF DEATH\r\nTRADE\r\nCHURCH AFFILIATION\r\n\r\n\r\n\r\nN\r\n");
  const rw::test::ChildRun r = run(tp, "names --output N.TXT");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("INTERRUPTED SETUP SAVE FINISHED\nINTERRUPTED DELETION OF PERSON 12 FINISHED\n"), 0u)
      << r.out;
  EXPECT_FALSE(tp.fileExists("SAMPLE.JNL"));
  EXPECT_FALSE(tp.fileExists("KINCFG.JNL"));
  EXPECT_EQ(tp.readFile("SAMPLE.DAT"), "CAUSE OF DEATH\r\nTRADE\r\nCHURCH AFFILIATION\r\n\r\n\r\n\r\nN\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.NAM").find("|12|"), std::string::npos);
  const std::string names = tp.readFile("N.TXT");
  EXPECT_EQ(names.find("ASHWORTH WILLIAM"), std::string::npos) << names;
  EXPECT_NE(names.find("ASHWORTH ELIZA"), std::string::npos) << names;
}

// --output FILE.PDF: the report as PDF pages with the line drawing as its
// glyphs, as many pages as the plain text has.
TEST(KinprintCommand, AReportToAPdfFile) {
  if (!rw::test::onPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing (Debian package poppler-utils)";
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  ASSERT_EQ(run(tp, "pedigree --person 53 --generations 8 --output P.TXT").status, 0);
  ASSERT_EQ(run(tp, "pedigree --person 53 --generations 8 --output P.PDF").status, 0);
  const rw::test::ChildRun text = rw::test::runInFolder({"pdftotext", "-layout", "P.PDF", "-"}, tp.dir());
  ASSERT_EQ(text.status, 0) << text.err;
  // pdftotext spaces words by their places: compared without blanks.
  std::string words = text.out;
  words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
  EXPECT_EQ(count(words, "SAMPLEPEDIGREECHARTASHWORTHPETER(#53)"), count(tp.readFile("P.TXT"), "\f"));
  EXPECT_NE(text.out.find("\u250C\u2500ASHWORTH HAROLD"), std::string::npos) << text.out.substr(0, 1500);
}

// Another program has the set: the report is refused, and says who has it.
TEST(KinprintCommand, ASetInUseIsRefused) {
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  const auto other = platform::FileLock::acquire(tp.path("SAMPLE.LCK"));
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  const rw::test::ChildRun r = run(tp, "names --output N.TXT");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kinprint: "), std::string::npos) << r.err;
  EXPECT_FALSE(tp.fileExists("N.TXT"));
}

// KINCFG.DAT's set name with a folder in it is told and not used: the
// command line prints no report of another set unless --set names one, and
// the menu does not start (with the status of a refused start, which the
// driver shows on its screen).
TEST(KinprintCommand, AConfigurationSetNameWithAFolderIsNotUsed) {
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  tp.writeFile("KINCFG.DAT", "..\\EVIL\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n");
  const rw::test::ChildRun refused = run(tp, "names --output N.TXT");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(
                "kinprint: KINCFG.DAT names the set ..\\EVIL: a set name with a folder in it is not used"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(tp.fileExists("N.TXT"));
  EXPECT_EQ(run(tp, "names --set SAMPLE --output N.TXT").status, 0);
  EXPECT_TRUE(tp.fileExists("N.TXT"));

  const std::string status = tp.path("kinprint.status");
  rw::test::TmuxSession screen(
      rw::test::TmuxSession::recordingStatus(status, {rw::test::TmuxSession::binDirectory() + "/kinprint"}),
      tp.dir());
  EXPECT_EQ(rw::test::TmuxSession::recordedStatus(status), 255);
  const std::string pane = screen.historyHolding("a set name with a folder in it is not used");
  EXPECT_NE(pane.find("a set name with a folder in it is not used"), std::string::npos) << pane;
}

}  // namespace
}  // namespace rw::reports
