#include "toolkit/value_array_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace curvex::toolkit {
namespace {

using value_scan::Verdict;

// The text in a buffer as the reader gives it: `lead` bytes before the array
// (so that it starts anywhere within a block of 64) and padding after.
struct Padded {
  std::string bytes;
  std::size_t at;
  std::size_t end;
  Padded(const std::string& array, std::size_t lead, char fill = ' ')
      : bytes(std::string(lead, 'x') + array + std::string(kValueScanPadding, fill)),
        at(lead),
        end(lead + array.size()) {}
};

std::vector<value_scan::Classifier> Classifiers() {
  using value_scan::Classifier;
  std::vector<Classifier> here;
  for (const Classifier c : {Classifier::kTable, Classifier::kAvx2, Classifier::kAvx512})
    if (value_scan::Has(c)) here.push_back(c);
  return here;
}

const char* NameOf(value_scan::Classifier c) {
  static const char* const names[] = {"table", "AVX2", "AVX-512"};
  return names[static_cast<int>(c)];
}

// Both scans of `array` agree: the bytewise one's answer, with the
// blockwise one sure of every array of values. (The blockwise scan's blocks
// begin after the "[", wherever it stands; `lead` moves the array across the
// bytewise scan's blocks.)
void ExpectSameScans(const std::string& array, std::size_t lead, char fill = ' ') {
  const Padded text(array, lead, fill);
  ValueArrayScan bytewise;
  const bool values = value_scan::ScanBytewise(text.bytes.data(), text.at, text.end, bytewise);
  for (const value_scan::Classifier classifier : Classifiers()) {
    SCOPED_TRACE(NameOf(classifier));
    ValueArrayScan blockwise;
    const Verdict verdict =
        value_scan::ScanBlockwise(text.bytes.data(), text.at, text.end, blockwise, classifier);
    ASSERT_EQ(verdict, values ? Verdict::kValues : Verdict::kNotSure)
        << "\"" << array << "\" from byte " << lead;
    if (!values) continue;
    EXPECT_EQ(blockwise.end, bytewise.end);
    EXPECT_EQ(blockwise.count, bytewise.count);
    EXPECT_EQ(blockwise.statuses, bytewise.statuses);
  }
}

TEST(ValueArrayScan, TellsArraysOfPlainNumbersAndNull) {
  struct Case {
    const char* array;
    bool values;
    std::size_t count;
    bool statuses;
  };
  const Case cases[] = {
      {"[1.5, -2e3, null, 0, -0.25E-07]", true, 5, false},
      {"[ 1 ,\n\t2\r\n]", true, 2, true},
      {"[0,1,2,3]", true, 4, true},
      {"[0, 4]", true, 2, false},
      {"[-0]", true, 1, false},
      {"[10]", true, 1, false},
      {"[null]", true, 1, false},
      {"[1e99, -9.9E-99, 0.5e+07, 2e0]", true, 4, false},
      {"[10000000000000000000000000000000]", true, 1, false},  // 32 digits
      {"[-1000000000000000000000000000000]", true, 1, false},
      {"[100000000000000000000000000000000]", false, 0, false},  // 33
      {"[1.000000000000000000000000000000e1]", false, 0, false},
      {"[1e100]", false, 0, false},
      {"[1e+100]", false, 0, false},
      {"[]", false, 0, false},
      {"[ ]", false, 0, false},
      {"[01]", false, 0, false},
      {"[-01]", false, 0, false},
      {"[00]", false, 0, false},
      {"[0.01]", true, 1, false},
      {"[1.]", false, 0, false},
      {"[.5]", false, 0, false},
      {"[-.5]", false, 0, false},
      {"[-]", false, 0, false},
      {"[+1]", false, 0, false},
      {"[1+2]", false, 0, false},
      {"[1-2]", false, 0, false},
      {"[1e]", false, 0, false},
      {"[1e+]", false, 0, false},
      {"[1.e5]", false, 0, false},
      {"[1e5.5]", false, 0, false},
      {"[1.2.3]", false, 0, false},
      {"[1e2e3]", false, 0, false},
      {"[1E-2E3]", false, 0, false},
      {"[e5]", false, 0, false},
      {"[1x]", false, 0, false},
      {"[nul]", false, 0, false},
      {"[nulll]", false, 0, false},
      {"[nullx]", false, 0, false},
      {"[null1]", false, 0, false},
      {"[1null]", false, 0, false},
      {"[nu ll]", false, 0, false},
      {"[unll]", false, 0, false},
      {"[1 2]", false, 0, false},
      {"[1,]", false, 0, false},
      {"[,1]", false, 0, false},
      {"[1,,2]", false, 0, false},
      {"[1", false, 0, false},
      {"[1,\x0B"
       "2]",
       false, 0, false},
      {"[[1]]", false, 0, false},
      {"[1, \"2\"]", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    for (const std::size_t lead : {0u, 1u, 40u, 63u}) {
      const Padded text(c.array, lead);
      ValueArrayScan scan;
      ASSERT_EQ(ScanValueArray(text.bytes.data(), text.at, text.end, scan), c.values);
      if (c.values) {
        EXPECT_EQ(scan.end, text.end);
        EXPECT_EQ(scan.count, c.count);
        EXPECT_EQ(scan.statuses, c.statuses);
      }
      ExpectSameScans(c.array, lead);
    }
  }
}

TEST(ValueArrayScan, AnArrayMustCloseBeforeTheEndOfTheRange) {
  // What lies beyond the range, padding that would close the array, does not count.
  for (const std::string array : {"[1, 2", "[1, 2,", "[1, 2 "})
    for (const std::size_t lead : {0u, 60u}) ExpectSameScans(array, lead, ']');
  const Padded text("[1, 2", 0, ']');
  ValueArrayScan scan;
  EXPECT_FALSE(ScanValueArray(text.bytes.data(), text.at, text.end, scan));
}

TEST(ValueArrayScan, TellsElementsWhereverTheEndOfABlockCutsThem) {
  // Plain decimals around one element, so that the block after the cut holds
  // nothing but digits, points, commas and blanks.
  struct Case {
    const char* element;
    bool values;
  };
  const Case cases[] = {
      {"-0.5", true},   {"1e-05", true},   {"1E+12", true}, {"null", true},     {"-7", true},
      {"0.05", true},   {"-", false},      {"1e", false},   {"1e+", false},     {"-01", false},
      {"1e123", false}, {"1e-123", false}, {"nul", false},  {"nulll", false},   {"null1", false},
      {"1.", false},    {"0.5.5", false},  {"00", false},   {"1.5e2.5", false},
      // "-" in a block of plain decimals.
      {"-0", true},     {"--1", false},    {"1-2", false},  {"-.5", false},     {"- 1", false},
      {"1-", false},    {"-00", false},    {"-10", true},   {"-1.5-", false},
      // Runs of number bytes across the cut: 32 are an element, 33 are too many.
      {"-100000000000000.000000000000001", true},
      {"1000000000000000.0000000000000001", false},
      {"1000000000000000000000000000000000000000000000000000000000000000000000000", false},
  };
  // Around it positive decimals, negative ones or numbers with an exponent,
  // whose blocks are checked in a loop of their own.
  for (const std::string decimal : {"1.25, ", "-1.25, ", "2.5e-05, "}) {
    std::string plain;
    for (int k = 0; k < 12; ++k) plain += decimal;
    for (const Case& c : cases) {
      SCOPED_TRACE(decimal + c.element);
      // Blanks before the element move it across every byte of a block.
      for (std::size_t blanks = 0; blanks < 64; ++blanks) {
        const std::string array =
            "[" + plain + std::string(blanks, ' ') + c.element + ", " + plain + "2.5]";
        const Padded text(array, 0);
        ValueArrayScan scan;
        ASSERT_EQ(ScanValueArray(text.bytes.data(), text.at, text.end, scan), c.values) << blanks;
        ExpectSameScans(array, 0);
      }
    }
  }
}

// A random array: elements of every form and length, some of them spoilt by a
// byte put in, taken out or changed.
std::string RandomArray(std::mt19937_64& random) {
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto digits = [&](std::size_t n) {
    std::string d;
    for (std::size_t k = 0; k < n; ++k) d += static_cast<char>('0' + pick(10));
    return d;
  };
  std::string a = "[";
  const std::size_t elements = 1 + pick(pick(4) == 0 ? 60 : 8);
  for (std::size_t k = 0; k < elements; ++k) {
    if (k) a += pick(8) ? ", " : (pick(2) ? "," : " ,\n ");
    switch (pick(6)) {
      case 0:
        a += "null";
        break;
      case 1:
        a += digits(1);
        break;
      default: {
        std::string x = pick(3) ? "" : "-";
        x += pick(5) ? std::string(1, static_cast<char>('1' + pick(9))) + digits(pick(20)) : "0";
        if (pick(2)) x += "." + digits(1 + pick(18));
        if (pick(3) == 0) {
          x += pick(2) ? "e" : "E";
          x += pick(3) == 0 ? "" : (pick(2) ? "+" : "-");
          x += digits(1 + pick(pick(4) ? 2 : 4));
        }
        a += x;
      }
    }
  }
  a += pick(10) ? "]" : " ]";
  static const std::string alphabet = "0123456789-+.eEnul, ]\n[\"x";
  for (std::size_t spoil = pick(3) == 0 ? 0 : 1 + pick(2); spoil > 0; --spoil) {
    const std::size_t at = 1 + pick(a.size() - 1);
    const char c = pick(20) ? alphabet[pick(alphabet.size())] : static_cast<char>(pick(256));
    switch (pick(3)) {
      case 0:
        a[at] = c;
        break;
      case 1:
        a.insert(a.begin() + static_cast<std::ptrdiff_t>(at), c);
        break;
      default:
        a.erase(at, 1);
    }
  }
  return a;
}

TEST(ValueArrayScan, BothScansAgreeOnRandomArraysFromAnyByteOfABlock) {
  std::mt19937_64 random(20261224);
  std::size_t values = 0;
  for (int k = 0; k < 30000; ++k) {
    const std::string array = RandomArray(random);
    const std::size_t lead = random() % 64;
    ExpectSameScans(array, lead);
    if (HasFailure()) return;
    ValueArrayScan scan;
    const Padded text(array, lead);
    values += value_scan::ScanBytewise(text.bytes.data(), text.at, text.end, scan);
  }
  // Enough of both kinds for the comparison to mean something.
  EXPECT_GT(values, 5000u);
  EXPECT_LT(values, 25000u);
}

}  // namespace
}  // namespace curvex::toolkit
