#include "toolkit/summary_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/scratch.h"
#include "toolkit/checksum.h"
#include "toolkit/summary_pieces.h"
#include "toolkit/value_array_scan.h"

namespace curvex::toolkit {
namespace {

namespace fs = std::filesystem;

// Everything a check yields, in one text: the status, every problem with its
// place, and the whole index with every array's place and checksum.
std::string Outcome(const SummaryCheck& check, const SummaryIndex& index) {
  std::ostringstream out;
  out << "status " << check.status << "\n";
  for (const SummaryProblem& p : check.problems)
    out << p.offset << " " << p.line << ":" << p.column << (p.syntax ? " syntax " : " ")
        << p.message << "\n";
  out << index.release.view() << "|" << index.runid.view() << "|" << index.date.view() << "|"
      << index.text.view() << "\n";
  auto span = [&](const ValueSpan& s) {
    out << " [" << s.begin << "," << s.end << "," << s.checksum << "]";
  };
  for (const BlockEntry& b : index.blocks)
    out << "block " << b.id.view() << "|" << b.model.view() << " " << b.first_curve << "+"
        << b.curve_count << "\n";
  for (const CurveEntry& c : index.curves) {
    out << "curve " << c.column.view() << "|" << c.kind.view() << " " << c.id << " " << c.points
        << " " << c.has_status << " " << c.first_profile << "+" << c.profile_count;
    for (const ValueSpan* s : {&c.status, &c.temperature, &c.pressure, &c.vfrac, &c.duty}) span(*s);
    out << "\n";
  }
  for (const ProfileEntry& p : index.profiles) {
    out << "profile " << p.name.view() << "|" << p.phase.view() << "|" << p.basis.view();
    span(p.values);
    out << "\n";
  }
  return out.str();
}

std::string Check(const std::string& text, const CheckOptions& options) {
  SummaryIndex index;
  SummaryCheck check = ReadSummary(text, index, options);
  return Outcome(check, index);
}

// One thread, the whole file one chunk, every group of blocks one piece.
CheckOptions Reference() {
  CheckOptions o;
  o.threads = 1;
  o.piece_bytes = std::uint64_t{1} << 40;
  o.chunk_bytes = std::size_t{1} << 30;
  o.lift_array_bytes = 0;
  return o;
}

// Threads, pieces and chunks of sizes that put their boundaries everywhere:
// a chunk of one byte begins inside every string, after every backslash.
// Every value array is lifted out of its piece, or those of the usual size.
// One thread checks pieces as it cuts them, from the chunks it holds, or, held
// to less than a chunk, reads each piece again.
std::vector<CheckOptions> Cuts() {
  std::vector<CheckOptions> cuts;
  for (unsigned threads : {1u, 3u, 8u})
    for (std::uint64_t piece : {std::uint64_t{1}, std::uint64_t{90}, std::uint64_t{700}})
      for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{4096}})
        for (std::size_t lift : {std::size_t{1}, kLiftArrayBytes}) {
          cuts.push_back({threads, piece, chunk, lift});
          if (threads == 1) cuts.push_back({threads, piece, chunk, lift, 1});
        }
  return cuts;
}

// The pieces a file is cut into, in one text.
std::string PlanText(const PiecePlan& plan) {
  std::ostringstream out;
  out << static_cast<int>(plan.outcome) << " " << plan.open << "\n";
  for (const SummaryPiece& p : plan.pieces)
    out << static_cast<int>(p.kind) << " " << p.key << " " << p.begin << " " << p.end << "\n";
  return out.str();
}

std::string Pieces(const std::string& text, std::uint64_t piece_bytes, std::size_t chunk_bytes,
                   unsigned threads) {
  return PlanText(PlanPieces(MemorySource(text), 0, {piece_bytes, chunk_bytes, threads}));
}

// The arrays the streamed cuts below have handed out with their pieces.
std::size_t scanned_arrays = 0;

