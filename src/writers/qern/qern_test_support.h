// What the in-process QERN writer tests share: the summary fixture opened as
// the driver opens it, a console over string streams and an interface file in
// a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "console/ask.h"
#include "console/console.h"
#include "console/interface_file.h"
#include "console/text.h"
#include "curves/shared_records.h"
#include "curves/toolkit.h"

namespace curvex::qern_test {

inline std::string TestData(std::string_view name) {
  return std::string(CURVEX_TEST_DIR) + "/testdata/" + std::string(name);
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens the fixture and initialises the toolkit in plain SI; the run texts go
// into SFT_HIINFO as the driver has them (the summary file name is the driver's).
inline void OpenSummary(std::string_view name = "qern_curves.sum") {
  TKCLOS(kSummaryChannel);
  std::string full_path;
  ASSERT_EQ(TKOPEN(kSummaryChannel, TestData(name), full_path), 0);
  std::int64_t status = -1;
  TKINIT("SI  ", 1, kSummaryChannel, 3, Text<255>(), 4, Text<255>(), kMissingValue, status);
  ASSERT_EQ(status, 0);
  std::int64_t six[6];
  std::int64_t three[3];
  TKINFO(SFT_HIINFO.release, SFT_HIINFO.run_name, SFT_HIINFO.run_date, SFT_HIINFO.run_text, six,
         SFT_HIINFI.block_count, three);
  SFT_HIINFO.summary_file_name = "/runs/qern_curves.sum";
  TKUNIT("SI  ", 0, {}, {}, status);
  ASSERT_EQ(status, 0);
}

// The counts of a file just opened by the driver.
inline void StartFile(std::int64_t point_limit) {
  SFT_HIHEAT.NHOT = 0;
  SFT_HIHEAT.NCOLD = 0;
  SFT_HIHEAT.MAXPTS = point_limit;
  SFT_HIHEAT.MAXCRV = 24;
  SFT_HIHEAT.NEWFILE = -1;
}

// The curve as the catalogue leaves it: current in the toolkit, no error
// points suppressed unless asked (error_points are 1-based point numbers that
// the point view marked).
inline std::int64_t ChooseCurve(std::string_view block, std::int64_t id, bool suppress = false,
                                std::initializer_list<std::int64_t> error_points = {}) {
  std::int64_t points = 0;
  std::int64_t indicator = 0;
  TKSHCR(Text<128>(block), Text<8>(), Text<16>("HCURVE"), id, points, indicator);
  for (auto& mark : SFT_HIPROP.ERRMARK) mark = 0;
  for (std::int64_t p : error_points) SFT_HIPROP.ERRMARK[p - 1] = -1;
  SFT_HIPROP.NERRPT = static_cast<std::int64_t>(error_points.size());
  SFT_HIPROP.SUPPRESS = suppress ? 1 : 0;
  return points;
}

// The help text as the console shows it, its three pauses answered.
inline std::string HelpText() {
  std::istringstream in("\n\n\n");
  std::ostringstream out;
  Console console(in, out);
  show_help(console);
  return out.str();
}

// A console over string streams and an interface file in a scratch directory.
struct Session {
  explicit Session(std::string answers, std::string_view file_name = "qern_test.dat")
      : in(std::move(answers)), console(in, out) {
    // ctest runs the tests as processes side by side: a name of their own each.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path = ::testing::TempDir() + std::to_string(::getpid()) + "_" +
           (test != nullptr ? std::string(test->name()) + "_" : std::string()) +
           std::string(file_name);
    EXPECT_EQ(file.open(path), 0);
  }
  ~Session() {
    file.close();
    std::remove(path.c_str());
  }
  std::string Contents() {
    file.close();
    return ReadWholeFile(path);
  }

  std::istringstream in;
  std::ostringstream out;
  Console console;
  InterfaceFile file;
  std::string path;
};

// The lines from the first line that starts with `from` up to, not including,
// the next line that starts with `to` (empty when no line starts with `from`).
inline std::string LinesBetween(const std::string& text, std::string_view from,
                                std::string_view to) {
  auto line_starting = [&](std::string_view prefix, std::size_t from_pos) {
    for (std::size_t pos = from_pos; pos < text.size();) {
      if (text.compare(pos, prefix.size(), prefix) == 0) return pos;
      std::size_t next = text.find('\n', pos);
      if (next == std::string::npos) break;
      pos = next + 1;
    }
    return std::string::npos;
  };
  const std::size_t start = line_starting(from, 0);
  if (start == std::string::npos) return "";
  const std::size_t after = text.find('\n', start);
  const std::size_t end =
      after == std::string::npos ? std::string::npos : line_starting(to, after + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace curvex::qern_test
