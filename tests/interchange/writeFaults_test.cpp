// A full disk, a failed rename and too little room for the temporary file,
// through the test doubles: no partial GEDCOM file, no half-made set.
#include <gtest/gtest.h>

#include <string>

#include "interchange/gedcomFile.h"
#include "interchangeSupport.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

struct WriteFaults : ::testing::Test {
  rw::test::TestPlatform tp;
  void SetUp() override {
    rw::test::useFreshSettings();
    test::copySample(tp);
  }
  bool anyFileOf(const std::string& base) {
    for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".DAT", ".LOG"})
      if (tp.fileExists(base + ext)) return true;
    return false;
  }
};

TEST_F(WriteFaults, AFullDiskLeavesNoGedcomFile) {
  tp.dos.writeBudget = 2000;
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("cannot write OUT.GED"), std::string::npos) << r.message;
  EXPECT_FALSE(tp.fileExists("OUT.GED"));
  EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
}

TEST_F(WriteFaults, AFailedRenameKeepsTheOldGedcomFile) {
  tp.writeFile("OUT.GED", "old\r\n");
  tp.dos.failRenameAt = 1;
  tp.keys.enter();  // the replacement's message may wait for Enter
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(tp.readFile("OUT.GED"), "old\r\n");
}

// The entry files go through the block writer: a replacement that fails
// there keeps the finished text where the message says it is.
TEST_F(WriteFaults, AFailedRenameOfAnEntryFileKeepsItsFinishedText) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  tp.dos.failRenameAt = 3;  // .NAM, .GEN, then .BIO
  tp.keys.enter();
  const JobResult r = importGedcomFile("OUT.GED", "NEW");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("the finished text is in KINPORT.TMP"), std::string::npos) << r.message;
  EXPECT_TRUE(tp.fileExists("KINPORT.TMP"));
}

// The space check weighs the file to be replaced (a new file passes it).
TEST_F(WriteFaults, NoRoomForTheTemporaryFile) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  const std::string before = tp.readFile("OUT.GED");
  tp.dos.setFreeBytes(100);
  tp.keys.enter();  // after "NOT ENOUGH DISK SPACE!"
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("cannot create a temporary file for OUT.GED"), std::string::npos) << r.message;
  EXPECT_EQ(tp.readFile("OUT.GED"), before);
  EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
}

TEST_F(WriteFaults, ADiskThatFillsHalfwayThroughAnImportLeavesNoHalfSet) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  for (long long budget : {100LL, 3000LL, 6000LL, 12000LL}) {
    tp.dos.writeBudget = budget;
    const JobResult r = importGedcomFile("OUT.GED", "NEW");
    EXPECT_FALSE(r.ok) << budget;
    EXPECT_FALSE(anyFileOf("NEW")) << budget;
    EXPECT_FALSE(tp.fileExists("KINPORT.TMP")) << budget;
  }
  tp.dos.writeBudget = -1;
  EXPECT_TRUE(importGedcomFile("OUT.GED", "NEW").ok);
}

}  // namespace
}  // namespace rw::interchange