// The same cut in one pass: every piece is handed out once, in order, with
// its bytes (where the blocks open, none).
std::string StreamedPieces(const std::string& text, const CheckOptions& o) {
  const MemorySource source(text);
  std::vector<std::size_t> handed;
  std::string bytes;
  // Every array scanned as the file was read is one of values that lies in
  // the piece, as a scan of the text finds it.
  const std::string padded = text + std::string(kValueScanPadding, ' ');
  PiecePlan plan = StreamPieces(
      source, 0, {o.piece_bytes, o.chunk_bytes, 1, o.held_bytes, o.lift_array_bytes},
      [&](const SummaryPiece& piece, std::size_t index, const SummarySource& held,
          std::span<const ScannedArray> scanned) {
        handed.push_back(index);
        bytes.resize(static_cast<std::size_t>(piece.end - piece.begin));
        std::size_t got = 0;
        EXPECT_EQ(held.read_at(piece.begin, bytes.data(), bytes.size(), got), 0);
        EXPECT_EQ(bytes, text.substr(piece.begin, bytes.size()));
        std::uint64_t after = piece.begin;
        for (const ScannedArray& a : scanned) {
          EXPECT_GE(a.begin, after);
          EXPECT_LE(a.end, piece.end);
          EXPECT_GE(a.end - a.begin, o.lift_array_bytes);
          ValueArrayScan scan;
          ASSERT_TRUE(ScanValueArray(padded.data(), a.begin, text.size(), scan)) << a.begin;
          EXPECT_EQ(a.end, scan.end);
          EXPECT_EQ(a.count, scan.count);
          EXPECT_EQ(a.statuses, scan.statuses);
          EXPECT_EQ(a.checksum, Checksum(text.data() + a.begin, a.end - a.begin));
          after = a.end;
        }
        scanned_arrays += scanned.size();
      });
  std::vector<std::size_t> cut(plan.pieces.size());
  std::iota(cut.begin(), cut.end(), std::size_t{0});
  EXPECT_EQ(handed, cut);
  return PlanText(plan);
}

void ExpectSameWhateverTheCut(const std::string& text, const std::string& what) {
  const std::string reference = Check(text, Reference());
  for (const CheckOptions& o : Cuts()) {
    SCOPED_TRACE(what + ": threads " + std::to_string(o.threads) + ", pieces of " +
                 std::to_string(o.piece_bytes) + ", chunks of " + std::to_string(o.chunk_bytes) +
                 ", arrays lifted from " + std::to_string(o.lift_array_bytes) + " bytes, " +
                 std::to_string(o.held_bytes) + " bytes held");
    // The same pieces as from one chunk, whatever the chunks: no file is
    // checked whole for a chunk boundary in a string.
    const std::string pieces = Pieces(text, o.piece_bytes, std::size_t{1} << 30, 1);
    ASSERT_EQ(Pieces(text, o.piece_bytes, o.chunk_bytes, o.threads), pieces);
    if (o.threads == 1) {
      ASSERT_EQ(StreamedPieces(text, o), pieces);
    }
    ASSERT_EQ(Check(text, o), reference);
  }
}

TEST(SummaryReader, ExampleFilesGiveTheSameIndexAndProblemsWhateverTheCut) {
  const fs::path data = fs::path(CURVEX_TEST_DIR) / "testdata";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.path().extension() == ".sum") files.push_back(entry.path());
  ASSERT_GE(files.size(), 17u);
  scanned_arrays = 0;
  for (const fs::path& file : files)
    ExpectSameWhateverTheCut(test_support::ReadExistingFile(file), file.filename().string());
  // Arrays scanned as the file was read were lifted from them.
  EXPECT_GT(scanned_arrays, 0u);
}

// A file of one block a line (line k + 3 holds block k), so that faults can
// be planted in any block and their places told by hand.
struct Planted {
  std::vector<std::string> blocks;
  std::string head = R"({"format": "velmorsim-summary", "version": 1, "run": {"runid": "R1"},)";
  std::string between = ",\n  ";  // what stands between two blocks

