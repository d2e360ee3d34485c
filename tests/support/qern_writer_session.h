// What the in-process QERN writer tests share: the summary fixture opened as
// the driver opens it, a console over string streams and an interface file in
// a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/interface_file.h"
#include "curves/shared_records.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "tests/support/summary_fixture.h"
#include "text/text.h"
#include "toolkit/toolkit.h"

namespace curvex::qern_test {

inline std::string TestData(std::string_view name) {
  return std::string(CURVEX_TEST_DIR) + "/testdata/" + std::string(name);
}

using test_support::ApplyUnits;
using test_support::HelpText;
using test_support::ReadFile;

// Opens the fixture and initialises the toolkit in plain SI; the run texts go
// into SFT_HIINFO as the driver has them (the summary file name is the driver's).
inline void OpenSummary(std::string_view name = "qern_curves.sum") {
  TKCLOS(kSummaryChannel);
  ASSERT_NO_FATAL_FAILURE(test_support::OpenSummary(TestData(name)));
  test_support::LoadRunInformation("/runs/qern_curves.sum");
  std::int64_t status = -1;
  TKUNIT("SI  ", 0, {}, {}, status);
  ASSERT_EQ(status, 0);
}

// The counts of a file just opened by the driver.
inline void StartFile(std::int64_t point_limit) { test_support::StartNewFile(point_limit, 24); }

// The curve as the catalogue leaves it: current in the toolkit, no error
// points suppressed unless asked (error_points are 1-based point numbers that
// the point view marked).
inline std::int64_t ChooseCurve(std::string_view block, std::int64_t id, bool suppress = false,
                                std::initializer_list<std::int64_t> error_points = {}) {
  std::int64_t points = 0;
  std::int64_t indicator = 0;
  TKSHCR(Text<128>(block), Text<8>(), Text<16>("HCURVE"), id, points, indicator);
  test_support::MarkErrorPoints(error_points);
  SFT_HIPROP.SUPPRESS = suppress ? 1 : 0;
  return points;
}

// A console over string streams and an interface file in a scratch directory
// of its own (ctest runs the tests as processes side by side).
struct Session : test_support::ScriptedConsole {
  explicit Session(std::string answers, std::string_view file_name = "qern_test.dat")
      : ScriptedConsole(std::move(answers)), path(scratch.file(std::string(file_name))) {
    EXPECT_EQ(file.open(path), 0);
  }
  ~Session() { file.close(); }
  std::string Contents() {
    file.close();
    return ReadFile(path);
  }

  test_support::ScratchDir scratch{"curvex-qern"};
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
