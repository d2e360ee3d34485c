// The summary file toolkit: the only way the program reaches a run's summary
// file. The routines keep the toolkit's six-letter names and its argument
// order; texts are fixed-width fields, integers 64-bit, reals doubles, and
// arrays fill from their first element. Statuses are returned through the last
// argument, as the callers test them.
//
// The implementation lives in toolkit/ (a JSON summary file reader with unit
// sets and a property table built in).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/text.h"

namespace curvex {

// Channel on which the driver holds the summary file open for the toolkit.
inline constexpr std::int64_t kSummaryChannel = 2;

// Opens a file for reading on a channel, as the run-time library of the
// simulator installation does. Returns 0, or the system's error number.
// On success full_path receives the full path name of the opened file.
int TKOPEN(std::int64_t channel, const std::string& path, std::string& full_path);
// Closes the channel (nothing when it is not open).
void TKCLOS(std::int64_t channel);

// Reads and checks the whole summary file held open on `summary_channel`.
// status 0 ready; 1 the file cannot be read; 2 it is not JSON; 3 it breaks a
// rule of the format. On failure one line naming file, line, column and the
// fault goes to standard error. Later values come in `unit_set` ("SI  ",
// "ENG ", "MET "); missing points carry `missing_value`.
void TKINIT(const Text<4>& unit_set, std::int64_t one, std::int64_t summary_channel,
            std::int64_t three, const Text<255>& property_number_file, std::int64_t four,
            const Text<255>& unit_file, double missing_value, std::int64_t& status);

// Run texts and the block count.
void TKINFO(Text<20>& release, Text<8>& run_name, Text<80>& run_date, Text<80>& run_text,
            std::int64_t (&six_words)[6], std::int64_t& block_count,
            std::int64_t (&three_words)[3]);

// Later values come in unit set `unit_set`, the first `count` quantities of
// `names` in the units of `labels`; count 0: the plain set. status 1 when a
// set, quantity or label is unknown (the known entries still apply).
void TKUNIT(const Text<4>& unit_set, std::int64_t count, std::span<const Text<12>> names,
            std::span<const Text<16>> labels, std::int64_t& status);

// Block ids and model types in file order; the vectors are resized to the count.
void TKBIDS(std::int64_t& block_count, std::vector<Text<128>>& block_ids,
            std::vector<Text<12>>& model_types, std::int64_t& unused);

// Number of Hcurves of a block over all its columns; 0 for an unknown block.
void TKNHCR(const Text<128>& block_id, std::int64_t& count);

// The block's Hcurves in file order; the vectors are resized to the count.
// Curve kinds come at the caller's width (8 or 16). status 1 for an unknown block.
void TKLHCR(const Text<128>& block_id, std::int64_t& count, std::vector<Text<8>>& column_ids,
            std::vector<Text<8>>& curve_kinds, std::vector<std::int64_t>& curve_ids,
            std::int64_t& status);
void TKLHCR(const Text<128>& block_id, std::int64_t& count, std::vector<Text<8>>& column_ids,
            std::vector<Text<16>>& curve_kinds, std::vector<std::int64_t>& curve_ids,
            std::int64_t& status);

// Makes the curve current: its point count and property indicator (the number
// of its property profiles); both 0 for an unknown curve.
void TKSHCR(const Text<128>& block_id, const Text<8>& column_id, const Text<16>& curve_kind,
            std::int64_t curve_id, std::int64_t& point_count, std::int64_t& property_indicator);

// The curve's points in the current unit set: point_count receives the curve's
// number of points; at most the arrays' size of points is filled (never past
// the arrays). status 0, or 1 for an unknown curve.
void TKHCUR(const Text<128>& block_id, const Text<8>& column_id, const Text<16>& curve_kind,
            std::int64_t curve_id, std::int64_t& point_count, std::span<std::int64_t> ptstat,
            std::span<double> temp, std::span<double> pres, std::span<double> vfrac,
            std::span<double> duty, std::int64_t& status);

// A property profile by name, phase and basis, converted into the current unit
// set, for the first min(point_count, values.size()) points. status 0 found,
// 1 no such profile, 2 unknown curve; on a status other than 0 the label is
// blank and the values are left as they were. The qualifiers are ignored.
void TKHCPR(const Text<128>& block_id, const Text<8>& column_id, const Text<16>& curve_kind,
            std::int64_t curve_id, std::int64_t point_count, const Text<12>& property_name,
            const Text<8>& qualifier1, const Text<8>& phase, const Text<8>& qualifier2,
            const Text<4>& qualifier3, const Text<4>& basis, std::span<double> values,
            Text<12>& unused, Text<16>& unit_label, std::int64_t& status);

// Unit labels of quantities in the current unit set (blank for an unknown name).
void TKLABL(std::int64_t count, std::span<const Text<12>> names, std::span<Text<16>> labels);

// Upper-cases the ASCII letters of a text in place.
void TKUPPR(std::span<char> text);
template <std::size_t N>
void TKUPPR(Text<N>& text) {
  TKUPPR(text.span());
}

}  // namespace curvex
