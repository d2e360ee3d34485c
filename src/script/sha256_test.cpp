/*
 * Checks the digests against fixed values, against themselves when the input is cut into pieces,
 * and against the sha256sum program for a file on disk.
 */
#include "script/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/scratch.h"

namespace curvex::script {
namespace {

TEST(Sha256, KnownDigests) {
  // FIPS 180-4 examples, and lengths on both sides of the padding boundary.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // 1000000 is 15625 blocks of 64 exactly, so the padding fills a block of its own.
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // 55 bytes and the 0x80 leave just the 8 bytes of the length in one block; 56 bytes need a
  // second.
  EXPECT_EQ(Sha256Hex(std::string(55, 'a')),
            "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(Sha256Hex(std::string(56, 'a')),
            "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string whole;
  for (int i = 0; i < 300; ++i) whole += static_cast<char>(i * 7);
  Sha256 pieces;
  // Pieces of 1, 4, 13 and 40 bytes leave 58 in the buffer; the next, of 51, completes that block
  // with 6 and leaves 45. substr shortens the last piece to what is left.
  for (std::size_t at = 0, n = 1; at < whole.size(); at += n, n = n * 3 % 70 + 1)
    pieces.update(std::string_view(whole).substr(at, n));
  EXPECT_EQ(pieces.hex_digest(), Sha256Hex(whole));
}

#ifndef _WIN32  // sha256sum and popen: POSIX only
// The digest of a real file, as sha256sum computes it.
TEST(Sha256, FileDigestIsSha256sums) {
  test_support::ScratchDir dir("curvex-sha");
  std::string bytes;
  // 200000 bytes take three full reads of 65536 and a short one of 3392.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>((i * 131) ^ (i >> 5));
  const std::string path = dir.write("summary.sum", bytes);

  const std::string command = "sha256sum '" + path + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // sha256sum prints the 64 digits first; the 65th byte stays zero and ends the string.
  char out[65] = {};
  ASSERT_EQ(std::fread(out, 1, 64, pipe), 64u);
  ::pclose(pipe);
  EXPECT_EQ(Sha256OfFile(path), std::string(out));
  EXPECT_EQ(Sha256OfFile(dir.file("no-such-file")), std::nullopt);
}
#endif

}  // namespace
}  // namespace curvex::script
