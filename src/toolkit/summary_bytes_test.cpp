#include "toolkit/summary_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace curvex::toolkit {
namespace {

// Small texts live in ordinary memory, large ones in mapped memory: both must
// hold the bytes exactly, followed by the blank padding the JSON reader reads
// past the end.
TEST(SummaryBytes, HoldTheFileAndItsBlankPaddingWhateverItsSize) {
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{4095}, (std::size_t{4} << 20) - 64,
        std::size_t{4} << 20, (std::size_t{6} << 20) + 17}) {
    SCOPED_TRACE(size);
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; i += 4093) text[i] = static_cast<char>('a' + i % 26);
    SummaryBytes bytes(text);
    ASSERT_EQ(bytes.size(), size);
    EXPECT_TRUE(bytes.view() == text);
    EXPECT_EQ(bytes.capacity(), size + SummaryBytes::kPadding);
    EXPECT_EQ(std::string(bytes.data() + size, SummaryBytes::kPadding),
              std::string(SummaryBytes::kPadding, ' '));
  }
}

}  // namespace
}  // namespace curvex::toolkit
