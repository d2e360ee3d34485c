// A summary file opened through the toolkit as the program opens it, unit
// tables handed to the toolkit, and a curve chosen as the catalogue leaves it
// in the shared records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "curves/shared_records.h"
#include "text/text.h"
#include "toolkit/toolkit.h"

namespace curvex::test_support {

// The table file names start-up hands the toolkit (it reads neither).
inline const Text<255> kPropertyNumberTable = " \\TOOLKIT\\PRNUMTAB.DAT";
inline const Text<255> kUnitTable = " \\TOOLKIT\\UNITTAB.DAT";

// Opens a summary file on the summary channel and initialises the toolkit in
// the given unit set. Fails the test where either step does; wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop there.
inline void OpenSummary(const std::string& path, const Text<4>& unit_set = "SI  ",
                        const Text<255>& property_number_table = Text<255>(),
                        const Text<255>& unit_table = Text<255>(),
                        double missing_value = kMissingValue) {
  std::string full_path;
  ASSERT_EQ(TKOPEN(kSummaryChannel, path, full_path), 0) << path;
  std::int64_t status = -1;
  TKINIT(unit_set, 1, kSummaryChannel, 3, property_number_table, 4, unit_table, missing_value,
         status);
  ASSERT_EQ(status, 0) << path;
}

// The text of a summary file with the given blocks (a comma-separated list of
// block objects); `members` go before the blocks, each with its comma.
inline std::string SummaryWithBlocks(const std::string& blocks, const std::string& members = "") {
  return R"({"format": "velmorsim-summary", "version": 1, )" + members + R"("blocks": [)" + blocks +
         "]}";
}

// A unit table, quantity and label, as the driver hands it to the toolkit.
using UnitEntries = std::vector<std::pair<std::string, std::string>>;

// Hands a unit table to the toolkit; the toolkit's status.
inline std::int64_t ApplyUnits(const Text<4>& unit_set, const UnitEntries& entries) {
  std::vector<Text<12>> names;
  std::vector<Text<16>> labels;
  for (const auto& [name, label] : entries) {
    names.emplace_back(name);
    labels.emplace_back(label);
  }
  std::int64_t status = -1;
  TKUNIT(unit_set, static_cast<std::int64_t>(names.size()), names, labels, status);
  return status;
}

// Makes a curve current in the toolkit and loads its points into SFT_HIPROP,
// as the catalogue does for the curve the user takes; the raw point count goes
// to `point_count`, TKHCUR's status is returned.
inline std::int64_t LoadChosenCurve(const Text<128>& block, const Text<8>& column,
                                    const Text<16>& kind, std::int64_t id,
                                    std::int64_t& point_count) {
  std::int64_t indicator = 0, status = 0;
  TKSHCR(block, column, kind, id, point_count, indicator);
  TKHCUR(block, column, kind, id, point_count, SFT_HIPROP.PTSTAT, SFT_HIPROP.TEMP, SFT_HIPROP.PRES,
         SFT_HIPROP.VFRAC, SFT_HIPROP.DUTY, status);
  return status;
}

// The run information as the driver has it for an interface file: TKINFO
// into SFT_HIINFO and SFT_HIINFI, and the summary file's name as start-up
// leaves it.
inline void LoadRunInformation(const Text<256>& summary_file_name) {
  TKINFO(SFT_HIINFO.release, SFT_HIINFO.run_name, SFT_HIINFO.run_date, SFT_HIINFO.run_text,
         SFT_HIINFI.info_words, SFT_HIINFI.block_count, SFT_HIINFI.more_words);
  SFT_HIINFO.summary_file_name = summary_file_name;
}

// The counts and limits of an interface file the driver has just opened.
inline void StartNewFile(std::int64_t point_limit, std::int64_t curve_limit) {
  SFT_HIHEAT.NHOT = 0;
  SFT_HIHEAT.NCOLD = 0;
  SFT_HIHEAT.MAXPTS = point_limit;
  SFT_HIHEAT.MAXCRV = curve_limit;
  SFT_HIHEAT.NEWFILE = -1;
}

// The error marks the point view leaves: the given 1-based points marked,
// every other mark cleared.
inline void MarkErrorPoints(std::initializer_list<std::int64_t> points) {
  for (auto& mark : SFT_HIPROP.ERRMARK) mark = 0;
  for (std::int64_t p : points) SFT_HIPROP.ERRMARK[p - 1] = -1;
  SFT_HIPROP.NERRPT = static_cast<std::int64_t>(points.size());
}

}  // namespace curvex::test_support
