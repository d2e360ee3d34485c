/*
 * Builds the program's banner as an array of fixed-width records and writes it to a console, one
 * write per record. The figure is copied from its table first, then the title block is laid over a
 * rectangle of it, and the result goes out from top to bottom. Both tables are constants and each
 * call works on its own copies, so calls share nothing that changes.
 */
#include "run/banner.h"

#include <string_view>

namespace curvex {

namespace {

// Channel with its pass partition on the left, tubesheets, tubes and segmental
// baffles in the shell, the rear head on the right, nozzles and saddles below.
// Lines are padded with blanks to the full width.
constexpr std::string_view kFigure[kBannerLines] = {
    R"()",
    R"(      TUBE IN                                                SHELL IN)",
    R"(       _||_                                                   _||_)",
    R"(    __|____|_________________________________________________|____|______)",
    R"(   |          ||         |                       |                     ||\)",
    R"(   |          ||=======================================================|| \)",
    R"(   |          ||         |                       |                     ||  |)",
    R"(   |__________||=======================================================||  |)",
    R"(   |          ||         |           |           |           |         ||  |)",
    R"(   |          ||=======================================================||  |)",
    R"(   |          ||                     |                       |         || /)",
    R"(   |___  _____||_____________________|_______________________|___  ____||/)",
    R"(       ||            |   |                       |   |           ||)",
    R"(       ||          _|___|_                     _|___|_           ||)",
    R"(    TUBE OUT       |_______|                   |_______|      SHELL OUT)",
    R"(  ===========================================================================)",
    R"()",
    R"(   SHELL SIDE   one pass)",
    R"(   TUBE SIDE    two passes)",
    R"(   BAFFLES      segmental)",
    R"()",
    R"()",
};

// The size comes from kTitleLines: a line too many does not compile, while a missing one would be
// an empty view. The empty first and last lines belong to the block.
constexpr std::string_view kTitle[kTitleLines] = {
    "", "CURVEX Heat Exchanger Program Interface", "Version 1.0", "Summary file toolkit stand-in",
    "",
};

}  // namespace

std::array<BannerRecord, kBannerLines> BannerFigure() {
  std::array<BannerRecord, kBannerLines> figure;
  for (std::size_t i = 0; i < kBannerLines; ++i) figure[i] = kFigure[i];
  return figure;
}

std::array<TitleLine, kTitleLines> BannerTitle() {
  std::array<TitleLine, kTitleLines> title;
  for (std::size_t i = 0; i < kTitleLines; ++i) title[i] = kTitle[i];
  return title;
}

// Copies the full width of each title line, blanks included, so the figure does not show through
// around the text. The records are taken by value: the caller's figure stays as it was.
std::array<BannerRecord, kBannerLines> LayTitleBlock(
    std::array<BannerRecord, kBannerLines> records,
    const std::array<TitleLine, kTitleLines>& title) {
  for (std::size_t line = 0; line < kTitleLines; ++line) {
    // The first line and column count from 1, hence the - 1. The block must fit: kTitleFirstLine -
    // 1 + kTitleLines may not exceed kBannerLines, and the same holds for columns and the record's
    // width.
    BannerRecord& record = records[kTitleFirstLine - 1 + line];
    for (std::size_t column = 0; column < kTitleWidth; ++column)
      record[kTitleFirstColumn - 1 + column] = title[line][column];
  }
  return records;
}

std::array<BannerRecord, kBannerLines> BannerRecords() {
  return LayTitleBlock(BannerFigure(), BannerTitle());
}

void WriteBanner(Console& console) {
  for (const BannerRecord& record : BannerRecords()) console.write("A", {record});
}

}  // namespace curvex
