// Test support for the QELS-family writers: the summary file of the writer
// tests loaded through the toolkit, the shared records set as the driver and
// the catalogue leave them, and the expected files.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/interface_file.h"
#include "curves/shared_records.h"
#include "curves/toolkit.h"

namespace curvex::writer_test {

inline const std::string kStreams =
    std::string(CURVEX_SOURCE_DIR) + "/src/writers/qels/testdata/streams.sum";

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void open_summary(const std::string& path) {
  std::string full_path;
  ASSERT_EQ(TKOPEN(kSummaryChannel, path, full_path), 0) << path;
  std::int64_t status = -1;
  TKINIT("SI  ", 1, kSummaryChannel, 3, "", 4, "", kMissingValue, status);
  ASSERT_EQ(status, 0);
}

// What the interface file set-up leaves for a new file.
inline void start_new_file(std::int64_t point_limit, std::int64_t curve_limit) {
  std::int64_t six[6], blocks = 0, three[3];
  TKINFO(SFT_HIINFO.release, SFT_HIINFO.run_name, SFT_HIINFO.run_date, SFT_HIINFO.run_text, six,
         blocks, three);
  SFT_HIINFO.summary_file_name = "/runs/streams.sum";
  SFT_HIHEAT.NHOT = 0;
  SFT_HIHEAT.NCOLD = 0;
  SFT_HIHEAT.MAXPTS = point_limit;
  SFT_HIHEAT.MAXCRV = curve_limit;
  SFT_HIHEAT.NEWFILE = -1;
}

// What the catalogue leaves when the user takes curve `id` of E-101 without
// viewing its points: the curve current in the display units, no suppression.
inline void choose_curve(std::int64_t id, std::int64_t& raw_point_count) {
  std::int64_t indicator = 0, status = 0;
  TKUNIT("SI  ", 0, {}, {}, status);
  TKSHCR("E-101", "", "HCURVE", id, raw_point_count, indicator);
  TKHCUR("E-101", "", "HCURVE", id, raw_point_count, SFT_HIPROP.PTSTAT, SFT_HIPROP.TEMP,
         SFT_HIPROP.PRES, SFT_HIPROP.VFRAC, SFT_HIPROP.DUTY, status);
  SFT_HIPROP.SUPPRESS = 0;
}

// A unit table as the driver hands it to the toolkit before the writer runs.
struct Units {
  const char* set;
  std::vector<std::pair<const char*, const char*>> table;

  void apply() const {
    std::vector<Text<12>> names;
    std::vector<Text<16>> labels;
    for (const auto& [name, label] : table) {
      names.emplace_back(name);
      labels.emplace_back(label);
    }
    std::int64_t status = -1;
    TKUNIT(set, static_cast<std::int64_t>(names.size()), names, labels, status);
    EXPECT_EQ(status, 0);
  }
};

// A scratch interface file that is removed again.
class ScratchFile {
 public:
  ScratchFile() {
    path_ = (std::filesystem::temp_directory_path() /
             ("curvex-writer-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)))
                .string();
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string path_;
};

inline std::string lines(std::initializer_list<const char*> answers) {
  std::string s;
  for (const char* a : answers) s += std::string(a) + "\n";
  return s;
}

}  // namespace curvex::writer_test
