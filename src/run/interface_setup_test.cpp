/*
 * Table-driven tests for the default output file name and for the lookup that turns an answer into
 * an interface row. They call the functions directly, without a console, so the questions, the
 * upper-casing and the file opening are not exercised here.
 */
#include "run/interface_setup.h"

#include <gtest/gtest.h>

#include <string>

namespace curvex {
namespace {

TEST(DefaultOutputFileName, IsTheRunidAfterItsDirectoryPartWithTheExtension) {
  struct Case {
    std::string runid;
    std::string extension;
    std::string expected;  // "" for no default
  };
  const Case cases[] = {
      {"case1", ".dat", "case1.dat"},
      {R"(C:\runs\case1)", ".dri", "case1.dri"},
      {"/home/user/runs/case1", ".mqf", "case1.mqf"},
      {"DISK$USER:[RUNS]CASE1", ".dat", "CASE1.dat"},
      {"C:case1", ".dat", "case1.dat"},
      {"runs/sub\\case1", ".dat", "case1.dat"},  // the last separator counts
      {"a]b/c:d", ".dri", "d.dri"},
      {"case1   ", ".dat", "case1.dat"},  // trailing blanks are not part of the runid
      {" case1", ".dat", " case1.dat"},   // a leading blank is
      {"runs/my case", ".dat", "my case.dat"},
      {R"(C:\runs\)", ".dri", ""},  // ends in a separator: no default
      {"runs/", ".dat", ""},
      {"DISK:[RUNS]", ".dat", ""},
      {"C:", ".dat", ""},
      {"case.sum", ".dat", "case.sum.dat"},  // a dot is no separator
  };
  for (const Case& c : cases) {
    // Names the failing row, since all rows share the same assertions.
    SCOPED_TRACE(c.runid);
    const Text<255> name = DefaultOutputFileName(c.runid, c.extension);
    // An empty expectation is checked through blank(), the same test OpenInterfaceFile uses to
    // decide whether to offer a default.
    if (c.expected.empty())
      EXPECT_TRUE(name.blank()) << name.str();
    else
      EXPECT_EQ(name, c.expected);
  }
}

TEST(RecogniseInterface, TestsTheUpperCasedAnswerInOrder) {
  struct Case {
    std::string answer;
    std::int64_t kind;  // 0: none
  };
  // Only the start of the answer counts: "MAYBE" passes on its M, while "QE" is too short to tell
  // QELS from QERN. Nothing is trimmed, so " D-RAX" fails on its leading blank.
  const Case cases[] = {
      {"M-QELS", kMqels}, {"MQELS", kMqels}, {"M", kMqels},    {"MAYBE", kMqels}, {"QELS", kQels},
      {"QELSX", kQels},   {"QEL", kQels},    {"D-RAX", kDrax}, {"DRAX", kDrax},   {"D", kDrax},
      {"QERN", kQern},    {"QER", kQern},    {"QE", 0},        {"Q", 0},          {"", 0},
      {" D-RAX", 0},      {"XQELS", 0},      {"-QELS", 0},
  };
  for (const Case& c : cases) {
    // The quotes make an empty answer or a leading blank visible in the failure output.
    SCOPED_TRACE("'" + c.answer + "'");
    const Interface* choice = RecogniseInterface(c.answer);
    if (c.kind == 0) {
      EXPECT_EQ(choice, nullptr);
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences the pointer.
      ASSERT_NE(choice, nullptr);
      EXPECT_EQ(choice->kind, c.kind);
    }
  }
}

TEST(RecogniseInterface, FixesExtensionAndLimitsOfEachInterface) {
  struct Case {
    std::string answer;
    std::string extension;
    std::int64_t point_limit;
    std::int64_t curve_limit;
    bool always_si;
  };
  // These values reach SFT_HIHEAT and the output file name, so a change in the interface table
  // must be repeated here.
  const Case cases[] = {
      {"M-QELS", ".mqf", 12, 6, true},
      {"QELS", ".dat", 12, 10, false},
      {"D-RAX", ".dri", 13, 6, false},
      {"QERN", ".dat", 0, 24, false},  // QERN's point limit is asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Interface* choice = RecogniseInterface(c.answer);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->extension, c.extension);
    EXPECT_EQ(choice->point_limit, c.point_limit);
    EXPECT_EQ(choice->curve_limit, c.curve_limit);
    EXPECT_EQ(choice->always_si, c.always_si);
  }
}

}  // namespace
}  // namespace curvex