  explicit Planted(int count) {
    for (int k = 0; k < count; ++k) blocks.push_back(Block("B" + std::to_string(k)));
  }
  static std::string Block(const std::string& id, const std::string& temperature = "300.5") {
    return R"({"id": ")" + id + R"(", "model": "HEATX", "hcurves": [{"id": 1, "points": )" +
           R"({"temperature": [)" + temperature +
           R"(, 290], "pressure": [1e5, 1e5], "vfrac": [1, 0], "duty": [0, -5e3]}, )" +
           R"("properties": [{"name": "MWMX", "phase": "TOTAL", "values": [18.0, null]}]}]})";
  }
  std::string text() const {
    std::string t = head + "\n \"blocks\": [\n  ";
    for (std::size_t k = 0; k < blocks.size(); ++k)
      t += blocks[k] + (k + 1 < blocks.size() ? between : "\n");
    return t + "]}\n";
  }
};

// The block with `status` put first among its points.
std::string WithStatus(std::string block, const std::string& status) {
  const std::string points = R"("points": {)";
  return block.replace(block.find(points), points.size(), points + status + ", ");
}

// Chunk boundaries fall inside strings and after backslashes in them.
TEST(SummaryReader, EscapedQuotesAndBracketsInStringsGiveTheSameIndexWhateverTheCut) {
  Planted file(5);
  file.blocks[1] = Planted::Block(R"(B\"1\\)");
  file.blocks[3] = Planted::Block(R"(\\\"[{\\)");
  ExpectSameWhateverTheCut(file.text(), "escapes");
}

TEST(SummaryReader, FaultsPlantedAcrossPiecesAreFoundAsInOnePass) {
  struct Case {
    const char* what;
    void (*plant)(Planted&);
  };
  const Case cases[] = {
      {"valid", [](Planted&) {}},
      {"the first block's id used again far away",
       [](Planted& f) { f.blocks[9] = Planted::Block("B0"); }},
      {"wrong types in several blocks",
       [](Planted& f) {
         f.blocks[2] = Planted::Block("B2", "\"hot\"");
         f.blocks[7] = Planted::Block("B7", "true");
         f.blocks[11] = "[1, 2]";
       }},
      {"escaped quotes and backslashes in ids",
       [](Planted& f) {
         f.blocks[3] = Planted::Block("B\\\"3\\\\");
         f.blocks[4] = Planted::Block("B\\\\\\\\");
       }},
      {"a syntax fault after rule faults: nothing after it counts",
       [](Planted& f) {
         f.blocks[1] = Planted::Block("B1", "1e999");
         f.blocks[6] = Planted::Block("B6", "3 4");
         f.blocks[10] = Planted::Block("B1");
       }},
      {"a block left open", [](Planted& f) { f.blocks[5].pop_back(); }},
      {"blocks apart by a comma alone, blanks before it, and an element not bracketed",
       [](Planted& f) {
         f.between = ",";
         f.blocks[2] += " \t";
         f.blocks[4] += "\n";
         f.blocks[6] = "7";
       }},
      {"two commas between blocks", [](Planted& f) { f.blocks[6] += " ,"; }},
      {"a comma before the blocks close", [](Planted& f) { f.blocks.back() += ","; }},
      {"a blank in place of a comma", [](Planted& f) { f.between = "\n "; }},
      {"a bracket too many", [](Planted& f) { f.blocks[8] += "]"; }},
      {"brackets in strings",
       [](Planted& f) {
         f.blocks[2] = Planted::Block("B[{2"), f.blocks[3] = Planted::Block("]}");
       }},
      {"the file cut short", [](Planted& f) { f.blocks.back().resize(40); }},
      {"blocks given twice", [](Planted& f) { f.head += R"( "blocks": [{"id": "X"}],)"; }},
      {"statuses that are not, one of them under an escaped name",
       [](Planted& f) {
         f.blocks[3] = WithStatus(Planted::Block("B3"), R"("status": [0, 1.5])");
         f.blocks[4] = WithStatus(Planted::Block("B4"), R"("st\u0061tus": [0, 4])");
         f.blocks[5] = WithStatus(Planted::Block("B5"), R"("status": [3, null])");
       }},
      {"numbers too long or too large to be judged by their form",
       [](Planted& f) {
         f.blocks[2] = Planted::Block("B2", "1.00000000000000000000000000000001");
         f.blocks[3] = Planted::Block("B3", "1e0002");
         f.blocks[4] = Planted::Block("B4", "9e308");
         f.blocks[5] = Planted::Block("B5", "-0.5e-400");
       }},
  };
  for (const Case& c : cases) {
    Planted file(12);
    c.plant(file);
    ExpectSameWhateverTheCut(file.text(), c.what);
  }
}

