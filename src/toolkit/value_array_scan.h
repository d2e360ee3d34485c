// The scan that tells whether an array holds only values no rule can object
// to: numbers of plain form and null. A plain number is what the rule checker
// accepts without converting it: the JSON grammar, at most 32 characters, and
// an exponent of at most two digits (so its magnitude is far below 1e308).
//
// Two scans give the same answers. The bytewise one walks the array element
// by element. The blockwise one classifies 64 bytes at a time into bit masks
// and checks the grammar of every element in the block at once; where it is
// not sure (anything but plain numbers, null, commas and blanks, or an array
// that is not closed) the bytewise scan decides. The blockwise scan runs
// where the processor has wide vectors to classify the bytes with: AVX-512
// (BW and VBMI, with the carry-less multiply), else AVX2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace curvex::toolkit {

// The bytes after the end of the scanned range that either scan may read (and
// ignore).
inline constexpr std::size_t kValueScanPadding = 128;

struct ValueArrayScan {
  std::size_t end = 0;    // one past its "]"
  std::size_t count = 0;  // its values
  bool statuses = true;   // every value one of the digits 0 to 3
};

// Whether the array opening at s[i] holds at least one value, only plain
// numbers and null, and closes before s[n]; fills `scan` when it does. The
// kValueScanPadding bytes after s[n] must be readable.
bool ScanValueArray(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan);

namespace value_scan {

// The two scans, for tests. ScanBlockwise answers kValues (and fills `scan`)
// or kNotSure, leaving it to the bytewise scan. Its classifiers give the same
// masks: kTable a byte at a time from a table (the reference), kAvx2 32 bytes
// at a time and kAvx512 64 (with its own way to the masks of the bytes before
// each byte); only a processor that has one may run it (Has). ScanValueArray
// takes the fastest there is (Fastest), or none, where the bytewise scan
// alone is as fast.
bool ScanBytewise(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan);
enum class Verdict { kValues, kNotSure };
enum class Classifier { kTable, kAvx2, kAvx512 };
Verdict ScanBlockwise(const char* s, std::size_t i, std::size_t n, ValueArrayScan& scan,
                      Classifier classifier);
bool Has(Classifier classifier);
std::optional<Classifier> Fastest();

}  // namespace value_scan
}  // namespace curvex::toolkit
