/*
 * Runs InterfaceFile against real files in a scratch directory and reads them back by name, often
 * while they are still open. That works because the class writes through an unbuffered stream, so
 * the bytes are with the system once commit() returns. The tests go from holding and committing
 * records, through closing and deleting, to names and disks that refuse. The last one changes a
 * limit and a signal action of the whole process and restores both before it checks the outcome.
 */
#include "console/interface_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>  // file size limits and device nodes of tests below
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;
using test_support::WriteFile;

// A scratch directory of its own for every test.
class InterfaceFileTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without its directory.
  void SetUp() override { ASSERT_TRUE(dir_.made()); }
  fs::path file(const char* name) const { return dir_.path() / name; }

  test_support::ScratchDir dir_{"curvex-ifile"};
};

TEST_F(InterfaceFileTest, OpeningTruncatesAnExistingFile) {
  const fs::path path = file("run.dat");
  WriteFile(path, "an earlier interface file\n");
  InterfaceFile out;
  ASSERT_EQ(out.open(path.string()), 0);
  EXPECT_TRUE(out.is_open());
  EXPECT_EQ(out.path(), path.string());
  EXPECT_EQ(ReadFile(path), "");
}

TEST_F(InterfaceFileTest, RecordsReachTheFileOnlyWhenCommitted) {
  const fs::path path = file("run.dri");
  InterfaceFile out;
  ASSERT_EQ(out.open(path.string()), 0);

  // A1 of "H" and I1 of 2 between the literals make TYAPHSXX=2, and the layout adds the line end.
  // write_raw() adds none, so its text brings its own.
  out.write(R"("TYAP", A1, "SXX=", I1)", {"H", 2});
  out.write_raw("RAW RECORD\n");
  EXPECT_EQ(out.pending(), "TYAPHSXX=2\nRAW RECORD\n");
  EXPECT_EQ(ReadFile(path), "");

  EXPECT_TRUE(out.commit());
  EXPECT_EQ(out.pending(), "");
  EXPECT_EQ(ReadFile(path), "TYAPHSXX=2\nRAW RECORD\n");

  out.write(R"("DROPPED")");
  out.discard();
  out.write(R"("SECOND")");
  EXPECT_TRUE(out.commit());
  EXPECT_TRUE(out.commit());  // nothing held: nothing written twice
  EXPECT_EQ(ReadFile(path), "TYAPHSXX=2\nRAW RECORD\nSECOND\n");
  EXPECT_TRUE(out.close());
  EXPECT_FALSE(out.is_open());
  EXPECT_EQ(ReadFile(path), "TYAPHSXX=2\nRAW RECORD\nSECOND\n");
}

TEST_F(InterfaceFileTest, AnEndInTheMiddleOfACurveLeavesOnlyWholeCurves) {
  const fs::path by_close = file("closed.dat");
  const fs::path by_end = file("ended.dat");
  {
    InterfaceFile out;
    ASSERT_EQ(out.open(by_close.string()), 0);
    out.write(R"("CURVE 1")");
    ASSERT_TRUE(out.commit());
    out.write(R"("HALF OF CURVE 2")");
    EXPECT_TRUE(out.close());
  }
  {
    // Without a close() the destructor runs at the brace, and it has to drop the half curve just
    // as close() does.
    InterfaceFile out;
    ASSERT_EQ(out.open(by_end.string()), 0);
    out.write(R"("CURVE 1")");
    ASSERT_TRUE(out.commit());
    out.write(R"("HALF OF CURVE 2")");
  }  // the program ends with the file open
  EXPECT_EQ(ReadFile(by_close), "CURVE 1\n");
  EXPECT_EQ(ReadFile(by_end), "CURVE 1\n");
}

TEST_F(InterfaceFileTest, OpeningAnotherFileClosesTheFirstAsItStands) {
  InterfaceFile out;
  ASSERT_EQ(out.open(file("first.dat").string()), 0);
  out.write(R"("FIRST")");
  ASSERT_TRUE(out.commit());
  out.write(R"("NOT COMMITTED")");
  // The held record has to be dropped before the second file opens, or NOT COMMITTED would land in
  // second.dat.
  ASSERT_EQ(out.open(file("second.dat").string()), 0);
  EXPECT_EQ(out.pending(), "");
  out.write(R"("SECOND")");
  ASSERT_TRUE(out.commit());
  EXPECT_TRUE(out.close());
  EXPECT_EQ(ReadFile(file("first.dat")), "FIRST\n");
  EXPECT_EQ(ReadFile(file("second.dat")), "SECOND\n");
}

