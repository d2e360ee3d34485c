// The five records that several parts of CURVEX share about the run, the open
// interface file and the current Hcurve. Each exists once for the whole program
// and is exported under its name; fields lie in the order below. Integers are
// 8-byte, reals 8-byte, texts blank-padded char fields (Text<N> is exactly N chars).
// Arrays hold point 1 at index 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "text/text.h"

namespace curvex {

inline constexpr std::size_t kMaxCurvePoints = 1000;
inline constexpr double kMissingValue = 1e35;

extern "C" {

// Run information, filled by TKINFO for every interface file.
struct SftHiinfo {
  Text<20> release;
  Text<8> run_name;
  Text<80> run_date;
  Text<80> run_text;
  Text<256> summary_file_name;  // set by start-up: runid + ".sum"/".bkp", then the full path
};

// Limits and counts of the open interface file.
struct SftHiheat {
  std::int64_t NHOT;
  std::int64_t NCOLD;
  std::int64_t MAXPTS;
  std::int64_t MAXCRV;
  std::int64_t NEWFILE;  // -1 from the opening of a file until its first curve is written, then 0
};

// Run information integers; only the block count is read.
struct SftHiinfi {
  std::int64_t info_word;
  std::int64_t info_words[6];
  std::int64_t block_count;  // TKINFO, then TKBIDS at every block list
  std::int64_t more_words[3];
};

// Phase summary of the current Hcurve, written only by the bubble point check.
struct SftHiphse {
  double VFIN;
  double VFOUT;
  double TIN;
  double TOUT;
  std::int64_t IBUBBLE;
  std::int64_t IDEW;
  std::int64_t IHOT;
  std::int64_t IPHASE;
};

// The current Hcurve's points.
struct SftHiprop {
  double PRES[kMaxCurvePoints];
  double TEMP[kMaxCurvePoints];
  double VFRAC[kMaxCurvePoints];
  double DUTY[kMaxCurvePoints];
  std::int64_t PTSTAT[kMaxCurvePoints];
  std::int64_t ERRMARK[kMaxCurvePoints];
  std::int64_t NERRPT;
  std::int64_t SUPPRESS;
};

extern SftHiinfo SFT_HIINFO;
extern SftHiheat SFT_HIHEAT;
extern SftHiinfi SFT_HIINFI;
extern SftHiphse SFT_HIPHSE;
extern SftHiprop SFT_HIPROP;

}  // extern "C"

static_assert(std::is_standard_layout_v<SftHiinfo> && sizeof(SftHiinfo) == 444);
static_assert(std::is_standard_layout_v<SftHiheat> && sizeof(SftHiheat) == 40);
static_assert(std::is_standard_layout_v<SftHiinfi> && sizeof(SftHiinfi) == 88);
static_assert(std::is_standard_layout_v<SftHiphse> && sizeof(SftHiphse) == 64);
static_assert(std::is_standard_layout_v<SftHiprop> && sizeof(SftHiprop) == 48016);

}  // namespace curvex
