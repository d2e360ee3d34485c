#include "toolkit/lifted_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/checksum.h"

namespace curvex::toolkit {
namespace {

struct Lifted {
  std::string kept;
  std::vector<std::size_t> counts;
};

// The arrays of values outside strings in the file's bytes from `origin` on,
// as the cut notes them where it reads the file.
std::vector<ScannedArray> ScannedIn(const std::string& file, std::uint64_t origin) {
  const std::string padded = file + std::string(kValueScanPadding, ' ');
  std::vector<ScannedArray> found;
  bool in_string = false;
  for (std::size_t i = origin; i < file.size(); ++i) {
    if (in_string) {
      if (file[i] == '\\')
        ++i;
      else if (file[i] == '"')
        in_string = false;
    } else if (file[i] == '"') {
      in_string = true;
    } else if (ValueArrayScan scan; file[i] == '[' && ScanValueArray(padded.data(), i, file.size(), scan)) {
      found.push_back({i, scan.end, scan.count, Checksum(file.data() + i, scan.end - i),
                       scan.statuses});
    }
  }
  return found;
}

// A file whose reads are noted.
class NotedReads : public MemorySource {
 public:
  explicit NotedReads(std::string_view text) : MemorySource(text) {}
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override {
    reads.emplace_back(offset, offset + size);
    return MemorySource::read_at(offset, buffer, size, got);
  }
  mutable std::vector<std::pair<std::uint64_t, std::uint64_t>> reads;
};

// Lifts from `piece` as the reader does: the piece is followed by its
// closing bracket and padding. A piece read from the file as it is lifted,
// its arrays scanned before, is lifted the same, and the elements of the
// scanned arrays lifted are not read.
Lifted Lift(const std::string& piece, std::size_t min_bytes, std::uint64_t origin,
            LiftedPiece& lifted) {
  std::string buffer = piece + "]" + std::string(kLiftPadding, ' ');
  const std::size_t kept = lifted.lift(buffer.data(), piece.size(), origin, min_bytes);
  Lifted out{buffer.substr(0, kept), {}};
  for (std::size_t pos = 0; pos < kept; ++pos)
    if (const LiftedArray* a = lifted.array_at(pos)) out.counts.push_back(a->count);

  const std::string file = std::string(origin, ' ') + piece;
  const NotedReads source(file);
  const std::vector<ScannedArray> scanned = ScannedIn(file, origin);
  LiftedPiece as_read;
  std::string read(piece.size() + 1 + kLiftPadding, '\x7f');
  std::size_t read_kept = 0;
  EXPECT_EQ(as_read.read_and_lift(source, read.data(), piece.size(), origin, min_bytes, scanned,
                                  read_kept),
            0);
  EXPECT_EQ(read.substr(0, read_kept), out.kept);
  for (std::size_t pos = 0; pos < kept && pos < read_kept; ++pos) {
    EXPECT_EQ(as_read.file_offset(pos), lifted.file_offset(pos)) << "byte " << pos;
    const LiftedArray* a = lifted.array_at(pos);
    const LiftedArray* b = as_read.array_at(pos);
    EXPECT_EQ(a == nullptr, b == nullptr) << "byte " << pos;
    if (!a || !b) continue;
    EXPECT_EQ(std::pair(a->begin, a->end), std::pair(b->begin, b->end));
    EXPECT_EQ(std::pair(a->count, a->checksum), std::pair(b->count, b->checksum));
    for (const ScannedArray& s : scanned) {
      if (s.begin != a->begin) continue;
      for (const auto& [from, to] : source.reads)
        EXPECT_TRUE(to <= s.begin + 1 || from >= s.end - 1) << "read " << from << " to " << to;
    }
  }
  return out;
}

TEST(LiftedArrays, OnlyArraysNoRuleCanObjectToAreLifted) {
  struct Case {
    const char* piece;
    const char* kept;
    std::vector<std::size_t> counts;
  };
  const Case cases[] = {
      {R"({"values": [1.5, -2e3, null, 0, -0.25E-07]})", R"({"values": []})", {5}},
      {"{\"v\": [ 1 ,\n\t2\r\n]}", "{\"v\": []}", {2}},
      {"[0, 1]", "[0, 1]", {}},
      {"[1,\x0B"
       "2]",
       "[1,\x0B"
       "2]",
       {}},
      {"[1,\x01"
       "2]",
       "[1,\x01"
       "2]",
       {}},
      // Where the member's name cannot be seen, the array stays.
      {"[1, 2.5]", "[1, 2.5]", {}},
      // Point statuses are the digits 0 to 3 alone.
      {R"({"status": [0, 1, 2, 3]})", R"({"status": []})", {4}},
      {R"({"status": [0, 1.5]})", R"({"status": [0, 1.5]})", {}},
      {R"({"status": [0, null]})", R"({"status": [0, null]})", {}},
      {R"({"status": [0, 4]})", R"({"status": [0, 4]})", {}},
      {R"({"status" : [-0]})", R"({"status" : [-0]})", {}},
      {R"({"st\u0061tus": [1.5]})", R"({"st\u0061tus": [1.5]})", {}},
      {R"({"st\u0061tus": [0, 1]})", R"({"st\u0061tus": [0, 1]})", {}},
      {R"({"a\"status": [1.5]})", R"({"a\"status": [1.5]})", {}},
      {R"({"xstatus": [1.5], "status2": [7]})", R"({"xstatus": [], "status2": []})", {1, 1}},
      // An element of an array cannot be a curve's statuses.
      {R"({"status": [[7], 1]})", R"({"status": [[], 1]})", {1}},
      // Lists whose every element is checked to be an object.
      {R"({"hcurves": [0, 1]})", R"({"hcurves": [0, 1]})", {}},
      {R"({"properties": [2.5]})", R"({"properties": [2.5]})", {}},
      {R"({"blocks": [1, null]})", R"({"blocks": [1, null]})", {}},
      {R"({"hc\u0075rves": [0, 1]})", R"({"hc\u0075rves": [0, 1]})", {}},
      {R"({"hcurves": [[0, 1], 2]})", R"({"hcurves": [[], 2]})", {2}},
      // Not arrays of plain numbers and null.
      {"[]", "[]", {}},
      {R"([1, "a"])", R"([1, "a"])", {}},
      {R"(["[1, 2]", "]"])", R"(["[1, 2]", "]"])", {}},
      {R"(["\"[1]"])", R"(["\"[1]"])", {}},
      // Escapes in strings with more of the piece after them, and beyond the
      // first 16 bytes of a string.
      {R"({"a": "x\"[1, 2]", "b": "\\", "v": [1, 2, 3]})",
       R"({"a": "x\"[1, 2]", "b": "\\", "v": []})",
       {3}},
      {R"({"a": "0123456789abcdefghij\"[1]\\", "v": [1]})",
       R"({"a": "0123456789abcdefghij\"[1]\\", "v": []})",
       {1}},
      {"[true]", "[true]", {}},
      {"[01]", "[01]", {}},
      {"[1.]", "[1.]", {}},
      {"[.5]", "[.5]", {}},
      {"[-]", "[-]", {}},
      {"[+1]", "[+1]", {}},
      {"[1e]", "[1e]", {}},
      {"[1e+]", "[1e+]", {}},
      {"[1x]", "[1x]", {}},
      {"[nul]", "[nul]", {}},
      {"[nullx]", "[nullx]", {}},
      {"[1 2]", "[1 2]", {}},
      {"[1,]", "[1,]", {}},
      {"[,1]", "[,1]", {}},
      {"[1,,2]", "[1,,2]", {}},
      {"[1", "[1", {}},
      // Numbers the rule checker would convert to learn whether they are in range.
      {"[1e1000]", "[1e1000]", {}},
      {R"({"v": [1e99, -9.9E-99, 0.5e+07, 2e0]})", R"({"v": []})", {4}},
      {R"({"v": [1e100]})", R"({"v": [1e100]})", {}},
      {R"({"v": [1e307]})", R"({"v": [1e307]})", {}},
      {"[12e307]", "[12e307]", {}},
      {R"({"v": [10000000000000000000000000000000]})", R"({"v": []})", {1}},
      {"[100000000000000000000000000000000]", "[100000000000000000000000000000000]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    LiftedPiece lifted;
    const Lifted got = Lift(c.piece, 1, 0, lifted);
    EXPECT_EQ(got.kept, c.kept);
    EXPECT_EQ(got.counts, c.counts);
  }
}

