#include "toolkit/summary_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "tests/support/scratch.h"

namespace curvex::toolkit {
namespace {

// Small files live in ordinary memory, large ones in mapped memory: both must
// hold the file's bytes exactly, followed by the blank padding the JSON reader
// reads past the end.
TEST(SummaryBytes, HoldTheFileAndItsBlankPaddingWhateverItsSize) {
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{4095}, (std::size_t{4} << 20) - 64,
        std::size_t{4} << 20, (std::size_t{6} << 20) + 17}) {
    SCOPED_TRACE(size);
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; i += 4093) text[i] = static_cast<char>('a' + i % 26);
    test_support::ScratchFile file;
    test_support::WriteFile(file.path(), text);
    platform::FileHandle handle = platform::kNoFile;
    ASSERT_EQ(platform::OpenForReading(file.path(), handle), 0);
    SummaryBytes bytes;
    ASSERT_EQ(bytes.read_file(handle), 0);
    platform::CloseFile(handle);
    ASSERT_EQ(bytes.size(), size);
    EXPECT_TRUE(bytes.view() == text);
    EXPECT_EQ(bytes.capacity(), size + SummaryBytes::kPadding);
    EXPECT_EQ(std::string(bytes.data() + size, SummaryBytes::kPadding),
              std::string(SummaryBytes::kPadding, ' '));
  }
}

}  // namespace
}  // namespace curvex::toolkit