TEST(SummaryReader, ABlockIdUsedAgainInALaterPieceIsReportedWhereItIs) {
  Planted file(12);
  file.blocks[9] = Planted::Block("B0");
  CheckOptions small{4, 200, 64};
  SummaryIndex index;
  SummaryCheck check = ReadSummary(file.text(), index, small);
  EXPECT_EQ(check.status, kSummaryBreaksRule);
  ASSERT_EQ(check.problems.size(), 1u);
  // Block 9 stands on line 12, after two blanks and `{"id": `.
  EXPECT_EQ(check.problems[0].line, 12u);
  EXPECT_EQ(check.problems[0].column, 10u);
  EXPECT_EQ(check.problems[0].message, "block id \"B0\" is used by an earlier block");
}

TEST(SummaryReader, TheRulesOfEveryPieceAreReportedUpToTheFirstSyntaxFault) {
  Planted file(12);
  file.blocks[1] = Planted::Block("B1", "1e999");
  file.blocks[6] = Planted::Block("B6", "3 4");
  file.blocks[10] = Planted::Block("B10", "\"x\"");
  SummaryIndex index;
  SummaryCheck check = ReadSummary(file.text(), index, CheckOptions{8, 1, 16});
  EXPECT_EQ(check.status, kSummaryNotJson);
  ASSERT_EQ(check.problems.size(), 2u);
  EXPECT_EQ(check.problems[0].line, 4u);
  EXPECT_EQ(check.problems[0].message, "number 1e999 is out of range");
  EXPECT_EQ(check.problems[1].line, 9u);
  EXPECT_TRUE(check.problems[1].syntax);
  EXPECT_TRUE(index.blocks.empty());
}

// A source that remembers the most bytes asked for at once, and all it gave.
class WatchedSource : public MemorySource {
 public:
  using MemorySource::MemorySource;
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override {
    largest = std::max(largest, size);
    const int err = MemorySource::read_at(offset, buffer, size, got);
    given += got;
    ++reads;
    return err;
  }
  mutable std::size_t largest = 0;
  mutable std::size_t given = 0;
  mutable std::size_t reads = 0;
};

TEST(SummaryReader, OneThreadReadsTheFileOnce) {
  const std::string text = Planted(5000).text();
  ASSERT_GT(text.size(), 4 * kStreamChunkBytes);
  WatchedSource source(text);
  SummaryIndex index;
  ASSERT_EQ(ReadSummary(source, index, CheckOptions{1}).status, kSummaryReady);
  EXPECT_EQ(index.blocks.size(), 5000u);
  // The file, and the three bytes where a byte order mark would be.
  EXPECT_EQ(source.given, text.size() + 3);
  EXPECT_LE(source.largest, kStreamChunkBytes);
}

// Fails with EIO every read, after the first, of bytes that hold `offset`.
class FailingOnRereadSource : public MemorySource {
 public:
  FailingOnRereadSource(std::string_view text, std::uint64_t offset)
      : MemorySource(text), offset_(offset) {}
  int read_at(std::uint64_t offset, char* buffer, std::size_t size,
              std::size_t& got) const override {
    if (offset <= offset_ && offset_ < offset + size && reads_of_offset_++ > 0) {
      got = 0;
      return EIO;
    }
    return MemorySource::read_at(offset, buffer, size, got);
  }

