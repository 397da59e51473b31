// The store reports a fault as an outcome and leaves the screen alone:
// no alert drawn, no key read, no pause, whatever the disk does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/fileLock.h"
#include "platform/video.h"
#include "store/dataSetLock.h"
#include "store/dataText.h"
#include "store/nameIndex.h"
#include "store/outcome.h"
#include "store/personFile.h"
#include "store/tempFiles.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

class StoreOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshSettings("SAMPLE");
    // Ample space by default, so that only the tests that lower it meet the space check's refusal.
    tp.dos.setFreeBytes(10'000'000);
    tp.writeFile("SAMPLE.NAM", "SMITH JOHN|12|1 JAN 1900|A\r\n");
    // A screen full of something, so that any drawing shows.
    for (int row = 1; row <= 25; ++row) {
      tp.video.gotoXY(1, row);
      tp.video.writeCharAttr(static_cast<std::uint8_t>('A' + row % 26), 0x1E, 80);
    }
    // The queued keys are there to be left alone: a store that did wait would take one, and
    // untold() would see the count rise above 0.
    tp.keys.enter().enter();  // what an alert would take
  }
  // The operation's outcome, checked to have drawn and waited for nothing.
  Outcome untold(const std::function<Outcome()>& operation) {
    const std::string before = tp.video.screenText();
    Outcome o = operation();
    EXPECT_EQ(tp.video.screenText(), before) << "the store drew on the screen";
    EXPECT_EQ(tp.keys.consumed(), 0u) << "the store read a key";
    EXPECT_EQ(tp.clock.pauses, 0) << "the store paused";
    return o;
  }
  // The new line is 16 bytes on disk once its newline has become CR LF.
  Outcome rewriteIndex() { return replaceContent("NAME.TMP", "SAMPLE.NAM", std::string("JONES ANN|13||\n")); }

  test::TestPlatform tp;
};

TEST_F(StoreOutcomeTest, ADiskThatCannotHoldASecondCopyIsNoSpace) {
  tp.dos.setFreeBytes(10);
  const Outcome o = untold([&] { return rewriteIndex(); });
  EXPECT_EQ(o.what, Happened::noSpace);
  EXPECT_EQ(o.file, "SAMPLE.NAM");
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "SMITH JOHN|12|1 JAN 1900|A\r\n");
}

TEST_F(StoreOutcomeTest, AnUnreadableFreeSpaceIsSpaceUnknown) {
  platform::DiskFree broken;
  // A cluster size of 0xFFFF sectors marks a report that could not be had, not a real size, so no
  // free space may be worked out from it.
  broken.sectorsPerCluster = 0xFFFF;
  tp.dos.free = broken;
  EXPECT_EQ(untold([&] { return checkDiskSpace("SAMPLE.NAM"); }).what, Happened::spaceUnknown);
}

TEST_F(StoreOutcomeTest, AFailedRenameKeepsTheTemporaryFileAndSaysWhy) {
  tp.dos.failRenameAt = 1;
  const Outcome o = untold([&] { return rewriteIndex(); });
  EXPECT_EQ(o.what, Happened::notReplaced);
  EXPECT_EQ(o.file, "SAMPLE.NAM");
  EXPECT_EQ(o.keptIn, "NAME.TMP");
  EXPECT_FALSE(o.reason.empty());
  // The temporary file is complete at this point and holds the only copy of the new content, so it
  // stays and keptIn names it.
  EXPECT_EQ(tp.readFile("NAME.TMP"), "JONES ANN|13||\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "SMITH JOHN|12|1 JAN 1900|A\r\n");
}

TEST_F(StoreOutcomeTest, AFullDiskInMidWriteIsNotWritten) {
  // Five bytes of the 16 fit, so the write breaks off inside the name. The half-written file is
  // worthless and must go, unlike the finished one after a failed rename.
  tp.dos.writeBudget = 5;
  const Outcome o = untold([&] { return rewriteIndex(); });
  tp.dos.writeBudget = -1;
  EXPECT_EQ(o.what, Happened::notWritten);
  EXPECT_FALSE(tp.fileExists("NAME.TMP"));
}

TEST_F(StoreOutcomeTest, AFolderThatCannotBeFlushedIsDoneWithANote) {
  tp.dos.failFolderSyncAt = 1;
  const Outcome o = untold([&] { return rewriteIndex(); });
  EXPECT_EQ(o.what, Happened::doneNotFlushed);
  EXPECT_TRUE(o.ok());
  EXPECT_FALSE(o.reason.empty());
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "JONES ANN|13||\r\n");
}

TEST_F(StoreOutcomeTest, ACtrlZInsideTheFileIsEndMarkAtItsByte) {
  // The literal is split after \x1a because a hex escape takes in each hex digit that follows, and
  // the B would become part of it.
  tp.writeFile("SAMPLE.NAM",
               "A|1||\r\n\x1a"
               "B|2||\r\n");
  const Outcome o = untold([&] { return appendDataLine("SAMPLE.NAM", "C|3||"); });
  EXPECT_EQ(o.what, Happened::endMark);
  // The first line fills bytes 0 to 6, five characters and CR LF, so the mark stands at byte 7,
  // counted from 0.
  EXPECT_EQ(o.at, 7);
  EXPECT_TRUE(o.refusal());
}

TEST_F(StoreOutcomeTest, ALockAnotherProgramTookIsLockLost) {
  const DataSetLock ours = lockDataSet(settings());
  ASSERT_TRUE(ours.held()) << ours.refusal();
  std::filesystem::remove(tp.path("SAMPLE.LCK"));  // deleted behind our back, and taken
  auto other = platform::FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  // The object ours still exists, but the lock file now belongs to the second holder, so the
  // rewrite has to look at the lock again rather than rely on having taken it once.
  const Outcome o = untold([&] { return rewriteIndex(); });
  EXPECT_EQ(o.what, Happened::lockLost);
  EXPECT_EQ(o.file, "SAMPLE.NAM");
  EXPECT_TRUE(o.refusal());
}

TEST_F(StoreOutcomeTest, ANameTheIndexCannotTakeIsNameNotAdded) {
  NameIndex names;
  std::string number;
  tp.dos.writeBudget = 3;
  const Outcome o = untold([&] { return names.appendName("JONES ANN", number, "", ""); });
  tp.dos.writeBudget = -1;
  EXPECT_EQ(o.what, Happened::nameNotAdded);
  EXPECT_EQ(o.subject, "JONES ANN");
  // No number is handed out for a name that did not reach the file.
  EXPECT_TRUE(number.empty());
}

TEST_F(StoreOutcomeTest, AFailedReadOfAPersonOnFileIsNoFile) {
  // Nothing to read: the record of a person on file cannot be rewritten.
  const Outcome o = untold([&] { return replacePersonRecord("12", "12|||||||||||||||||||||||"); });
  EXPECT_EQ(o.what, Happened::noFile);
  EXPECT_EQ(o.file, "SAMPLE.GEN");
}

}  // namespace
}  // namespace rw
