#include "writers/qels/property_profiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "curves/bubble_point_check.h"
#include "tests/support/qels_writer_files.h"

namespace curvex {
namespace {

using namespace writer_test;

class PropertyProfiles : public testing::Test {
 protected:
  static void SetUpTestSuite() { OpenSummary(kStreams); }
  static void TearDownTestSuite() { TKCLOS(kSummaryChannel); }
  void TearDown() override {
    SFT_HIPROP.SUPPRESS = 0;
    SFT_HIPROP.NERRPT = 0;
    SFT_HIPROP.ERRMARK[2] = 0;
  }

  // The section in its M-QELS form (no comment records, temperatures in
  // F10.5 and plain SI), after the bubble point check as the writer runs it.
  struct Section {
    std::string file, console;
    std::int64_t flag = 0;
  };
  static Section write_section(std::int64_t curve_id) {
    ScriptedConsole session;
    Console& console = session.console;
    InterfaceFile file;
    std::int64_t raw = 0, usable = 0, marker = 0;
    std::int64_t status = 0;
    TKUNIT("SI  ", 0, {}, {}, status);
    CheckBubblePoints(console, "E-101", "", "HCURVE", curve_id, raw, usable, marker);
    SFT_HIHEAT.MAXPTS = 12;
    Section s;
    WritePropertyProfiles(console, file, CardFile::kMqels, {"E-101", "", "HCURVE", curve_id, raw},
                          usable, SFT_HIPROP.SUPPRESS == 1, Text<16>(), s.flag);
    s.file = file.pending();
    s.console = session.transcript();
    return s;
  }
};

TEST_F(PropertyProfiles, AHotTwoPhaseCurveThinsEachGroupOverThePartWhereItsPhaseExists) {
  // Curve 5: 14 points from 430 K down to 300 K, dew point 2, bubble point 12,
  // no property profiles. Liquid (mode 1 from the dew point): 2..14 split at
  // 12; whole stream (mode 0): three segments; vapour (mode 2): 1..12 whole.
  const Section s = write_section(5);
  EXPECT_EQ(s.file,
            "311  420.00000  410.00000  400.00000  390.00000  380.00000  370.00000 \n"
            "311A 360.00000  350.00000  340.00000  320.00000  310.00000  300.00000 \n"
            "312 \n312A\n313 \n313A\n314 \n314A\n315 \n315A\n316 \n316A\n"
            "321  430.00000  420.00000  410.00000  400.00000  390.00000  370.00000 \n"
            "321A 360.00000  350.00000  340.00000  320.00000  310.00000  300.00000 \n"
            "322 \n322A\n323 \n323A\n"
            "331  430.00000  420.00000  410.00000  400.00000  390.00000  380.00000 \n"
            "331A 370.00000  360.00000  350.00000  340.00000  330.00000  320.00000 \n"
            "332 \n332A\n333 \n333A\n334 \n334A\n335 \n335A\n");
  EXPECT_EQ(s.console,
            " Unable to find property name=RHOMX phase=LIQUID basis=MASS\n"
            " Unable to find property name=CPMX phase=LIQUID basis=MASS\n"
            " Unable to find property name=MUMX phase=LIQUID\n"
            " Unable to find property name=KMX phase=LIQUID\n"
            " Unable to find property name=SIGMAMX phase=LIQUID\n"
            " Unable to find property name=HMX phase=TOTAL basis=MASS\n"
            " Unable to find property name=MASSVFRA phase=TOTAL basis=MASS\n"
            " Unable to find property name=RHOMX phase=VAPOR basis=MASS\n"
            " Unable to find property name=CPMX phase=VAPOR basis=MASS\n"
            " Unable to find property name=MUMX phase=VAPOR\n"
            " Unable to find property name=KMX phase=VAPOR\n"
            "  \n"
            " Some properties could not be obtained from the summary file.\n"
            " Please check the definition of the Hcurve property set.\n");
  EXPECT_EQ(s.flag, -1);
}

TEST_F(PropertyProfiles, SuppressedErrorPointsLeaveTemperaturesAloneAndEveryOtherProfile) {
  // Curve 4: point 3 of 5 is a calculation error the user asked to suppress.
  // The check has already dropped it from the temperatures; the fetched
  // profiles lose it card by card.
  SFT_HIPROP.SUPPRESS = 1;
  SFT_HIPROP.NERRPT = 1;
  SFT_HIPROP.ERRMARK[2] = -1;
  const Section s = write_section(4);
  EXPECT_EQ(s.file,
            "321  400.00000  390.00000  370.00000  360.00000 \n"
            "322  0.50000E+03  0.49000E+03  0.47000E+03  0.46000E+03 \n"
            "323  0.10000E+01  0.10000E+01  0.10000E+01  0.10000E+01 \n"
            "331  400.00000  390.00000  370.00000  360.00000 \n"
            "332  0.20000E+01  0.21000E+01  0.23000E+01  0.24000E+01 \n"
            "333  0.17000E+01  0.17100E+01  0.17300E+01  0.17400E+01 \n"
            "334  0.13000E-04  0.13100E-04  0.13300E-04  0.13400E-04 \n"
            "335  0.25000E-04  0.26000E-04  0.28000E-04  0.29000E-04 \n");
  EXPECT_EQ(s.console, "");
  EXPECT_EQ(s.flag, 0);
  EXPECT_EQ(SFT_HIPROP.SUPPRESS, 1);
}

}  // namespace
}  // namespace curvex