 private:
  std::uint64_t offset_;
  mutable std::atomic<int> reads_of_offset_{0};  // the reads come from several threads
};

TEST(SummaryReader, AReadThatFailsWhileAPieceIsCheckedFailsTheCheck) {
  // Held to less than a piece, one thread reads each piece again after the
  // cut's read, as more threads do; the failure comes in the middle of the
  // file, after pieces that were merged.
  const std::string text = Planted(400).text();
  for (const CheckOptions& o :
       {CheckOptions{1, kPieceBytes, 4096, kLiftArrayBytes, 1}, CheckOptions{3}}) {
    SCOPED_TRACE(o.threads);
    const FailingOnRereadSource source(text, text.size() / 2);
    SummaryIndex index;
    const SummaryCheck check = ReadSummary(source, index, o);
    EXPECT_EQ(check.status, kSummaryUnreadable);
    EXPECT_FALSE(check.changed);
    EXPECT_EQ(check.unreadable, platform::ErrorText(EIO));
    EXPECT_TRUE(index.blocks.empty());
  }
}

TEST(SummaryReader, AFileCutShortIsCheckedInPiecesUpToWhereItEnds) {
  Planted file(16000);
  file.blocks[2] = Planted::Block("B2", "1e999");
  std::string text = file.text();
  // Cut inside block 15000, on line 15003, within its id: the string left open
  // at column 10 is the fault.
  text.resize(text.find(R"({"id": "B15000")") + 12);
  WatchedSource source(text);
  SummaryIndex index;
  const SummaryCheck check = ReadSummary(source, index, CheckOptions{4, 2000, 4096});
  EXPECT_EQ(check.status, kSummaryNotJson);
  ASSERT_EQ(check.problems.size(), 2u);
  EXPECT_EQ(check.problems[0].line, 5u);
  EXPECT_EQ(check.problems[0].message, "number 1e999 is out of range");
  EXPECT_EQ(check.problems[1].line, 15003u);
  EXPECT_EQ(check.problems[1].column, 10u);
  EXPECT_TRUE(check.problems[1].syntax);
  // Never the whole file at once: pieces, chunks, and the windows of the
  // syntax check and of the count of lines.
  EXPECT_LE(source.largest, std::size_t{1} << 20);
  EXPECT_GT(text.size(), 3 * source.largest);
}

TEST(SummaryReader, AFileCutShortAnywhereGivesTheSameProblemsWhateverTheCut) {
  Planted file(6);
  file.blocks[1] = Planted::Block("B1", "1e999");
  file.blocks[4] = Planted::Block("B0");
  const std::string text = file.text();
  const std::vector<CheckOptions> cuts = {
      {1, 1, 1, 1}, {3, 90, 7, kLiftArrayBytes}, {8, 700, 64, 0}};
  for (std::size_t length = 0; length < text.size(); length += 7) {
    const std::string cut = text.substr(0, length);
    SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
    const std::string reference = Check(cut, Reference());
    for (const CheckOptions& o : cuts) ASSERT_EQ(Check(cut, o), reference);
  }
}

// Numbers are checked by their form; those whose form cannot tell are
// converted. Either way the verdict is the JSON grammar's and the range of a
// double's (up to about 1.797e308; smaller magnitudes round to zero).
TEST(SummaryReader, NumbersAreJudgedByGrammarAndRange) {
  struct Case {
    const char* number;
    const char* problem;  // nullptr: accepted
  };
  const Case cases[] = {
      {"0", nullptr},
      {"-0.0", nullptr},
      {"1E+2", nullptr},
      {"1e308", nullptr},
      {"1.7976931348623157e308", nullptr},
      {"179769313486231570000000000000000000000e270", nullptr},
      {"1e-400", nullptr},
      {"0e99999", nullptr},
      {"123456789012345678901234567890", nullptr},
      {"1.8e308", "number 1.8e308 is out of range"},
      {"-1e309", "number -1e309 is out of range"},
      {"1e-99999999999999999999", "number 1e-99999999999999999999 is out of range"},
      {"01", "not JSON: invalid number \"01\""},
      {"1.", "not JSON: invalid number \"1.\""},
      {"-", "not JSON: invalid number \"-\""},
      {"2e", "not JSON: invalid number \"2e\""},
      {".5", "not JSON: expected a value, found \".5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Planted file(1);
    file.blocks[0] = Planted::Block("B0", c.number);
    SummaryIndex index;
    SummaryCheck check = ReadSummary(file.text(), index, {});
    if (!c.problem) {
      EXPECT_EQ(check.status, kSummaryReady);
      EXPECT_TRUE(check.problems.empty());
      continue;
    }
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].message, c.problem);
    EXPECT_EQ(check.problems[0].line, 3u);  // block 0
  }
}

