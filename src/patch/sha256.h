#pragma once
// SHA-256 (FIPS 180-4), small and dependency-free so that the Windows build needs no extra
// library. It fingerprints game files of a megabyte or two; speed matters only as far as one
// pass over such a file should take milliseconds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace voraroz {

class Sha256 final {
 public:
  Sha256();

  /// Adds bytes to the message.
  void Update(const void* data, std::size_t size);
  /// Adds `count` zero bytes to the message without a buffer of them.
  void UpdateZeros(std::uint64_t count);
  /// Ends the message and gives its digest; the object is spent afterwards.
  std::array<std::uint8_t, 32> Finish();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> m_state;
  std::array<std::uint8_t, 64> m_buffer{};
  std::size_t m_buffered = 0;
  std::uint64_t m_length = 0;  ///< bytes added so far
};

/// The digest as 64 lowercase hexadecimal digits.
std::string HexDigest(const std::array<std::uint8_t, 32>& digest);

/// The SHA-256 of `bytes` in hexadecimal.
std::string Sha256Hex(const std::string& bytes);

}  // namespace voraroz
