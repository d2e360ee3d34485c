/*
 * Exercises the platform interface against the real file system and environment of the machine it
 * runs on. Splitting, absolute names and joins are checked as plain text, with cases that depend
 * on the system; full paths, reads and identities need real files, which each of those tests makes
 * in a scratch directory of its own after asserting that the directory was made.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/support/scratch.h"

namespace curvex::platform {
namespace {

namespace fs = std::filesystem;

TEST(Paths, SplitAtTheLastSeparatorKeepingRoots) {
  struct Case {
    std::string name, directory, base;
  } const cases[] = {
      {"a.sum", ".", "a.sum"},
      {"runs/a.sum", "runs", "a.sum"},
      {"/a.sum", "/", "a.sum"},
      {"/tmp/runs/a.sum", "/tmp/runs", "a.sum"},
      {"runs/", "runs", ""},
#ifdef _WIN32
      // Either separator as typed, and the roots of drives.
      {R"(runs\a.sum)", "runs", "a.sum"},
      {R"(C:\runs/a.sum)", R"(C:\runs)", "a.sum"},
      {R"(C:\a.sum)", R"(C:\)", "a.sum"},
      {"C:/a.sum", "C:/", "a.sum"},
      {"C:a.sum", "C:", "a.sum"},
      {R"(\a.sum)", R"(\)", "a.sum"},
#else
      {R"(runs\a.sum)", ".", R"(runs\a.sum)"},  // a backslash is part of a POSIX name
      {"C:a.sum", ".", "C:a.sum"},
#endif
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitPath(c.name);
    EXPECT_EQ(parts.directory, c.directory) << c.name;
    EXPECT_EQ(parts.base, c.base) << c.name;
  }
}

TEST(Paths, AbsoluteNamesAndJoins) {
  struct Case {
    std::string name;
    bool absolute;
  } const cases[] = {
      {"a.sum", false},      {"runs/a.sum", false}, {"", false},
#ifdef _WIN32
      {R"(C:\a.sum)", true}, {"C:/a.sum", true},    {R"(\\server\share\a.sum)", true},
      {"C:a.sum", false},    {R"(\a.sum)", false},  // on the current drive
#else
      {"/a.sum", true}, {R"(C:\a.sum)", false},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsolutePath(c.name), c.absolute) << c.name;

  // The preferred separator is a wide character on Windows; it is a plain ASCII backslash there,
  // so turning it into a char loses nothing.
  const std::string separator(1, fs::path::preferred_separator);
  EXPECT_EQ(JoinPath("runs", "a.sum"), "runs" + separator + "a.sum");
#ifdef _WIN32
  EXPECT_EQ(JoinPath("C:/runs/", "new/a.sum"), R"(C:\runs\new\a.sum)");
#else
  EXPECT_EQ(JoinPath("runs/", "a.sum"), "runs/a.sum");
#endif
}

TEST(Paths, FullPathsAreTheSystemsAndOnlyOfWhatExists) {
  test_support::ScratchDir dir("curvex-paths");
  ASSERT_TRUE(dir.made());
  test_support::WriteFile(dir.path() / "runs" / "a.sum", "{}\n");
  // The relative names below need the scratch directory as the current one, which the last check
  // of this test confirms.
  test_support::CurrentDirectory here(dir.path());
  // The scratch path is canonical: as the system gives full paths.
  const std::string expected = (dir.path() / "runs" / "a.sum").make_preferred().string();
  EXPECT_EQ(FullPath("runs/a.sum"), expected);
  EXPECT_EQ(FullPath("runs/../runs/a.sum"), expected);
#ifdef _WIN32
  EXPECT_EQ(FullPath(R"(runs\a.sum)"), expected);
  EXPECT_EQ(FullPath(R"(.\runs/a.sum)"), expected);
#endif
  EXPECT_EQ(FullPath("runs"), (dir.path() / "runs").make_preferred().string());
  EXPECT_EQ(FullPath("runs/missing.sum"), "");
  // The length of 12 counts the 10 characters of the name, the NUL and the x; without it the
  // string would end at the NUL and name the existing file.
  EXPECT_EQ(FullPath(std::string("runs/a.sum\0x", 12)), "");
  EXPECT_EQ(CurrentDirectory(), fs::path(dir.path()).make_preferred().string());
}

// A summary file of more than 4 GiB (sparse, so it costs no disk): reads at
// offsets past 2 and 4 GiB, its size, and its identity.
TEST(Files, ReadsAndSizesBeyondFourGibibytes) {
  test_support::ScratchDir dir("curvex-large");
  ASSERT_TRUE(dir.made());
  const fs::path path = dir.path() / "large.sum";
  // The middle is at 2^31 + 3, past a signed 32-bit offset; the tail is at 2^32 + 4086, which cut
  // to 32 bits would become 4086 and read zeros.
  const std::int64_t size = (std::int64_t{4} << 30) + 4096;
  const std::int64_t tail = size - 10;
  const std::int64_t middle = (std::int64_t{2} << 30) + 3;
  {
    // The temporary stream closes at the end of this statement, so the file exists with its byte
    // before it is resized.
    std::ofstream(path, std::ios::binary).put('{');
    std::error_code error;
    fs::resize_file(path, static_cast<std::uintmax_t>(size), error);
    if (error) GTEST_SKIP() << "no file of 4 GiB here: " << error.message();
    // Opening for both reading and writing keeps the content and size; writing alone would
    // truncate. The end of the block closes the stream, so its writes are flushed before the
    // reads.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(middle);
    f.write("MIDDLE", 6);
    f.seekp(tail);
    f.write("0123456789", 10);
    ASSERT_TRUE(f.good());
  }
  FileHandle handle = kNoFile;
  ASSERT_EQ(OpenForReading(path.string(), handle), 0);
  char buffer[16] = {};
  std::size_t got = 0;
  // 16 bytes are asked for and 10 remain, so the call succeeds with a short count.
  EXPECT_EQ(ReadAt(handle, tail, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "0123456789");  // fewer only at the end
  EXPECT_EQ(ReadAt(handle, middle, buffer, 6, got), 0);
  EXPECT_EQ(std::string(buffer, got), "MIDDLE");
  // Starting exactly at the end is no error: status 0 and 0 bytes.
  EXPECT_EQ(ReadAt(handle, size, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);

  const auto opened = IdentityOf(handle);
  const auto named = IdentityOfName(path.string());
  // Closed before the assertion below, which on failure would leave the test with the handle still
  // open.
  CloseFile(handle);
  ASSERT_TRUE(opened && named);
  EXPECT_EQ(opened->size, size);
  EXPECT_TRUE(opened->regular);
  EXPECT_TRUE(opened->same_file(*named));
}

TEST(Files, IdentityTellsFilesApart) {
  test_support::ScratchDir dir("curvex-identity");
  ASSERT_TRUE(dir.made());
  test_support::WriteFile(dir.path() / "a.dat", "a");
  test_support::WriteFile(dir.path() / "b.dat", "bb");
  const auto a = IdentityOfName(dir.file("a.dat"));
  const auto b = IdentityOfName(dir.file("b.dat"));
  const auto d = IdentityOfName(dir.path().string());
  ASSERT_TRUE(a && b && d);
  // The identity is the file system's own: never 0 for both files, as an
  // unset inode would be, and different for two files.
  EXPECT_NE(a->file, 0u);
  EXPECT_FALSE(a->same_file(*b));
  EXPECT_TRUE(a->same_file(*IdentityOfName(dir.file("a.dat"))));
  EXPECT_EQ(b->size, 2);
  EXPECT_TRUE(a->regular);
  EXPECT_TRUE(d->directory);
  EXPECT_FALSE(d->regular);
  EXPECT_FALSE(IdentityOfName(dir.file("missing.dat")));

  FileHandle handle = kNoFile;
  EXPECT_EQ(OpenForReading(dir.path().string(), handle), EISDIR);
  // The handle stays at none after a refusal, so there is nothing to close.
  EXPECT_EQ(handle, kNoFile);
  EXPECT_EQ(OpenForReading(dir.file("missing.dat"), handle), ENOENT);
}

TEST(Environment, SetAndRemoved) {
  ASSERT_TRUE(SetEnvironment("CURVEX_PLATFORM_TEST", "value 1"));
  EXPECT_STREQ(std::getenv("CURVEX_PLATFORM_TEST"), "value 1");
  // A null value removes the variable: getenv then gives null, not an empty text.
  ASSERT_TRUE(SetEnvironment("CURVEX_PLATFORM_TEST", nullptr));
  EXPECT_EQ(std::getenv("CURVEX_PLATFORM_TEST"), nullptr);
}

}  // namespace
}  // namespace curvex::platform
