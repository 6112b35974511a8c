/*
 * Reduces a game file to a fingerprint that stays the same when only a version's fields are
 * rewritten: its size, its PE stamp and a SHA-256 taken with the bytes of those fields counted as
 * zeros. The offsets of a version become sorted, joined byte ranges, which MaskedHash turns into
 * segments to hash or to replace by zeros. A game held in memory and one read from disk piece by
 * piece go through the same MaskedHash, so both ways give the same digest. Two digests can be
 * compared only when they were taken with the same ranges, which is why the ranges can also be
 * written as text and read back. Apart from the hash, the share of text fields that really hold
 * text tells whether the offsets suit a file at all.
 */
#include "patch/build_fingerprint.h"

#include "patch/patch_plan.h"
#include "patch/sha256.h"
#include "store/field_catalog.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace voraroz {
namespace {

// The bytes of a file as the PE header is read from them: a read says whether the bytes are
// there at all.
using ReadBytes = std::function<bool(std::uint64_t at, std::size_t count, unsigned char* into)>;

// Puts the value together low byte first, whatever the byte order of the machine: 0B 02 gives
// 0x20B. When the bytes are not there, `value` keeps what it held.
bool ReadU16(const ReadBytes& read, std::uint64_t at, std::uint32_t& value) {
  unsigned char bytes[2];
  if (!read(at, 2, bytes)) return false;
  value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8);
  return true;
}

bool ReadU32(const ReadBytes& read, std::uint64_t at, std::uint32_t& value) {
  unsigned char bytes[4];
  if (!read(at, 4, bytes)) return false;
  value = 0;
  for (int index = 3; index >= 0; --index) value = (value << 8) | bytes[index];
  return true;
}

// Header positions of the PE format.
constexpr std::uint64_t kHeaderOffsetAt = 0x3C;     // e_lfanew in the MZ header
constexpr std::uint64_t kTimeDateStampAt = 8;       // from "PE\0\0"
constexpr std::uint64_t kOptionalSizeAt = 20;       // SizeOfOptionalHeader, from "PE\0\0"
constexpr std::uint64_t kOptionalHeaderAt = 24;     // from "PE\0\0"
// One position serves both formats because PE32+ drops a 4-byte field before this point and widens
// another from 4 to 8 bytes.
constexpr std::uint64_t kSizeOfImageAt = 56;        // from the optional header, PE32 and PE32+
constexpr std::uint32_t kPe32Magic = 0x10B;
constexpr std::uint32_t kPe32PlusMagic = 0x20B;

// A byte that Windows-1252 text holds: printable characters, tabs and line breaks. The five
// bytes the code page leaves undefined are no text.
bool IsTextByte(unsigned char byte) {
  if (byte == '\t' || byte == '\n' || byte == '\r') return true;
  if (byte < 0x20 || byte == 0x7F) return false;
  return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

// A room holds text when it starts with at least one text byte and everything after the first zero
// is zero too. In a room of 8, "Axe" and five zeros pass, while "Axe", a zero and another letter
// fail. A text that fills the room with no zero after it passes as well.
bool RoomHoldsText(const std::string& bytes, std::uint64_t position, std::uint32_t room) {
  // The position is compared first, so the subtraction cannot wrap around below zero.
  if (position > bytes.size() || bytes.size() - position < room || room == 0) return false;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data()) + position;
  std::uint32_t length = 0;
  while (length < room && at[length] != 0) {
    if (!IsTextByte(at[length])) return false;
    ++length;
  }
  // A room of nothing but zeros is an empty text and does not count.
  if (length == 0) return false;
  for (std::uint32_t rest = length; rest < room; ++rest)
    if (at[rest] != 0) return false;
  return true;
}

}  // namespace

