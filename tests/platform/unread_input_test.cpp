// The offset of a regular file given back when a signal ends the program.

#include "platform/pc/unread_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace platform::test {
namespace {

TEST(UnreadInput, SignalsThatEndTheProgramGiveTheFileBackFirst) {
  const vexa::test::TempDir dir("vexa-unread");
  vexa::test::write_file(dir.file("keys"), "0123456789");
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    // A child shares the open file with the test, offset and all, as a shell's commands do.
    const int fd = ::open(dir.file("keys").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char block[8];
      if (::read(fd, block, sizeof block) != 8) ::_exit(2);
      note_unread_input(fd, 3);
      ::raise(signal_number);
      ::_exit(3);  // not reached: the signal ends the child
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 3);
    ::close(fd);
  }
}

TEST(UnreadInput, EndingGivesBackAndForgets) {
  const vexa::test::TempDir dir("vexa-unread");
  vexa::test::write_file(dir.file("keys"), "0123456789");
  const int fd = ::open(dir.file("keys").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char block[10];
  ASSERT_EQ(::read(fd, block, sizeof block), 10);
  note_unread_input(fd, 4);
  end_unread_input();
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 4);
  // Forgotten: a later end leaves the file where it is, and the signals their default action.
  ASSERT_EQ(::read(fd, block, 2), 2);
  end_unread_input();
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 6);
  struct sigaction action {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &action), 0);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
  ::close(fd);
}

}  // namespace
}  // namespace platform::test
