// File faults met by the whole dialogue: an output directory that cannot be
// written, and a disk that is full when a curve is written. The run is the
// one-exchanger run of the session fixtures, in a scratch directory. The faults
// are made with a read-only mount and a device node: POSIX only.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/record.h"
#include "run/curvex.h"
#include "tests/support/scratch.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

class FileFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    scratch_ = dir_.path();
    fs::copy_file(fs::path(CURVEX_SOURCE_DIR) / "tests/sessions/fixtures/robust-exchanger.sum",
                  scratch_ / "RUN.sum");
    test_support::WriteFile(scratch_ / "CURVEX.NAM", "Name file of the run\nRUN\n");
    here_ = std::make_unique<test_support::CurrentDirectory>(scratch_);
  }
  void TearDown() override {
    here_.reset();
    // Before the scratch directory goes: a mount inside it, and a directory it may not enter.
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::permissions(scratch_ / "ro", fs::perms::owner_all, ec);
  }

  // The transcript after the 22 banner lines; the run must end with `status`.
  std::string Run(const std::string& answers, int status = kExitNormal) {
    std::istringstream in(answers);
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(RunCurvex(console), status);
    std::string text = out.str();
    std::size_t at = 0;
    for (int i = 0; i < 22 && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
    return at == std::string::npos ? text : text.substr(at);
  }

  test_support::ScratchDir dir_{"curvex-faults"};
  fs::path scratch_;
  std::unique_ptr<test_support::CurrentDirectory> here_;
  std::string mounted_;
};

constexpr const char* kToOutputQuestion =
    " Enter ? at any prompt for help.\n"
    " Please enter the required interface. (D-RAX, QELS, M-QELS or QERN) >   \n"
    " Please select the units to display the data. (SI, ENG or MET) >   \n"
    " Please enter the output file name. (Default is RUN.dri)\n"
    " >   \n";

TEST_F(FileFaultTest, AnOutputDirectoryThatCannotBeWrittenGivesTheOpeningErrorAndTheQuestionAgain) {
  const fs::path ro = scratch_ / "ro";
  fs::create_directory(ro);
  int expected_error = 0;
  if (::geteuid() != 0) {
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    expected_error = EACCES;
  } else {  // permissions do not stop root: a read-only file system does
    if (::mount("tmpfs", ro.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
      GTEST_SKIP() << "root, but cannot mount a read-only file system here";
    mounted_ = ro.string();
    expected_error = EROFS;
  }
  const std::string transcript = Run("D-RAX\nSI\nro/out\nEXIT\n");
  EXPECT_EQ(transcript, std::string(kToOutputQuestion) + " Error " +
                            render_layout("I12", {expected_error}).substr(0, 12) +
                            " opening file " + (ro / "out.dri").string() +
                            " for output.\n"
                            "  \n"
                            " Please enter the output file name. (Default is RUN.dri)\n"
                            " > ");
  EXPECT_FALSE(fs::exists(ro / "out.dri"));
}

TEST_F(FileFaultTest, AFullDiskIsToldAndTheCurveIsNotCounted) {
  // A device node like /dev/full of our own: every write to it finds the disk full.
  const fs::path full = scratch_ / "full.dri";
  if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here (not root)";
  const std::string transcript =
      Run("D-RAX\nSI\nfull\nY\nE-1\n1\nN\nProblem\n\nHot fluid\nN\nN\n", kExitCurveNotWritten);
  const std::string name = full.string();
  EXPECT_NE(transcript.find(" File " + name + " already exists.\n"), std::string::npos);
  EXPECT_NE(transcript.find(" File " + name + " opened for output.\n"), std::string::npos);
  // Told in one sentence where the curve would have been reported written,
  // then the dialogue goes on; the refused curve is not counted, so the file,
  // left without a curve, is closed without a second complaint.
  const std::string told = "  \n Interface file " + name +
                           " could not be written.\n"
                           "  \n Do you want to select another heat curve? (Y/N) >   \n"
                           " Interface file is complete.\n"
                           "  \n Do you want to create another interface file? (Y/N) > ";
  ASSERT_GE(transcript.size(), told.size());
  EXPECT_EQ(transcript.substr(transcript.size() - told.size()), told);
  EXPECT_EQ(transcript.find("Data for curve has been written"), std::string::npos);
  EXPECT_EQ(transcript.find("could not be written"), transcript.rfind("could not be written"));
  // An empty interface file is deleted when it is closed, but a device is no file of ours.
  EXPECT_TRUE(fs::is_character_file(full));
}

}  // namespace
}  // namespace curvex
#endif  // _WIN32