namespace {

// Follows the chain from the MZ header over the offset at 0x3C to the PE signature and on to the
// two stamp values. A read that finds no bytes or a value that does not fit ends it with no stamp,
// so a file that is no PE file is an ordinary result here, not an error.
std::optional<PeStamp> PeStampOf(const ReadBytes& read) {
  unsigned char mz[2];
  if (!read(0, 2, mz) || mz[0] != 'M' || mz[1] != 'Z') return std::nullopt;
  std::uint32_t header = 0;
  if (!ReadU32(read, kHeaderOffsetAt, header)) return std::nullopt;
  const std::uint64_t pe = header;  // 64 bits: a huge offset cannot wrap around
  unsigned char signature[4];
  if (!read(pe, 4, signature) || std::memcmp(signature, "PE\0\0", 4) != 0) return std::nullopt;
  PeStamp stamp;
  std::uint32_t optionalSize = 0;
  std::uint32_t magic = 0;
  // The order matters: the optional header must be at least 60 bytes long, enough to contain
  // SizeOfImage (56 + 4), and have a known magic before that field is read from it.
  if (!ReadU32(read, pe + kTimeDateStampAt, stamp.timeDateStamp) ||
      !ReadU16(read, pe + kOptionalSizeAt, optionalSize) ||
      optionalSize < kSizeOfImageAt + 4 ||
      !ReadU16(read, pe + kOptionalHeaderAt, magic) ||
      (magic != kPe32Magic && magic != kPe32PlusMagic) ||
      !ReadU32(read, pe + kOptionalHeaderAt + kSizeOfImageAt, stamp.sizeOfImage))
    return std::nullopt;
  return stamp;
}

}  // namespace

std::optional<PeStamp> ReadPeStamp(const std::string& bytes) {
  return PeStampOf([&bytes](std::uint64_t at, std::size_t count, unsigned char* into) {
    if (at > bytes.size() || bytes.size() - at < count) return false;
    std::memcpy(into, bytes.data() + at, count);
    return true;
  });
}

// PeStampOf sees the same `false` for a failed read and for a file that ends too early. `failed`
// keeps them apart: the first is thrown afterwards, the second only means that there is no stamp.
std::optional<PeStamp> ReadPeStamp(FileReader& file, wxString& error) {
  std::string part;
  bool failed = false;
  const std::optional<PeStamp> stamp =
      PeStampOf([&](std::uint64_t at, std::size_t count, unsigned char* into) {
        if (failed || !file.ReadAt(at, count, part, error)) {
          failed = true;
          return false;
        }
        if (part.size() < count) return false;
        std::memcpy(into, part.data(), count);
        return true;
      });
  if (failed) throw std::runtime_error(error.utf8_str().data());
  return stamp;
}

// Fields whose offset is missing, empty or unreadable add no range. Sorting and joining make the
// result independent of the order of the fields: 200-204, 110-118 and 100-110 (hex, end exclusive)
// become 100-118 and 200-204.
std::vector<FieldRange> FieldRangesOf(const std::vector<wxString>& offsets) {
  std::vector<FieldRange> ranges;
  for (const FieldInfo& field : VersionFields()) {
    if (field.column >= static_cast<int>(offsets.size()) || offsets[field.column].empty()) continue;
    // The offset is widened to 64 bits before the room is added, so a field near the top of the
    // 32-bit range does not wrap around.
    if (const std::optional<std::uint32_t> position = ParseOffset(offsets[field.column]))
      ranges.push_back({*position, std::uint64_t{*position} + field.room});
  }
  std::sort(ranges.begin(), ranges.end(), [](const FieldRange& a, const FieldRange& b) {
    return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
  });
  std::vector<FieldRange> joined;
  // Ranges that merely touch are joined too. The larger end is kept because a range may lie inside
  // the one before it: 100-140 followed by 110-118 stays 100-140.
  for (const FieldRange& range : ranges) {
    if (!joined.empty() && range.begin <= joined.back().end)
      joined.back().end = std::max(joined.back().end, range.end);
    else
      joined.push_back(range);
  }
  return joined;
}

// Writes lower-case hexadecimal without a prefix, such as "100-118,200-204", and an empty text for
// no ranges. The longest part, a comma, two numbers of 16 digits and a dash, fits in the buffer
// with its closing zero.
std::string EncodeFieldRanges(const std::vector<FieldRange>& ranges) {
  std::string text;
  char part[48];
  for (const FieldRange& range : ranges) {
    std::snprintf(part, sizeof part, "%s%llx-%llx", text.empty() ? "" : ",",
                  static_cast<unsigned long long>(range.begin),
                  static_cast<unsigned long long>(range.end));
    text += part;
  }
  return text;
}

// The reverse of EncodeFieldRanges. An empty text is a valid, empty list; a missing number, a
// missing dash, an end before its begin or a stray character gives nullopt. Order and overlaps are
// not checked here, and the constructor of MaskedHash copes with both.
std::optional<std::vector<FieldRange>> DecodeFieldRanges(const std::string& text) {
  std::vector<FieldRange> ranges;
  const char* at = text.c_str();
  while (*at) {
    char* stop = nullptr;
    FieldRange range;
    range.begin = std::strtoull(at, &stop, 16);
    if (stop == at || *stop != '-') return std::nullopt;
    at = stop + 1;
    range.end = std::strtoull(at, &stop, 16);
    if (stop == at || range.end < range.begin) return std::nullopt;
    ranges.push_back(range);
    at = stop;
    if (*at == ',') ++at;
    else if (*at) return std::nullopt;
  }
  return ranges;
}

