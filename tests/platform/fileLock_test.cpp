#include "platform/fileLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/testPlatform.h"

namespace rw::platform {
namespace {

using Status = FileLock::Status;

TEST(FileLock, HolderIsRecordedAndASecondLockIsRefused) {
  test::TestPlatform tp;
  auto first = FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(first.status, Status::Held);
  EXPECT_FALSE(first.lock->inherited());
  EXPECT_EQ(tp.readFile("SAMPLE.LCK"), std::to_string(currentProcessId()) + "\r\n");

  // flock locks of two opens conflict even within one process.
  auto second = FileLock::acquire("sample.lck");
  EXPECT_EQ(second.status, Status::InUse);
  EXPECT_EQ(second.lock, nullptr);
  EXPECT_EQ(second.holder, currentProcessId());

  // Destroying the lock object is the whole release; while it lived, this third acquire would get
  // InUse like the second.
  first.lock.reset();
  auto third = FileLock::acquire("SAMPLE.LCK");
  EXPECT_EQ(third.status, Status::Held) << "released with its owner";
}

TEST(FileLock, LeftOverLockFileOfADeadRunDoesNotBlock) {
  test::TestPlatform tp;
  // No process holds a lock on this file, so the number in it does not count and is replaced as a
  // whole.
  tp.writeFile("SAMPLE.LCK", "999999\r\n");
  auto a = FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(a.status, Status::Held);
  EXPECT_EQ(tp.readFile("SAMPLE.LCK"), std::to_string(currentProcessId()) + "\r\n");
}

TEST(FileLock, LockFileThatCannotBeMadeIsUnavailable) {
  test::TestPlatform tp;
  EXPECT_EQ(FileLock::acquire("NOFOLDER\\SAMPLE.LCK").status, Status::Unavailable);
  tp.writeFile("ELSEWHERE.TXT", "");
  ASSERT_EQ(::symlink(tp.path("ELSEWHERE.TXT").c_str(), tp.path("LINKED.LCK").c_str()), 0);
  EXPECT_EQ(FileLock::acquire("LINKED.LCK").status, Status::Unavailable) << "a link is not followed";
  EXPECT_EQ(tp.readFile("ELSEWHERE.TXT"), "");
}

// A handover names a descriptor; it counts only when that descriptor's open
// file holds the lock of the very file asked for.
TEST(FileLock, HandoverVariableIsCheckedNotTrusted) {
  test::TestPlatform tp;
  auto held = FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(held.status, Status::Held);
  const int other = ::open(tp.path("SAMPLE.LCK").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  tp.writeFile("OTHER.LCK", "");
  const int wrongFile = ::open(tp.path("OTHER.LCK").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(wrongFile, 0);
  // The entries are a second open of the right file, a word that is no number, descriptor 1 and an
  // open of another file.
  const std::string forged = std::to_string(other) + ",x,1," + std::to_string(wrongFile);
  ::setenv(detail::kLockVariable, forged.c_str(), 1);
  auto attempt = FileLock::acquire("SAMPLE.LCK");
  ::unsetenv(detail::kLockVariable);
  EXPECT_EQ(attempt.status, Status::InUse) << "another open of the lock file does not share the lock";
  ::close(other);
  ::close(wrongFile);
}

// A program that the driver started takes a handed-over lock as often as
// its jobs need it: letting one go leaves the parent's lock to be had again.
TEST(FileLock, AHandedOverLockCanBeTakenAgain) {
  test::TestPlatform tp;
  auto parent = FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(parent.status, Status::Held);
  // The driver's handover: a duplicate of its descriptor, named in the variable.
  ASSERT_EQ(detail::heldLockDescriptors().size(), 1u);
  const int dup = ::dup(detail::heldLockDescriptors()[0]);
  ASSERT_GE(dup, 3);
  ::setenv(detail::kLockVariable, std::to_string(dup).c_str(), 1);
  for (int job = 1; job <= 3; ++job) {
    auto child = FileLock::acquire("SAMPLE.LCK");
    EXPECT_EQ(child.status, Status::Held) << "job " << job;
    if (child.lock) {
      EXPECT_TRUE(child.lock->inherited());
    }
  }
  ::unsetenv(detail::kLockVariable);
  ::close(dup);
}

}  // namespace
}  // namespace rw::platform