// An array of 60 numbers of every form and length, which crosses many
// blocks of 64 bytes at every place within an element.
std::string LongArray() {
  const char* const forms[] = {"0",    "-0.5", "12.25e-3", "1E+07",    "-987654321.123456789",
                               "null", "3",    "4.5e1",    "0.000001", "-17"};
  std::string a = "[";
  for (int k = 0; k < 60; ++k) a += std::string(k ? (k % 7 ? ", " : ",\n ") : "") + forms[k % 10];
  return a + "]";
}

TEST(LiftedArrays, AnArrayOverManyBlocksIsLiftedUnlessAnyOfItsBytesIsWrong) {
  const std::string array = LongArray();
  LiftedPiece lifted;
  for (const std::string& lead : {std::string(""), std::string(17, ' '), std::string(63, ' ')}) {
    const std::string piece = R"({"v": )" + lead + array + "}";
    EXPECT_EQ(Lift(piece, 1, 0, lifted).counts, std::vector<std::size_t>{60});
    for (std::size_t k = 1; k < array.size(); ++k)
      for (const char wrong : {'x', '\x01'}) {
        std::string bad = array;
        bad[k] = wrong;
        const std::string text = R"({"v": )" + lead + bad + "}";
        ASSERT_EQ(Lift(text, 1, 0, lifted).kept, text) << "byte " << k;
      }
  }
}