// Every value as the JSON reader gives it (the nearest double, null as NaN),
// whichever way the array is read: blanks, nulls and numbers the one-pass
// read leaves to the JSON reader.
TEST(ArrayReader, ReadsEveryNumberToTheNearestDouble) {
  struct Case {
    const char* values;
    std::vector<double> expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"[300.5, 290]", {300.5, 290}},
      {"[0.1, -0.0, 1E+2, 2.5e-3, null]", {0.1, -0.0, 100, 0.0025, nan}},
      {"[ 1 ,\n\t2\r\n]", {1, 2}},
      {"[1.7976931348623157e308, 4.9e-324, 123456789012345678901234567890]",
       {1.7976931348623157e308, 4.9e-324, 1.2345678901234568e29}},
      {"[1e-400, 5]", {0, 5}},
      {"[9007199254740993, 0.30000000000000004, 1e22, 1e23, 4.35, -17.125e-2, 0.000123e-18]",
       {9007199254740993.0, 0.30000000000000004, 1e22, 1e23, 4.35, -17.125e-2, 0.000123e-18}},
      // Too many digits for a double to hold: rounding them first and then
      // dividing would round twice.
      {"[446673754019253276e-7, 757882906889920186e-18]",
       {446673754019253276e-7, 757882906889920186e-18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    const std::vector<double>& want = c.expected;
    // A curve whose point arrays all hold these values.
    SummaryIndex alone;
    const std::string only =
        R"({"format": "velmorsim-summary", "version": 1, "blocks": [{"id": "B",)"
        R"( "hcurves": [{"id": 1, "points": {"temperature": )" +
        std::string(c.values) + R"(, "pressure": )" + std::string(c.values) + R"(, "vfrac": )" +
        std::string(c.values) + R"(, "duty": )" + std::string(c.values) + "}}]}]}";
    ASSERT_EQ(ReadSummary(only, alone, {}).status, kSummaryReady);
    std::vector<double> values(want.size() + 1, -7);
    std::size_t count = 0;
    ASSERT_EQ(ArrayReader().numbers(MemorySource(only), alone.curves[0].temperature, values, count),
              ArrayRead::kRead);
    ASSERT_EQ(count, want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (std::isnan(want[i]))
        EXPECT_TRUE(std::isnan(values[i])) << i;
      else
        EXPECT_EQ(values[i], want[i]) << i;
    }
    EXPECT_EQ(values[want.size()], -7);
  }
}

// Decimals of every length, about the limits where a reader of numbers takes
// a slower way (19 digits, 2^53, 22 decimals), each the nearest double, as the
// standard library reads it.
TEST(ArrayReader, PlainDecimalsOfEveryLengthAreTheNearestDouble) {
  std::mt19937_64 random(7);
  std::vector<std::string> numbers = {"9007199254740992",
                                      "9007199254740993",
                                      "-0.0",
                                      "0.0000000000000000000001",
                                      "123456789.0123456789",
                                      "4.35",
                                      "0.1",
                                      "0",
                                      "-0"};
  for (int i = 0; i < 4000; ++i) {
    const int whole = 1 + static_cast<int>(random() % 20);
    const int fraction = static_cast<int>(random() % 25);
    std::string n = random() % 4 == 0 ? "-" : "";
    n += random() % 3 == 0 ? '0' : static_cast<char>('1' + random() % 9);
    if (n.back() != '0')
      for (int k = 1; k < whole; ++k) n += static_cast<char>('0' + random() % 10);
    if (fraction > 0) {
      n += '.';
      for (int k = 0; k < fraction; ++k) n += static_cast<char>('0' + random() % 10);
    }
    numbers.push_back(n);
  }
  // The duties are the numbers; the other arrays, as long, hold what they may.
  auto array_of = [&](auto&& element) {
    std::string array = "[";
    for (const std::string& n : numbers) array += (array.size() > 1 ? ", " : "") + element(n);
    return array + "]";
  };
  const std::string same = array_of([](const std::string&) { return std::string("1"); });
  const std::string text = R"({"format": "velmorsim-summary", "version": 1, "blocks": [{"id": "B",)"
                           R"( "hcurves": [{"id": 1, "points": {"temperature": )" +
                           same + R"(, "pressure": )" + same + R"(, "vfrac": )" + same +
                           R"(, "duty": )" + array_of([](const std::string& n) { return n; }) +
                           "}}]}]}";
  SummaryIndex index;
  ASSERT_EQ(ReadSummary(text, index, {}).status, kSummaryReady);
  std::vector<double> values(numbers.size() + 1);
  std::size_t count = 0;
  ASSERT_EQ(ArrayReader().numbers(MemorySource(text), index.curves[0].duty, values, count),
            ArrayRead::kRead);
  ASSERT_EQ(count, numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    double expected = 0;
    std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), expected);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(expected))
        << numbers[i];
  }
}

