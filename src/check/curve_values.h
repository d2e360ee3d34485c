// A curve's points in a unit set, through the toolkit routines as the
// dialogue reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/summary_index.h"

namespace curvex::check {

struct CurveValues {
  std::vector<std::int64_t> status;
  std::vector<double> temperature, pressure, vfrac, duty;  // missing values as NaN
};

class ToolkitValues {
 public:
  ~ToolkitValues();
  // Opens the summary file for the toolkit and reads it in unit set `units`
  // (SI, ENG, MET). False when the toolkit cannot read it.
  bool open(const std::string& path, const std::string& units);

  // Unit labels of the current set: "K", "WATT", ...
  std::string temperature_label() const { return temperature_label_; }
  std::string pressure_label() const { return pressure_label_; }
  std::string duty_label() const { return duty_label_; }

  CurveValues read(const toolkit::BlockEntry& block, const toolkit::CurveEntry& curve) const;

 private:
  bool open_ = false;
  std::string temperature_label_, pressure_label_, duty_label_;
};

}  // namespace curvex::check