TEST(LiftedArrays, AnArrayNotedWithinAStringIsReadAsTheString) {
  // Notes of arrays taken as if a string were not one (as a scan begun in the
  // wrong state would take them): the lift reads the string whole, as it does
  // without notes, and lifts what it finds.
  const std::string piece = R"({"a": "x [1, 2, 3] y", "b": [4, 5], "c": "[6]"})";
  const std::string padded = piece + std::string(kValueScanPadding, ' ');
  std::vector<ScannedArray> wrong;
  for (const std::string& array : {std::string("[1, 2, 3]"), std::string("[6]")}) {
    const std::size_t at = piece.find(array);
    ValueArrayScan scan;
    ASSERT_TRUE(ScanValueArray(padded.data(), at, piece.size(), scan));
    wrong.push_back({at, scan.end, scan.count, Checksum(piece.data() + at, scan.end - at),
                     scan.statuses});
  }
  LiftedPiece in_place, as_read;
  std::string buffer = piece + "]" + std::string(kLiftPadding, ' ');
  const std::size_t kept = in_place.lift(buffer.data(), piece.size(), 0, 1);
  ASSERT_EQ(buffer.substr(0, kept), R"({"a": "x [1, 2, 3] y", "b": [], "c": "[6]"})");
  const MemorySource source(piece);
  std::string read(piece.size() + 1 + kLiftPadding, ' ');
  std::size_t read_kept = 0;
  ASSERT_EQ(as_read.read_and_lift(source, read.data(), piece.size(), 0, 1, wrong, read_kept), 0);
  EXPECT_EQ(read.substr(0, read_kept), buffer.substr(0, kept));
}

TEST(LiftedArrays, ShortArraysStay) {
  LiftedPiece lifted;
  EXPECT_EQ(Lift(R"({"v": [1, 2]})", 7, 0, lifted).kept, R"({"v": [1, 2]})");
  EXPECT_EQ(Lift(R"({"v": [1, 2]})", 6, 0, lifted).kept, R"({"v": []})");
  EXPECT_EQ(Lift(R"({"v": [1, 2]})", 0, 0, lifted).kept, R"({"v": [1, 2]})");
  EXPECT_TRUE(lifted.empty());
}

TEST(LiftedArrays, EveryKeptByteIsPlacedWhereItStandsInTheFile) {
  const std::string piece =
      R"({"a": [1, 2, 3], "b": "[x]", "c": [4], "d": [[5, 6], {"e": [7]}], "f": 8})";
  const std::uint64_t origin = 1000;
  LiftedPiece lifted;
  const Lifted got = Lift(piece, 1, origin, lifted);
  EXPECT_EQ(got.kept, R"({"a": [], "b": "[x]", "c": [], "d": [[], {"e": []}], "f": 8})");
  std::vector<std::uint64_t> places;
  for (std::size_t pos = 0; pos < got.kept.size(); ++pos) {
    const std::uint64_t at = lifted.file_offset(pos);
    ASSERT_GE(at, origin);
    ASSERT_LT(at - origin, piece.size());
    EXPECT_EQ(piece[at - origin], got.kept[pos]) << "byte " << pos;
    places.push_back(at);
  }
  // Asked in another order, the same places.
  for (std::size_t pos = got.kept.size(); pos-- > 0;)
    EXPECT_EQ(lifted.file_offset(pos), places[pos]) << "byte " << pos;
  for (std::size_t pos = 0; pos < got.kept.size(); pos += 7)
    EXPECT_EQ(lifted.file_offset(pos), places[pos]) << "byte " << pos;
  // Each lifted array's place in the file, by hand.
  const std::pair<std::string, std::size_t> arrays[] = {
      {"[1, 2, 3]", 3}, {"[4]", 1}, {"[5, 6]", 2}, {"[7]", 1}};
  std::size_t pos = 0;
  for (const auto& [text, count] : arrays) {
    pos = got.kept.find("[]", pos);
    const LiftedArray* a = lifted.array_at(pos);
    ASSERT_NE(a, nullptr) << text;
    EXPECT_EQ(a->begin, origin + piece.find(text));
    EXPECT_EQ(a->end, a->begin + text.size());
    EXPECT_EQ(a->count, count);
    EXPECT_EQ(lifted.file_offset(pos), a->begin);
    EXPECT_EQ(lifted.file_offset(pos + 1), a->end - 1);
    ++pos;
  }
  EXPECT_EQ(lifted.array_at(got.kept.find("[x]")), nullptr);
}

}  // namespace
}  // namespace curvex::toolkit
