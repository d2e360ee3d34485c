// SHA-256 (FIPS 180-4) of bytes and of files, as lower-case hex digits, for the
// provenance lines of answer files and session logs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace curvex::script {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest of everything updated so far, as 64 hex digits; the object is
  // spent afterwards.
  std::string hex_digest();

 private:
  void block(const unsigned char* p);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes
};

std::string Sha256Hex(std::string_view bytes);

// The digest of a file's contents; nothing when it cannot be read to its end.
std::optional<std::string> Sha256OfFile(const std::string& path);

}  // namespace curvex::script
