// The data file set lock across processes: a child program started by the
// holder shares its lock; any other process is refused and told the holder.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/fileLock.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

extern char** environ;

namespace rw::test {
namespace {

using platform::FileLock;

class LockHandover : public ::testing::Test {
 protected:
  LockHandover() {
    // The real process starting, not the recording double.
    host.mapDrive('C', tp.dir());
    platform::installDos(&host);
  }
  ~LockHandover() override { platform::installDos(&tp.dos); }
  std::string probe() const { return TmuxSession::binDirectory() + "/lockProbe"; }

  TestPlatform tp;
  platform::Dos host;
};

TEST_F(LockHandover, ChildOfTheHolderSharesTheLock) {
  auto held = FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(held.status, FileLock::Status::Held);
  EXPECT_EQ(platform::dos().spawn(probe(), {"SAMPLE.LCK"}), 10);
  EXPECT_EQ(FileLock::acquire("SAMPLE.LCK").status, FileLock::Status::InUse)
      << "the child's end did not take the parent's lock away";
  EXPECT_EQ(platform::dos().spawn(probe(), {"OTHER.LCK"}), 11) << "another set is the child's own";
}

TEST_F(LockHandover, ProcessThatIsNotAChildOfTheHolderIsRefused) {
  auto held = FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(held.status, FileLock::Status::Held);
  // Started around the handover, as an unrelated program would be.
  std::string arg = "SAMPLE.LCK";
  std::vector<char*> argv{const_cast<char*>("lockProbe"), arg.data(), nullptr};
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, probe().c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char buffer[32] = {};
  const ssize_t n = ::read(out[0], buffer, sizeof buffer - 1);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 20);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer), std::to_string(platform::currentProcessId()) + "\n");
}

}  // namespace
}  // namespace rw::test
