// A summary file that changes under a running dialogue: the toolkit delivers
// nothing from it, says so once on standard error, and no interface file
// receives data from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "console/console.h"
#include "run/curvex.h"
#include "tests/support/scratch.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

// Typed lines, one at a time; `before` runs once just before line `at` is read.
class TypedLines : public std::streambuf {
 public:
  TypedLines(std::vector<std::string> lines, std::size_t at, std::function<void()> before)
      : lines_(std::move(lines)), at_(at), before_(std::move(before)) {}

 protected:
  int_type underflow() override {
    if (next_ == lines_.size()) return traits_type::eof();
    if (next_ == at_) before_();
    current_ = lines_[next_++] + "\n";
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0, at_;
  std::function<void()> before_;
  std::string current_;
};

TEST(ChangedSummaryFile, NoInterfaceFileReceivesDataFromIt) {
  test_support::ScratchDir dir("curvex-changed");
  ASSERT_TRUE(dir.made());
  test_support::CurrentDirectory here(dir.path());
  const fs::path examples = fs::path(CURVEX_SOURCE_DIR) / "examples";
  const std::string original = test_support::ReadExistingFile(examples / "c5split.sum");
  test_support::WriteFile(dir.path() / "c5split.sum", original);
  test_support::WriteFile(dir.path() / "CURVEX.NAM", "x\nc5split\n");

  // Another value of the same length in the first temperature array.
  std::string changed = original;
  const std::size_t digit = changed.find_first_of("0123456789", changed.find("\"temperature\""));
  ASSERT_NE(digit, std::string::npos);
  changed[digit] = changed[digit] == '9' ? '8' : static_cast<char>(changed[digit] + 1);

  // A QERN file of the first curve of E-103, as the bundled session writes it;
  // the file changes once the interface file is open and the summary checked.
  const std::vector<std::string> answers = {
      "QERN",      "10",      "SI", "", "E-103", "1", "N", "SPLITTER FEED PREHEAT AND CONDENSERS",
      "BASE CASE", "PENTANE", "N",  "N"};
  for (bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed" : "unchanged");
    test_support::WriteFile(dir.path() / "c5split.sum", original);
    fs::remove(dir.path() / "c5split.dat");
    TypedLines typed(answers, 4, [&] {
      if (change) test_support::WriteFile(dir.path() / "c5split.sum", changed);
    });
    std::istream in(&typed);
    std::ostringstream out;
    Console console(in, out);
    testing::internal::CaptureStderr();
    RunCurvex(console);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string written = test_support::ReadFile(dir.path() / "c5split.dat");
    const bool curve_written =
        out.str().find("Data for curve has been written to the interface file.") !=
        std::string::npos;
    if (!change) {
      // The same answers write the curve when the file stays as it was.
      EXPECT_EQ(errors, "");
      EXPECT_TRUE(curve_written);
      EXPECT_NE(written.find("PROPERTY DATA FROM VELMOR BLOCK ID="), std::string::npos);
      continue;
    }
    EXPECT_EQ(errors, "curvex: c5split.sum: the summary file changed while CURVEX was running\n");
    EXPECT_FALSE(curve_written);
    EXPECT_EQ(written.find("PROPERTY DATA"), std::string::npos) << written;
  }
}

}  // namespace
}  // namespace curvex
