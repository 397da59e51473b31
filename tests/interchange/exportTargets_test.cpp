// What an export may write over: a new name or an earlier export, and
// nothing else. Every file of the package, of any set, by any spelling or
// link, and every file that is not GEDCOM stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "interchange/gedcomFile.h"
#include "interchangeSupport.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

class ExportTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    rw::test::useFreshSettings();
    test::copySample(tp);
    tp.writeFile("KINCFG.DAT", "SAMPLE\r\n");
    // A second set in the folder, whose bibliography happens to begin as
    // GEDCOM does: only its being the package's stops the export.
    tp.writeFile("OTHER.NAM", "SMITH, JOHN|1|1900|\r\n");
    tp.writeFile("OTHER.GEN", "1|||||||||||||||||||||||\r\n");
    tp.writeFile("OTHER.BBL", "0 HEAD notes copied from a GEDCOM file\r\n");
    tp.writeFile("INSTRUCT.DOC", "~BWelcome~b\r\n");
    tp.writeFile("KINDESK.HLP", "help\r\n");
    tp.writeFile("SAMPLE.LCK", "123\r\n");
    tp.writeFile("TMPFILES.LCK", "123\r\n");
    tp.writeFile("GEN.TMP", "kept new text\r\n");
    ::mkdir(tp.path("sub").c_str(), 0755);
    ::mkdir(tp.path("sub/inner").c_str(), 0755);
    tp.writeFile("sub/outside.ged", "a note\n");
    tp.writeFile("sub/D.NAM", "JONES, ANN|2|1910|\r\n");
    tp.dos.mapDrive('D', tp.path("sub"));
    ::symlink(tp.path("SAMPLE.NAM").c_str(), tp.path("LINK.GED").c_str());
    ::link(tp.path("OTHER.BBL").c_str(), tp.path("HARD.GED").c_str());
    ::mkfifo(tp.path("PIPE.GED").c_str(), 0644);
    tp.writeFile("OLD.GED", "0 HEAD\r\n1 SOUR OLD\r\n0 TRLR\r\n");
    tp.writeFile("BOM.GED",
                 "\xEF\xBB\xBF"
                 "0 HEAD\r\n0 TRLR\r\n");
  }
  rw::test::TestPlatform tp;
};

TEST_F(ExportTargets, OnlyANewNameOrAnEarlierExportIsWritten) {
  struct Case {
    const char* target;  // as given to the export
    const char* file;    // what is on disk, as the test reads it
    const char* says;    // part of the refusal; empty: the export is written
  };
  const Case cases[] = {
      {"OTHER.GEN", "OTHER.GEN", "the person file of the data file set OTHER"},
      {"other.nam", "OTHER.NAM", "the name index of the data file set OTHER"},
      {"OTHER.BBL", "OTHER.BBL", "the bibliography of the data file set OTHER"},
      {"HARD.GED", "OTHER.BBL", "the bibliography of the data file set OTHER"},
      {"LINK.GED", "SAMPLE.NAM", "the name index of the data file set SAMPLE"},
      {"SAMPLE.DAT", "SAMPLE.DAT", "the item headings of the data file set SAMPLE"},
      {"INSTRUCT.DOC", "INSTRUCT.DOC", "the instructions"},
      {"KINDESK.HLP", "KINDESK.HLP", "a help file"},
      {"SAMPLE.LCK", "SAMPLE.LCK", "the lock of the data file set SAMPLE"},
      {"TMPFILES.LCK", "TMPFILES.LCK", "the lock of the folder's temporary files"},
      {"GEN.TMP", "GEN.TMP", "a temporary file"},
      {"KINCFG.DAT", "KINCFG.DAT", "the configuration"},
      {"D:D.NAM", "sub/D.NAM", "the name index of the data file set D"},
      {"sub/inner/../D.NAM", "sub/D.NAM", "the name index of the data file set D"},
      {"sub/outside.ged", "sub/outside.ged", "is not a GEDCOM file"},
      {"sub/inner/../outside.ged", "sub/outside.ged", "is not a GEDCOM file"},
      {"sub", "sub/D.NAM", "is a folder"},
      {"PIPE.GED", "sub/D.NAM", "is not a plain file (a pipe or a device)"},
      {"OTHER.LCK", "OTHER.LCK",
       "is named as one of ROOTWEAVE's own files, the lock of the data file set OTHER"},
      {"NEW.NAM", "NEW.NAM", "the name index of the data file set NEW"},
      {"OTHER.JNL", "OTHER.JNL", "the journal of an unfinished change of the data file set OTHER"},
      {"KINCFG.JNL", "KINCFG.JNL", "the journal of an unfinished setup save"},
      {"SAMPLE.NA$", "SAMPLE.NA$", "a file prepared to replace the name index of the data file set SAMPLE"},
      {"KINPRINT.TMP", "KINPRINT.TMP", "a temporary file"},
      {"OLD.GED", "OLD.GED", ""},
      {"BOM.GED", "BOM.GED", ""},
      {"NEW.GED", "NEW.GED", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string before = tp.readFile(c.file);
    const bool existed = tp.fileExists(c.file);
    const JobResult r = exportDataSet("SAMPLE", c.target);
    if (*c.says) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
      EXPECT_NE(r.message.find("nothing was written"), std::string::npos) << r.message;
      EXPECT_EQ(tp.readFile(c.file), before);
      EXPECT_EQ(tp.fileExists(c.file), existed);
    } else {
      EXPECT_TRUE(r.ok) << r.message;
      EXPECT_EQ(tp.readFile(c.file).rfind("0 HEAD", 0), 0u);
      EXPECT_NE(tp.readFile(c.file).find("INDI"), std::string::npos);
    }
  }
  struct stat st;
  EXPECT_EQ(::lstat(tp.path("LINK.GED").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left alone";
}

}  // namespace
}  // namespace rw::interchange