// Cuts the file from 0 to `size` into segments without gaps or overlaps. With size 300 and the
// ranges 100-118 and 200-204 (hex) they are 0-100 hashed, 100-118 zeros, 118-200 hashed, 200-204
// zeros and 204-300 hashed. Ranges are clipped to the file, so one that lies wholly beyond its end
// masks nothing.
MaskedHash::MaskedHash(std::uint64_t size, const std::vector<FieldRange>& ranges) {
  // The ranges in their order; one that overlaps bytes already passed counts only beyond them.
  std::uint64_t hashed = 0;  // bytes before this are accounted for
  for (const FieldRange& range : ranges) {
    const std::uint64_t begin = std::min<std::uint64_t>(std::max(range.begin, hashed), size);
    const std::uint64_t end = std::min<std::uint64_t>(range.end, size);
    if (begin > hashed) m_segments.push_back({hashed, begin, false});
    if (end > begin) m_segments.push_back({begin, end, true});
    hashed = std::max(hashed, std::max(begin, end));
  }
  if (hashed < size) m_segments.push_back({hashed, size, false});
}

// Pieces must come in order from position 0 without gaps, since `m_next` only moves forward. With
// 12 bytes, the range 4-8 and pieces of 6, the first call hashes 0-4 and all four zeros, then
// stops at the segment that begins at 8; the second call, at position 6, skips two bytes of its
// data and hashes 8-12.
void MaskedHash::Feed(std::uint64_t position, const char* data, std::size_t length) {
  const std::uint64_t end = position + length;
  while (m_next < m_segments.size()) {
    const Segment& segment = m_segments[m_next];
    // The zeros go in whole as soon as their segment is reached, even if it runs past this piece.
    // The real bytes there are never looked at, so patched fields leave the digest unchanged.
    if (segment.zeros) {
      m_hash.UpdateZeros(segment.end - segment.begin);
      ++m_next;
      continue;
    }
    if (segment.begin >= end) break;
    const std::uint64_t from = std::max(segment.begin, position);
    const std::uint64_t to = std::min(segment.end, end);
    if (to > from) m_hash.Update(data + (from - position), static_cast<std::size_t>(to - from));
    // The segment goes on in the next piece, so `m_next` stays on it.
    if (segment.end > end) break;
    ++m_next;
  }
}

std::string MaskedHash::Finish() {
  for (; m_next < m_segments.size(); ++m_next)
    if (m_segments[m_next].zeros)
      m_hash.UpdateZeros(m_segments[m_next].end - m_segments[m_next].begin);
  return HexDigest(m_hash.Finish());
}

// Only the hash leaves the fields out; the size and the PE stamp are taken from the file as it is.
BuildFingerprint FingerprintOf(const std::string& bytes, const std::vector<FieldRange>& ranges) {
  BuildFingerprint fingerprint;
  fingerprint.size = bytes.size();
  fingerprint.pe = ReadPeStamp(bytes);
  MaskedHash hash(bytes.size(), ranges);
  hash.Feed(0, bytes.data(), bytes.size());
  fingerprint.sha256 = hash.Finish();
  return fingerprint;
}

// Reads the file once for all sets of ranges and returns the digests in the order of `rangeSets`.
// Without any set, nothing is read.
std::vector<std::string> HashFile(FileReader& file,
                                  const std::vector<std::vector<FieldRange>>& rangeSets) {
  std::vector<MaskedHash> hashes;
  hashes.reserve(rangeSets.size());
  for (const std::vector<FieldRange>& ranges : rangeSets) hashes.emplace_back(file.Size(), ranges);
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  std::string piece;
  wxString error;
  // Moves on by what was really read, so a short piece is continued where it ended. An empty piece
  // would keep the loop in place forever, hence the exception below.
  for (std::uint64_t position = 0; position < file.Size() && !hashes.empty();
       position += piece.size()) {
    if (!file.ReadAt(position, kPiece, piece, error))
      throw std::runtime_error(error.utf8_str().data());
    if (piece.empty())
      throw std::runtime_error("the file became shorter while it was read");
    for (MaskedHash& hash : hashes) hash.Feed(position, piece.data(), piece.size());
  }
  std::vector<std::string> digests;
  for (MaskedHash& hash : hashes) digests.push_back(hash.Finish());
  return digests;
}

