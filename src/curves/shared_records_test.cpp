/*
 * Checks the two things code outside the namespace relies on in the shared records: their exported
 * names and the position of each field. The global declarations above the tests stand in for such
 * outside code, and the tests compare them with the records in curvex.
 */
#include "curves/shared_records.h"

#include <gtest/gtest.h>

#include <cstddef>

// The records as a C program or a Fortran common block would name them: the
// program exports them under these names, whatever namespace declares them.
extern "C" curvex::SftHiinfo SFT_HIINFO;
// Without braces, extern "C" only declares the variable; inside a braced block the same line would
// define it a second time.
extern "C" curvex::SftHiheat SFT_HIHEAT;
extern "C" curvex::SftHiinfi SFT_HIINFI;
extern "C" curvex::SftHiphse SFT_HIPHSE;
extern "C" curvex::SftHiprop SFT_HIPROP;

namespace curvex {
namespace {

TEST(SharedRecords, AreExportedUnderTheirNames) {
  // The leading :: matters: inside curvex the bare name finds the namespace's own declaration, and
  // the record would be compared with itself.
  EXPECT_EQ(&::SFT_HIINFO, &curvex::SFT_HIINFO);
  EXPECT_EQ(&::SFT_HIHEAT, &curvex::SFT_HIHEAT);
  EXPECT_EQ(&::SFT_HIINFI, &curvex::SFT_HIINFI);
  EXPECT_EQ(&::SFT_HIPHSE, &curvex::SFT_HIPHSE);
  EXPECT_EQ(&::SFT_HIPROP, &curvex::SFT_HIPROP);
}

// Fields in their order, 8-byte integers and reals, texts of their width.
TEST(SharedRecords, FieldsLieInOrderAtTheirWidths) {
  // Each expected offset is the sum of the widths before it: the run text starts at 20 + 8 + 80 =
  // 108, and TEMP follows 1000 reals of 8 bytes at 8000.
  struct Field {
    const char* name;
    std::size_t offset, expected;
  } fields[] = {
      {"release", offsetof(SftHiinfo, release), 0},
      {"run name", offsetof(SftHiinfo, run_name), 20},
      {"run date", offsetof(SftHiinfo, run_date), 28},
      {"run text", offsetof(SftHiinfo, run_text), 108},
      {"summary file name", offsetof(SftHiinfo, summary_file_name), 188},
      {"NHOT", offsetof(SftHiheat, NHOT), 0},
      {"NCOLD", offsetof(SftHiheat, NCOLD), 8},
      {"MAXPTS", offsetof(SftHiheat, MAXPTS), 16},
      {"MAXCRV", offsetof(SftHiheat, MAXCRV), 24},
      {"NEWFILE", offsetof(SftHiheat, NEWFILE), 32},
      {"one integer", offsetof(SftHiinfi, info_word), 0},
      {"six words", offsetof(SftHiinfi, info_words), 8},
      {"block count", offsetof(SftHiinfi, block_count), 56},
      {"three integers", offsetof(SftHiinfi, more_words), 64},
      {"VFIN", offsetof(SftHiphse, VFIN), 0},
      {"VFOUT", offsetof(SftHiphse, VFOUT), 8},
      {"TIN", offsetof(SftHiphse, TIN), 16},
      {"TOUT", offsetof(SftHiphse, TOUT), 24},
      {"IBUBBLE", offsetof(SftHiphse, IBUBBLE), 32},
      {"IDEW", offsetof(SftHiphse, IDEW), 40},
      {"IHOT", offsetof(SftHiphse, IHOT), 48},
      {"IPHASE", offsetof(SftHiphse, IPHASE), 56},
      {"PRES", offsetof(SftHiprop, PRES), 0},
      {"TEMP", offsetof(SftHiprop, TEMP), 8000},
      {"VFRAC", offsetof(SftHiprop, VFRAC), 16000},
      {"DUTY", offsetof(SftHiprop, DUTY), 24000},
      {"PTSTAT", offsetof(SftHiprop, PTSTAT), 32000},
      {"ERRMARK", offsetof(SftHiprop, ERRMARK), 40000},
      {"NERRPT", offsetof(SftHiprop, NERRPT), 48000},
      {"SUPPRESS", offsetof(SftHiprop, SUPPRESS), 48008},
  };
  // An inserted or widened field shows up as a shift in those after it; a change to the last
  // field's width is left to the size assertions in the header.
  for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

}  // namespace
}  // namespace curvex
