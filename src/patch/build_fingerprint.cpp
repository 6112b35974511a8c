#include "patch/build_fingerprint.h"

#include "patch/patch_plan.h"
#include "patch/sha256.h"
#include "store/field_catalog.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cstdlib>

namespace voraroz {
namespace {

// Little-endian reads that say whether the bytes are there at all.
bool ReadU16(const std::string& bytes, std::uint64_t at, std::uint32_t& value) {
  if (at > bytes.size() || bytes.size() - at < 2) return false;
  value = std::uint32_t{static_cast<unsigned char>(bytes[at])} |
          (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8);
  return true;
}

bool ReadU32(const std::string& bytes, std::uint64_t at, std::uint32_t& value) {
  if (at > bytes.size() || bytes.size() - at < 4) return false;
  value = 0;
  for (int index = 3; index >= 0; --index)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
  return true;
}

// Header positions of the PE format.
constexpr std::uint64_t kHeaderOffsetAt = 0x3C;     // e_lfanew in the MZ header
constexpr std::uint64_t kTimeDateStampAt = 8;       // from "PE\0\0"
constexpr std::uint64_t kOptionalSizeAt = 20;       // SizeOfOptionalHeader, from "PE\0\0"
constexpr std::uint64_t kOptionalHeaderAt = 24;     // from "PE\0\0"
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

bool RoomHoldsText(const std::string& bytes, std::uint64_t position, std::uint32_t room) {
  if (position > bytes.size() || bytes.size() - position < room || room == 0) return false;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data()) + position;
  std::uint32_t length = 0;
  while (length < room && at[length] != 0) {
    if (!IsTextByte(at[length])) return false;
    ++length;
  }
  if (length == 0) return false;
  for (std::uint32_t rest = length; rest < room; ++rest)
    if (at[rest] != 0) return false;
  return true;
}

}  // namespace

std::optional<PeStamp> ReadPeStamp(const std::string& bytes) {
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
  std::uint32_t header = 0;
  if (!ReadU32(bytes, kHeaderOffsetAt, header)) return std::nullopt;
  const std::uint64_t pe = header;  // 64 bits: a huge offset cannot wrap around
  if (pe > bytes.size() || bytes.size() - pe < 4 || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
    return std::nullopt;
  PeStamp stamp;
  std::uint32_t optionalSize = 0;
  std::uint32_t magic = 0;
  if (!ReadU32(bytes, pe + kTimeDateStampAt, stamp.timeDateStamp) ||
      !ReadU16(bytes, pe + kOptionalSizeAt, optionalSize) ||
      optionalSize < kSizeOfImageAt + 4 ||
      !ReadU16(bytes, pe + kOptionalHeaderAt, magic) ||
      (magic != kPe32Magic && magic != kPe32PlusMagic) ||
      !ReadU32(bytes, pe + kOptionalHeaderAt + kSizeOfImageAt, stamp.sizeOfImage))
    return std::nullopt;
  return stamp;
}

std::vector<FieldRange> FieldRangesOf(const std::vector<wxString>& offsets) {
  std::vector<FieldRange> ranges;
  for (const FieldInfo& field : VersionFields()) {
    if (field.column >= static_cast<int>(offsets.size()) || offsets[field.column].empty()) continue;
    if (const std::optional<std::uint32_t> position = ParseOffset(offsets[field.column]))
      ranges.push_back({*position, std::uint64_t{*position} + field.room});
  }
  std::sort(ranges.begin(), ranges.end(), [](const FieldRange& a, const FieldRange& b) {
    return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
  });
  std::vector<FieldRange> joined;
  for (const FieldRange& range : ranges) {
    if (!joined.empty() && range.begin <= joined.back().end)
      joined.back().end = std::max(joined.back().end, range.end);
    else
      joined.push_back(range);
  }
  return joined;
}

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

BuildFingerprint FingerprintOf(const std::string& bytes, const std::vector<FieldRange>& ranges) {
  BuildFingerprint fingerprint;
  fingerprint.size = bytes.size();
  fingerprint.pe = ReadPeStamp(bytes);
  Sha256 hash;
  std::uint64_t hashed = 0;  // bytes before this are in the hash
  for (const FieldRange& range : ranges) {
    const std::uint64_t begin = std::min<std::uint64_t>(std::max(range.begin, hashed), bytes.size());
    const std::uint64_t end = std::min<std::uint64_t>(range.end, bytes.size());
    if (begin > hashed) hash.Update(bytes.data() + hashed, static_cast<std::size_t>(begin - hashed));
    if (end > begin) hash.UpdateZeros(end - begin);
    hashed = std::max(hashed, std::max(begin, end));
  }
  if (hashed < bytes.size()) hash.Update(bytes.data() + hashed, static_cast<std::size_t>(bytes.size() - hashed));
  fingerprint.sha256 = HexDigest(hash.Finish());
  return fingerprint;
}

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

wxString DescribePeStamp(const PeStamp& stamp) {
  const wxDateTime when(static_cast<time_t>(stamp.timeDateStamp));
  return wxString::Format("0x%08X (%s UTC), image %s bytes", stamp.timeDateStamp,
                          when.Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC),
                          FormatCount(stamp.sizeOfImage));
}

}  // namespace voraroz
