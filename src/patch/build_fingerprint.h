#pragma once
// The build fingerprint of a game file, computed from its bytes alone: its size, the SHA-256 of
// its bytes with every byte of a version's fields counted as zero, and the PE stamp of its
// headers. A patch of that version only ever changes bytes inside its fields, so a patched and
// an unpatched copy of one build have the same fingerprint, while another build, or a copy
// changed elsewhere, has another.
//
// Beside it, the plausibility count: how many of a version's text fields hold text in a file,
// which tells a file of the right build from another before any fingerprint is known.

#include "patch/file_replace.h"
#include "patch/sha256.h"
#include "store/version_builds.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voraroz {

/// The PE stamp of a Windows executable: the file begins with "MZ", the header offset at 0x3C
/// leads to "PE\0\0", and the COFF and optional headers after it lie inside the file. Every
/// read is checked against the file's end, so a truncated or hostile header gives nothing ("not
/// a PE file").
std::optional<PeStamp> ReadPeStamp(const std::string& bytes);
/// The same, for a file on disk: its headers alone are read. A read that fails is thrown
/// (std::runtime_error naming the file and the reason).
std::optional<PeStamp> ReadPeStamp(FileReader& file, wxString& error);

/// Bytes [begin, end) of a file.
struct FieldRange final {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  bool operator==(const FieldRange& other) const {
    return begin == other.begin && end == other.end;
  }
};

/// The bytes a version's fields take (`offsets` in schema order): each field's offset and room,
/// as the patch plan reads them, sorted, with overlapping and adjoining ranges joined. Offsets
/// that are empty or no file position are left out (the plan names them).
std::vector<FieldRange> FieldRangesOf(const std::vector<wxString>& offsets);

/// The ranges as a short text ("f2608-f9f04,fe058-..."), the same for the same ranges; and back.
std::string EncodeFieldRanges(const std::vector<FieldRange>& ranges);
std::optional<std::vector<FieldRange>> DecodeFieldRanges(const std::string& text);

/// The fingerprint of `bytes` with the bytes of `ranges` counted as zero. One pass of SHA-256.
BuildFingerprint FingerprintOf(const std::string& bytes, const std::vector<FieldRange>& ranges);

/// The SHA-256 of a file with some byte ranges counted as zero, fed with the file's bytes piece
/// by piece in their order, so that a file of any size is hashed without being held in memory.
class MaskedHash final {
 public:
  /// A file of `size` bytes, with `ranges` (in their order; overlaps counted once) as zero.
  MaskedHash(std::uint64_t size, const std::vector<FieldRange>& ranges);
  /// The next piece of the file: `length` bytes from `position` on, right after the last piece.
  void Feed(std::uint64_t position, const char* data, std::size_t length);
  /// The digest in 64 lowercase hexadecimal digits.
  std::string Finish();

 private:
  struct Segment {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool zeros = false;  ///< counted as zero bytes, not read
  };
  std::vector<Segment> m_segments;
  std::size_t m_next = 0;
  Sha256 m_hash;
};

/// The SHA-256 of a file for each set of ranges counted as zero (FingerprintOf's), all in one
/// pass over the file, read a few megabytes at a time. A read that fails is thrown
/// (std::runtime_error naming the file and the reason).
std::vector<std::string> HashFile(FileReader& file,
                                  const std::vector<std::vector<FieldRange>>& rangeSets);

/// How many of a version's text fields hold text in a file.
struct TextFieldCount final {
  std::size_t holdingText = 0;
  std::size_t textFields = 0;  ///< the version's text fields with an offset
  /// True when enough of them hold text for the file to be the version's build, four in five: in
  /// a file of the right build nearly all do, in other files far fewer (the .cpp has figures).
  bool Plausible() const;
};

/// Counts the text fields (`offsets` in schema order) whose room in `bytes` holds Windows-1252
/// text followed by zero bytes to the room's end, or text that fills the room. An empty room
/// (all zero) or one that lies past the file's end holds no text.
TextFieldCount CountTextFields(const std::vector<wxString>& offsets, const std::string& bytes);

/// The fingerprint's SHA-256 shortened for messages: its first 16 digits.
wxString ShortSha256(const std::string& sha256);

/// What differs between two fingerprints, each part in a few words: "its size is 8,192 bytes where
/// the build has 8,200; its build stamp is ... where the build has ...". `mine` is said "its",
/// `other` is named `otherName` ("the build", "the build of UIM06"). Fingerprints are shortened
/// as ShortSha256 does, or written whole when their first 16 digits are the same.
wxString DescribeFingerprintDifferences(const BuildFingerprint& mine,
                                        const BuildFingerprint& other, const wxString& otherName);

/// A PE stamp for people: "0x3E5A1B2C (2003-02-24 12:00:00 UTC), image 1,306,624 bytes".
wxString DescribePeStamp(const PeStamp& stamp);

}  // namespace voraroz
