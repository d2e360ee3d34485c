/*
 * Drives the complete program through scripted answers in a scratch current directory, then checks
 * the exit status together with the console transcript, or the summary file name left in the
 * shared record.
 */
#include "run/curvex.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "curves/shared_records.h"
#include "run/banner.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

class RunCurvexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.made());
    scratch_ = directory_.path();
    // The run looks for its files in the current directory, so each test enters its own scratch
    // directory and TearDown leaves it again before that directory's owner is destroyed.
    in_directory_.emplace(scratch_);
  }
  void TearDown() override { in_directory_.reset(); }

  // Runs the driver; returns its status and the transcript after the banner.
  std::pair<int, std::string> Run(const std::string& answers) {
    test_support::ScriptedConsole session(answers);
    const int status = RunCurvex(session.console);
    // The banner is cut by size: kBannerLines lines of kBannerWidth characters, each with one more
    // for the newline. A banner line of another width would shift every expected transcript.
    return {status, session.transcript().substr(kBannerLines * (kBannerWidth + 1))};
  }

  test_support::ScratchDir directory_{"curvex-driver"};
  std::optional<test_support::CurrentDirectory> in_directory_;
  fs::path scratch_;
};

TEST_F(RunCurvexTest, EndOfConsoleInputEndsThePromptLineAndSaysSo) {
  const auto [status, transcript] = Run("nosuch\n");
  EXPECT_EQ(status, kExitInputEnded);
  EXPECT_EQ(transcript,
            " Enter ? at any prompt for help.\n"
            " Please enter the VELMORSIM runid.\n"
            " >   \n"
            " Error            0 opening backup or summary file for nosuch\n"
            " File not found.\n"
            " Please enter the VELMORSIM runid.\n"
            " > \n"
            " End of console input.\n");
}

TEST_F(RunCurvexTest, ExitAtTheRunidQuestionEndsWithoutAMessage) {
  // The answer after EXIT must stay unread; the transcript therefore stops right behind the
  // prompt, without the newline that an ended input adds.
  const auto [status, transcript] = Run("EXIT\nnever read\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(transcript,
            " Enter ? at any prompt for help.\n Please enter the VELMORSIM runid.\n > ");
}

TEST_F(RunCurvexTest, SummaryFileNameIsTheFullPathOfTheOpenedFile) {
  std::ofstream(scratch_ / "case1.bkp") << "{}\n";
  std::ofstream(scratch_ / "CURVEX.NAM") << "x\ncase1\n";
  // With no answers at all, the runid can only come from the second line of CURVEX.NAM.
  const auto [status, transcript] = Run("");
  EXPECT_EQ(status, kExitInputEnded);  // no interface question answered
  EXPECT_EQ(SFT_HIINFO.summary_file_name.cut(), (scratch_ / "case1.bkp").string());
}

}  // namespace
}  // namespace curvex
