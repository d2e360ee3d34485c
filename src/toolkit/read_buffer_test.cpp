#include "toolkit/read_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace curvex::toolkit {
namespace {

// Wherever in the file a read begins and however long it is, its bytes lie at
// the place within a page their first byte has in the file, and all of them
// fit: growing, shrinking and moving within the same storage.
TEST(ReadBuffer, PutsTheBytesWhereTheyLieWithinAPageOfTheFile) {
  struct Case {
    std::uint64_t offset;
    std::size_t size;
  };
  const Case cases[] = {{0, 65536},       {1, 65536},   {16, 100},   {4095, 262144},
                        {4096, 1},        {8191, 5000}, {123457, 0}, {(1ull << 33) + 17, 70000},
                        {~0ull, 4096 * 3}};  // the byte before offset 0, as a piece's "[" is
  ReadBuffer buffer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    char* p = buffer.place(c.offset, c.size);
    EXPECT_EQ(p, buffer.data());
    EXPECT_EQ(buffer.size(), c.size);
    EXPECT_EQ((reinterpret_cast<std::uintptr_t>(p) - c.offset) % 4096, 0u);
    std::memset(p, 'x', c.size);  // within the storage (the sanitizers check)
  }
}

// The chunks held while the file is walked hand their buffers on: one moved
// from is empty and makes room again.
TEST(ReadBuffer, OneMovedFromIsEmptyAndServesAgain) {
  ReadBuffer first;
  first.place(0, 100000);
  ReadBuffer second = std::move(first);
  EXPECT_EQ(second.size(), 100000u);
  EXPECT_EQ(first.size(), 0u);
  EXPECT_EQ(first.data(), nullptr);
  char* p = first.place(5, 50000);
  ASSERT_NE(p, nullptr);
  std::memset(p, 'x', 50000);
  first = std::move(second);
  EXPECT_EQ(first.size(), 100000u);
  EXPECT_EQ(second.data(), nullptr);
}

}  // namespace
}  // namespace curvex::toolkit
