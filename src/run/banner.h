// The banner CURVEX shows at start: a shell-and-tube heat exchanger drawn in
// characters, with the program's title block laid over its lower right corner.
#pragma once

#include <array>
#include <cstddef>

#include "console/console.h"
#include "text/text.h"

namespace curvex {

inline constexpr std::size_t kBannerLines = 22;
inline constexpr std::size_t kBannerWidth = 79;

// The title block: 5 lines of 46 characters over lines 18 to 22, columns 34 to 79.
inline constexpr std::size_t kTitleLines = 5;
inline constexpr std::size_t kTitleWidth = 46;
inline constexpr std::size_t kTitleFirstLine = 18;    // 1-based
inline constexpr std::size_t kTitleFirstColumn = 34;  // 1-based

static_assert(kTitleFirstLine - 1 + kTitleLines == kBannerLines);
static_assert(kTitleFirstColumn - 1 + kTitleWidth == kBannerWidth);

using BannerRecord = Text<kBannerWidth>;
using TitleLine = Text<kTitleWidth>;

// The figure alone, without the title block.
std::array<BannerRecord, kBannerLines> BannerFigure();
// The title block: blank, the program's name, two notice lines, blank.
std::array<TitleLine, kTitleLines> BannerTitle();
// Lays a title block over a figure: title characters replace the figure's
// characters where they overlap, blanks included.
std::array<BannerRecord, kBannerLines> LayTitleBlock(
    std::array<BannerRecord, kBannerLines> figure, const std::array<TitleLine, kTitleLines>& title);
// The banner as shown: the figure with the title block laid over it.
std::array<BannerRecord, kBannerLines> BannerRecords();

// Writes the 22 records, each at its full width of 79 characters.
void WriteBanner(Console& console);

}  // namespace curvex