TEST_F(InterfaceFileTest, CloseAndDeleteRemovesTheFile) {
  const fs::path path = file("empty.mqf");
  InterfaceFile out;
  ASSERT_EQ(out.open(path.string()), 0);
  out.write(R"("HEADER ONLY")");
  out.close_and_delete();
  EXPECT_FALSE(out.is_open());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(InterfaceFileTest, DeletingAnEmptyFileLeavesWhatIsNotThatFile) {
  // Another file put in its place since the opening survives.
  {
    const fs::path path = file("run.dat");
    InterfaceFile out;
    ASSERT_EQ(out.open(path.string()), 0);
    WriteFile(file("other.dat"), "another program's file\n");
    // The name now leads to another file while out still holds the one it opened, so the two
    // identities differ and nothing is deleted. Writing into run.dat directly would keep the same
    // file, which would then be deleted.
    fs::rename(file("other.dat"), path);
    out.close_and_delete();
    EXPECT_EQ(ReadFile(path), "another program's file\n");
  }
#ifndef _WIN32
  // A device the name leads to survives: a node of our own, like /dev/null.
  const fs::path device = file("null.dat");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here (not root)";
  InterfaceFile out;
  // Here the stream and the name are the same file, so it is the check for a regular file that
  // keeps the node.
  ASSERT_EQ(out.open(device.string()), 0);
  out.close_and_delete();
  EXPECT_TRUE(fs::is_character_file(device));
#endif
}

TEST_F(InterfaceFileTest, AFileThatCannotBeOpenedGivesTheSystemsErrorNumber) {
  InterfaceFile out;
  EXPECT_EQ(out.open(file("no-such-dir/run.dat").string()), ENOENT);
  EXPECT_FALSE(out.is_open());
  out.write(R"("NOWHERE")");
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(out.pending(), "");
  EXPECT_TRUE(out.close());  // nothing was open: nothing failed
}

TEST_F(InterfaceFileTest, ANameWithANulByteIsNoFileAndTouchesNone) {
  // The part before the NUL names a file that must survive.
  const fs::path before_nul = file("run.sum");
  WriteFile(before_nul, "the summary file\n");
  InterfaceFile out;
  // The NUL is added as a string of length 1, since a literal that starts with it would count as
  // empty. As a C string the name would end at run.sum, and opening that for writing would empty
  // it.
  EXPECT_EQ(out.open(before_nul.string() + std::string(1, '\0') + ".dat"), EINVAL);
  EXPECT_FALSE(out.is_open());
  EXPECT_EQ(ReadFile(before_nul), "the summary file\n");
  out.close_and_delete();
  EXPECT_TRUE(fs::exists(before_nul));
}

TEST_F(InterfaceFileTest, AFullDiskIsReportedNotPassedOverSilently) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  InterfaceFile out;
  // The device opens normally and refuses writes as a full disk does, so the failure first shows
  // at commit(). close() fails as well because the stream keeps its error mark.
  ASSERT_EQ(out.open("/dev/full"), 0);
  out.write(R"("CURVE 1")");
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(out.pending(), "");
  out.write(R"("CURVE 2")");
  EXPECT_FALSE(out.commit());
  EXPECT_FALSE(out.close());
}

#ifndef _WIN32  // a file size limit (RLIMIT_FSIZE): POSIX only
// The file size limit lets a commit reach the file only in part, as a disk that
// fills up in the middle of a curve does.
TEST_F(InterfaceFileTest, ACommitRefusedHalfWayIsTakenBackFromTheFile) {
  const fs::path path = file("run.dat");
  InterfaceFile out;
  ASSERT_EQ(out.open(path.string()), 0);
  out.write(R"("CURVE 1")");
  ASSERT_TRUE(out.commit());

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process; when it is ignored, the write fails with an error
  // instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // Just the soft limit is lowered, so that it can be raised again without privileges.
  rlimit tight = saved;
  tight.rlim_cur = 8 + 5;  // "CURVE 1\n" and five characters more
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  out.write(R"("CURVE 2 IS LONGER THAN THE LIMIT")");
  // Kept in a variable so that the limit and the signal action are restored before anything is
  // checked or reported.
  const bool refused_commit = out.commit();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(refused_commit);
  EXPECT_EQ(ReadFile(path), "CURVE 1\n");
  // The file is back to 8 bytes. Had its length been cut but not the write position, this record
  // would start at byte 13 and leave a gap of zero bytes before it.
  out.write(R"("CURVE 3")");
  EXPECT_TRUE(out.commit());
  EXPECT_EQ(ReadFile(path), "CURVE 1\nCURVE 3\n");
  EXPECT_FALSE(out.close()) << "the refused commit is reported again on closing";
}
#endif

}  // namespace
}  // namespace curvex
