/*
 * Computes SHA-256 digests from data that may arrive in pieces of any size. Update joins the
 * pieces into 64-byte blocks, keeps an incomplete one in m_buffer, and passes full ones to
 * Compress, which folds them into m_state. A flag shared by the whole process chooses between
 * portable code and the processor's SHA instructions; both keep the same state layout between
 * calls. Finish sends the padding through Update as well, so it changes the object and must be the
 * last call on it.
 */
#include "patch/sha256.h"

#include <algorithm>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// Set only where the compiler offers cpuid.h and per-function targets. Without it the portable
// code is the sole path.
#define VORAROZ_SHA_EXTENSIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace voraroz {
namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

// bits must lie in 1 to 31, since 0 would shift by 32, which is undefined. The calls here use 2 to
// 25.
constexpr std::uint32_t Rotate(std::uint32_t value, int bits) {
  return (value >> bits) | (value << (32 - bits));
}

void CompressPortable(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
  std::uint32_t w[64];
  // Words are built by shifts, so the result does not depend on the machine's byte order: 61 62 63
  // 80 becomes 0x61626380.
  for (int i = 0; i < 16; ++i)
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
           (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25);
    // Takes the bit of f where e has a 1 and the bit of g where it has a 0.
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choice + kRoundConstants[i] + w[i];
    const std::uint32_t s0 = Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    // The order of these copies matters: each variable is read before it is overwritten, and e
    // needs the old d.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The result is added to the previous state, not stored over it, which chains the blocks
  // together. The sums wrap at 32 bits, as the algorithm requires.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

#ifdef VORAROZ_SHA_EXTENSIONS

// All three features are needed, because CompressWithShaExtensions is compiled for them and would
// stop with an illegal instruction elsewhere. A processor without the queried CPUID leaf counts as
// lacking them.
bool ProcessorHasShaExtensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & (1u << 9)) != 0;
  const bool sse41 = (c & (1u << 19)) != 0;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  const bool sha = (b & (1u << 29)) != 0;
  return ssse3 && sse41 && sha;
}

// The SHA extensions keep the state as two registers, ABEF and CDGH; each sha256rnds2 does two
// rounds, and sha256msg1/msg2 extend the message schedule four words at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithShaExtensions(
    std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks, std::size_t count) {
  // Reverses the four bytes inside each 32-bit word, turning the message's big-endian words into
  // native ones.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  // These shuffles bring a..h into the register order the instructions expect; the ones after the
  // loop undo them.
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; count > 0; --count, blocks += 64) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    // A ring of the latest 16 schedule words, four to a register. At any group, the register after
    // the current one holds the oldest words and is reused for the next four.
    __m128i words[4];
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      __m128i& current = words[group % 4];
      if (group < 4)
        current = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteSwap);
      __m128i message = _mm_add_epi32(
          current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * group])));
      // Two rounds turn the old ABEF into the new CDGH, so the result goes into cdgh and the
      // registers swap roles. The second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // Groups 3 to 14 complete words 16 to 63, four at a time. The register being completed
      // already went through sha256msg1 two groups earlier.
      if (group >= 3 && group < 15) {
        __m128i& next = words[(group + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, words[(group + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, current);
      }
      // sha256rnds2 reads only the two low words, so the upper two are moved down for the second
      // pair of rounds.
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
      // This must follow the step above, which still reads the previous register's plain words.
      // Groups 1 to 12 suffice, as later words feed no further sha256msg1 step.
      if (group >= 1 && group < 13) {
        __m128i& previous = words[(group + 3) % 4];
        previous = _mm_sha256msg1_epu32(previous, current);
      }
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), hgfe);
}

// Set during static initialization. A hash run before that sees false and takes the portable path,
// with the same digest.
bool g_useShaExtensions = ProcessorHasShaExtensions();

#endif

}  // namespace

bool Sha256::UseProcessorInstructions(bool allowed) {
#ifdef VORAROZ_SHA_EXTENSIONS
  // Permission alone is not enough: the processor is asked again, so true cannot switch on
  // instructions it lacks.
  g_useShaExtensions = allowed && ProcessorHasShaExtensions();
  return g_useShaExtensions;
#else
  (void)allowed;
  return false;
#endif
}

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Compress(const std::uint8_t* blocks, std::size_t count) {
#ifdef VORAROZ_SHA_EXTENSIONS
  if (g_useShaExtensions) {
    CompressWithShaExtensions(m_state, blocks, count);
    return;
  }
#endif
  for (; count > 0; --count, blocks += 64) CompressPortable(m_state, blocks);
}

void Sha256::Update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  m_length += size;
  if (m_buffered > 0) {
    // Older bytes go first to keep the message in order. With 60 held and 10 arriving, 4 complete
    // the block and 6 are left for the code below.
    const std::size_t taken = std::min(size, m_buffer.size() - m_buffered);
    std::memcpy(m_buffer.data() + m_buffered, bytes, taken);
    m_buffered += taken;
    bytes += taken;
    size -= taken;
    if (m_buffered < m_buffer.size()) return;
    Compress(m_buffer.data(), 1);
    m_buffered = 0;
  }
  // Whole blocks are compressed straight from the caller's memory. Fewer than 64 bytes remain, so
  // m_buffer is never full between calls.
  const std::size_t whole = size / 64;
  if (whole > 0) Compress(bytes, whole);
  bytes += whole * 64;
  size -= whole * 64;
  if (size > 0) std::memcpy(m_buffer.data(), bytes, size);
  m_buffered = size;
}

void Sha256::UpdateZeros(std::uint64_t count) {
  static const std::uint8_t kZeros[4096] = {};
  while (count > 0) {
    // The minimum is taken in 64 bits before narrowing, so a count too large for size_t is not cut
    // short.
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof kZeros));
    Update(kZeros, chunk);
    count -= chunk;
  }
}

std::array<std::uint8_t, 32> Sha256::Finish() {
  // Taken before the padding, because Update adds the padding bytes to m_length too.
  const std::uint64_t bits = m_length * 8;
  const std::uint8_t one = 0x80;
  Update(&one, 1);
  // The zeros must leave exactly 8 bytes of a block for the length. After "abc" and the marker
  // byte 4 are held, so 52 zeros follow; with 60 held the length no longer fits, and 60 zeros
  // carry it into a second block.
  const std::size_t padding = (m_buffered <= 56 ? 56 : 120) - m_buffered;
  UpdateZeros(padding);
  std::uint8_t length[8];
  // The bit count goes out highest byte first; for "abc" it is 24, so the last byte is 0x18.
  // Adding these 8 bytes completes the final block, and only then is m_state the digest.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Update(length, sizeof length);
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j)
      digest[4 * i + j] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * j));
  return digest;
}

std::string HexDigest(const std::array<std::uint8_t, 32>& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (const std::uint8_t byte : digest) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

std::string Sha256Hex(const std::string& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return HexDigest(hash.Finish());
}

}  // namespace voraroz
