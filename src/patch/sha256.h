#pragma once
// SHA-256 (FIPS 180-4), small and dependency-free so that the Windows build needs no extra
// library. It fingerprints game files of a megabyte or two before every patch, so on x86
// processors with the SHA extensions it uses them (about 1 ms for 1.3 MB instead of 8); the
// portable code gives the same digests everywhere else.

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

  /// Whether this processor's SHA instructions are used; `allowed` false keeps to the portable
  /// code (tests check both against the same digests). Returns whether they are used now.
  static bool UseProcessorInstructions(bool allowed);

 private:
  void Compress(const std::uint8_t* blocks, std::size_t count);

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