TEST(ArrayReader, DeliversOnlyTheBytesThatWereChecked) {
  Planted file(2);
  const std::string text = file.text();
  SummaryIndex index;
  ASSERT_EQ(ReadSummary(text, index, {}).status, kSummaryReady);
  const ValueSpan span = index.curves[1].temperature;
  ArrayReader reader;
  std::vector<double> values(2, -1);
  std::size_t count = 0;
  EXPECT_EQ(reader.numbers(MemorySource(text), span, values, count), ArrayRead::kRead);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(values[0], 300.5);

  // The same bytes but one digit: the checksum tells, and nothing is written.
  std::string other = text;
  other[span.begin + 3] = '1';
  std::vector<double> untouched(2, -1);
  EXPECT_EQ(reader.numbers(MemorySource(other), span, untouched, count), ArrayRead::kChanged);
  EXPECT_EQ(untouched, std::vector<double>(2, -1));
  // Cut short before the array's end.
  EXPECT_EQ(reader.numbers(MemorySource(std::string_view(text).substr(0, span.end - 1)), span,
                           untouched, count),
            ArrayRead::kChanged);
  EXPECT_EQ(untouched, std::vector<double>(2, -1));
}

// A curve is read several times in a session; the values given the second
// time are those of its bytes, which are verified every time, however many
// values each read asks for.
TEST(ArrayReader, ReadingAgainGivesTheSameValuesAndStillVerifiesTheBytes) {
  const std::string text =
      R"({"format": "velmorsim-summary", "version": 1, "blocks": [{"id": "B",)"
      R"( "hcurves": [{"id": 1, "points": {"status": [0, 1, 2], "temperature": [1.5, 2.5, 3.5],)"
      R"( "pressure": [4, 5, 6], "vfrac": [0, 0.5, 1], "duty": [7, 8, 9]}}]}]})";
  SummaryIndex index;
  ASSERT_EQ(ReadSummary(text, index, {}).status, kSummaryReady);
  const ValueSpan span = index.curves[0].temperature;
  const MemorySource source(text);
  ArrayReader reader;
  struct Case {
    std::size_t room;
    std::vector<double> expected;
  };
  // Fewer than the array holds first, so that what is kept does not cover
  // the reads that ask for more.
  for (const Case& c : {Case{2, {1.5, 2.5}}, Case{4, {1.5, 2.5, 3.5}}, Case{1, {1.5}},
                        Case{3, {1.5, 2.5, 3.5}}, Case{4, {1.5, 2.5, 3.5}}}) {
    SCOPED_TRACE(c.room);
    std::vector<double> values(c.room, -7);
    std::size_t count = 0;
    ASSERT_EQ(reader.numbers(source, span, values, count), ArrayRead::kRead);
    ASSERT_EQ(count, c.expected.size());
    values.resize(count);
    EXPECT_EQ(values, c.expected);
  }
  std::vector<std::int64_t> statuses(3, -7);
  std::size_t count = 0;
  ASSERT_EQ(reader.integers(source, index.curves[0].status, statuses, count), ArrayRead::kRead);
  EXPECT_EQ(statuses, (std::vector<std::int64_t>{0, 1, 2}));

  std::string other = text;
  other[span.begin + 1] = '9';
  std::vector<double> untouched(3, -1);
  EXPECT_EQ(reader.numbers(MemorySource(other), span, untouched, count), ArrayRead::kChanged);
  EXPECT_EQ(untouched, std::vector<double>(3, -1));
}