// Whole numbers avoid rounding: of 557 fields, 446 are enough (2230 against 2228) and 445 are not
// (2225). Without the first condition, a version with no text fields would pass as 0 >= 0.
bool TextFieldCount::Plausible() const {
  // Measured with the built-in version on files of 1.3 MB: the right build has text in 555 of
  // its 557 text fields (the game leaves two empty), a copy patched with another text in every
  // field in all 557. Other files: random bytes 58, zero bytes 0, the right build moved by 1, 4,
  // 8, 16 or 4096 bytes 1 to 116, and moved by 32 bytes or by one item's record (348), where
  // many rooms line up with others again, 290 and 380 (52 % and 68 %). Four in five lies well
  // above all of these and leaves the right build room for a fifth of its texts emptied by
  // other tools.
  return textFields > 0 && 5 * holdingText >= 4 * textFields;
}

// Fields without a readable offset are left out of both counts and do not lower the share. A field
// whose room reaches beyond the end of the file is counted, but as one without text.
TextFieldCount CountTextFields(const std::vector<wxString>& offsets, const std::string& bytes) {
  TextFieldCount count;
  for (const FieldInfo& field : VersionFields()) {
    if (field.kind != FieldKind::Text) continue;
    if (field.column >= static_cast<int>(offsets.size()) || offsets[field.column].empty()) continue;
    const std::optional<std::uint32_t> position = ParseOffset(offsets[field.column]);
    if (!position) continue;
    ++count.textFields;
    if (RoomHoldsText(bytes, *position, field.room)) ++count.holdingText;
  }
  return count;
}

wxString ShortSha256(const std::string& sha256) {
  return wxString::FromUTF8(sha256.substr(0, 16).c_str());
}

wxString DescribeFingerprintDifferences(const BuildFingerprint& mine,
                                        const BuildFingerprint& other, const wxString& otherName) {
  std::vector<wxString> parts;
  if (mine.size != other.size)
    parts.push_back(wxString::Format("its size is %s where %s has %s", FormatBytes(mine.size),
                                     otherName, FormatCount(other.size)));
  if (mine.sha256 != other.sha256) {
    // Two fingerprints that begin alike are written whole: shortened, they would read the same.
    const bool alike = mine.sha256.compare(0, 16, other.sha256, 0, 16) == 0;
    auto shown = [alike](const std::string& sha256) {
      return alike ? wxString::FromUTF8(sha256.c_str()) : ShortSha256(sha256);
    };
    parts.push_back(wxString::Format("its fingerprint is %s where %s has %s", shown(mine.sha256),
                                     otherName, shown(other.sha256)));
  }
  // The stamps differ, so at most one of them is missing; that is why the last branch can read
  // `other.pe` without testing it.
  if (mine.pe != other.pe) {
    if (mine.pe && other.pe)
      parts.push_back(wxString::Format("its build stamp is %s where %s has %s",
                                       DescribePeStamp(*mine.pe), otherName,
                                       DescribePeStamp(*other.pe)));
    else if (mine.pe)
      parts.push_back(wxString::Format("it has the build stamp %s where %s has none",
                                       DescribePeStamp(*mine.pe), otherName));
    else
      parts.push_back(wxString::Format("it has no build stamp (it is no PE file) where %s has %s",
                                       otherName, DescribePeStamp(*other.pe)));
  }
  wxString text;
  for (const wxString& part : parts) text += (text.empty() ? "" : "; ") + part;
  // `mine.pe` is tested on its own because two missing stamps also compare equal, and they say
  // nothing about a common build.
  if (mine.size == other.size && mine.pe && mine.pe == other.pe)
    text += " (the same build stamp: a copy of this build changed outside the version's fields, "
            "by another tool)";
  return text;
}

// Reads the stamp as seconds since 1970 and shows it in UTC, so that the text does not depend on
// the time zone of the computer.
wxString DescribePeStamp(const PeStamp& stamp) {
  const wxDateTime when(static_cast<time_t>(stamp.timeDateStamp));
  return wxString::Format("0x%08X (%s UTC), image %s", stamp.timeDateStamp,
                          when.Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC),
                          FormatBytes(stamp.sizeOfImage));
}

}  // namespace voraroz
