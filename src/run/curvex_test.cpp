#include "run/curvex.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "curves/shared_records.h"
#include "run/banner.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

class RunCurvexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "curvex-driver-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = fs::canonical(pattern);
    fs::current_path(scratch_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(scratch_);
  }

  // Runs the driver; returns its status and the transcript after the banner.
  std::pair<int, std::string> Run(const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    Console console(in, out);
    const int status = RunCurvex(console);
    return {status, out.str().substr(kBannerLines * (kBannerWidth + 1))};
  }

  fs::path scratch_;
  fs::path previous_;
};

TEST_F(RunCurvexTest, EndOfConsoleInputEndsThePromptLineAndSaysSo) {
  const auto [status, transcript] = Run("nosuch\n");
  EXPECT_EQ(status, 0);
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
  const auto [status, transcript] = Run("EXIT\nnever read\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(transcript, " Enter ? at any prompt for help.\n Please enter the VELMORSIM runid.\n > ");
}

TEST_F(RunCurvexTest, SummaryFileNameIsTheFullPathOfTheOpenedFile) {
  std::ofstream(scratch_ / "case1.bkp") << "{}\n";
  std::ofstream(scratch_ / "CURVEX.NAM") << "x\ncase1\n";
  const auto [status, transcript] = Run("");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SFT_HIINFO.summary_file_name.cut(), (scratch_ / "case1.bkp").string());
}

}  // namespace
}  // namespace curvex