// The bytes read ahead serve the reads that lie within them; any other read,
// and every read of a range too large to hold, goes to the source, so that
// a source cut short still gives only what it holds.
TEST(ReadAhead, ServesTheReadsWithinWhatItReadAndPassesOnTheRest) {
  struct Read {
    std::uint64_t offset;
    std::size_t size;
    const char* bytes;
    bool from_source;
  };
  struct Case {
    const char* name;
    std::string_view text;
    std::uint64_t begin, end;
    bool read_at_once;
    std::vector<Read> reads;
  };
  const std::string large(ReadAhead::kMostHeld + 2, 'x');
  const Case cases[] = {
      {"held",
       "0123456789abcdefghij",
       5,
       15,
       true,
       {{5, 3, "567", false},
        {12, 3, "cde", false},
        {14, 2, "ef", true},
        {0, 2, "01", true},
        {5, 10, "56789abcde", false}}},
      {"cut short", "0123456789", 5, 15, true, {{5, 5, "56789", false}, {8, 4, "89", true}}},
      {"too large", large, 0, ReadAhead::kMostHeld + 1, false, {{3, 2, "xx", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedSource source(c.text);
    const ReadAhead ahead(source, c.begin, c.end);
    EXPECT_EQ(source.reads, c.read_at_once ? 1u : 0u);
    for (const Read& r : c.reads) {
      SCOPED_TRACE(r.offset);
      const std::size_t before = source.reads;
      std::string buffer(r.size, '?');
      std::size_t got = 0;
      ASSERT_EQ(ahead.read_at(r.offset, buffer.data(), r.size, got), 0);
      EXPECT_EQ(buffer.substr(0, got), r.bytes);
      EXPECT_EQ(source.reads - before, r.from_source ? 1u : 0u);
    }
  }
}

#ifndef _WIN32  // a named pipe and /dev/zero: POSIX only
TEST(CheckSummaryFile, OnlyRegularFilesAreRead) {
  struct Case {
    const char* name;
    const char* reason;
  };
  test_support::ScratchDir dir("curvex-reader");
  const std::string fifo = (dir.path() / "pipe.sum").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const Case& c :
       {Case{"/dev/zero", "not a regular file"}, Case{fifo.c_str(), "not a regular file"},
        Case{"/", "Is a directory"}, Case{"/no/such/file.sum", "No such file or directory"}}) {
    SCOPED_TRACE(c.name);
    FileSource file;
    SummaryIndex index;
    SummaryCheck check = CheckSummaryFile(c.name, file, index);
    EXPECT_EQ(check.status, kSummaryUnreadable);
    EXPECT_EQ(check.unreadable, c.reason);
    EXPECT_TRUE(check.problems.empty());
  }
}
#endif

}  // namespace
}  // namespace curvex::toolkit
