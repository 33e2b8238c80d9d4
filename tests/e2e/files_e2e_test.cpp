// SAVE, RESTORE and FILE run as a user would: the files in the working directory, the messages,
// and writes that fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

const std::array<std::string, 6> kNames = {"a.dat", "b.dat", "c.dat", "ia.dat", "ib.dat", "ic.dat"};

/// The message texts shown after the first line that starts with prefix, with the bells.
std::vector<std::string> shown_after(const SessionResult& result, const std::string& prefix) {
  return only(lines_from(result.trace, prefix), {"bell", "text 100,3050 "});
}

TEST(DataFiles, SavedFilesRestoreInANewRunAndViewWithFile) {
  VexaSession session;
  const SessionResult saved = session.run(key_script("save_sinx_cosx"));
  ASSERT_EQ(saved.status, 0);
  EXPECT_EQ(shown_after(saved, message_call_wide("saving A to A.DAT")),
            (std::vector<std::string>{
                message_call_wide("saving A to A.DAT"), message_call_wide("saving B to B.DAT"),
                message_call_wide("saving C to C.DAT"), message_call_wide("saving IA to IA.DAT"),
                message_call_wide("saving IB to IB.DAT"), message_call_wide("saving IC to IC.DAT"),
                message_call_wide(" "), message_call_wide(" ")}));  // then EXIT's first key
  for (const std::string& name : kNames) {
    const std::size_t size = read_file(session.path(name)).size();
    EXPECT_TRUE(size >= 3840 && size <= 4096) << name << " " << size;
  }
  const std::string a_dat = read_file(session.path("a.dat"));

  // A new run: RESTORE draws all three panels; FILE shows a.dat as a first window with the prompt.
  const SessionResult restored = session.run(key_script("restore_file_save"));
  ASSERT_EQ(restored.status, 0);
  // From RESTORE's last file up to FILE's prompt, so that FILE's own drawing of A does not count.
  std::vector<std::string> restore =
      lines_from(restored.trace, message_call_wide("restoring IC from IC.DAT"));
  restore.erase(
      std::find(restore.begin(), restore.end(), message_call_wide("Enter file name below")),
      restore.end());
  for (const char* panel_erase : {"fill 200,5000 ", "fill 200,14200 ", "fill 200,23400 "}) {
    EXPECT_FALSE(only(restore, {panel_erase}).empty()) << panel_erase;
  }
  const std::vector<std::string> file =
      shown_after(restored, message_call_wide("Enter file name below"));
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file[2], message_call_wide("S to scroll any key stops"));
  EXPECT_EQ(file[3], message_call_wide(" "));
  // FILE left A as saved and cleared IA, which was 0 already: the second SAVE is the same.
  EXPECT_EQ(read_file(session.path("a.dat")), a_dat);
  EXPECT_EQ(restored.out, "\n");
}

TEST(DataFiles, RestoreWithoutIcDatStopsThereAndRedrawsNothing) {
  VexaSession session;
  // Every file but ic.dat holds the numbers 0 to 255, a line each.
  for (const std::string& name : kNames) {
    if (name != "ic.dat") write_file(session.path(name), script_fixture("counting.dat"));
  }
  const SessionResult result = session.run(key_script("restore"));
  const std::vector<std::string> after =
      lines_from(result.trace, message_call_wide("restoring IC from IC.DAT"));
  EXPECT_EQ(only(after, {"bell", "text 100,3050 "}),
            (std::vector<std::string>{message_call_wide("restoring IC from IC.DAT"), "bell",
                                      message_call_wide("ERROR READING DATA FILE"),
                                      message_call_wide(" ")}));
  EXPECT_TRUE(only(after, {"fill 200,"}).empty());
  EXPECT_EQ(result.out, "\n\a");
}

TEST(DataFiles, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporary) {
  VexaSession session;
  for (const std::string& name : kNames) write_file(session.path(name), "old " + name + "\n");
  const std::vector<std::string> before = names_in(session.directory());
  // A file-size limit of 1 kB (2 kB where blocks are 1 kB) makes the first data file's write
  // fail part way, for root too. The trace goes through a pipe, which the limit does not reach.
  const SessionResult result = session.run_shell(
      "rm -f trace.txt; mkfifo trace.fifo; cat trace.fifo > trace.txt & "
      "(trap '' XFSZ; ulimit -f 2; GSX_TRACE=trace.fifo exec \"$VEXA\"); status=$?; wait; "
      "rm trace.fifo; exit $status",
      kPastStartUp + "A=SINX\nSAVE\nEXIT\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(shown_after(result, message_call_wide("saving A to A.DAT")),
            (std::vector<std::string>{message_call_wide("saving A to A.DAT"), "bell",
                                      message_call_wide("ERROR WRITING DATA FILE"),
                                      message_call_wide(" ")}));
  for (const std::string& name : kNames) {
    EXPECT_EQ(read_file(session.path(name)), "old " + name + "\n") << name;
  }
  std::vector<std::string> now = names_in(session.directory());
  std::erase(now, "trace.txt");
  EXPECT_EQ(now, before);
}

}  // namespace
}  // namespace vexa::test
