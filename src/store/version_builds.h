#pragma once
// The builds of the game that versions belong to, kept in the program's own table
// "VersionBuilds" of the companion file beside the database (store/companion_file.h): one row per
// version that has one, with the fingerprint of the game file it was taken from. The version
// database is not touched, so older copies of the program and other tools keep working; without
// the companion file the program simply knows no build.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// The name of the table.
inline const char kVersionBuildsTable[] = "VersionBuilds";

/// Two values a Windows executable's headers carry, which change with every build the linker
/// makes: the COFF header's TimeDateStamp and the optional header's SizeOfImage.
struct PeStamp final {
  std::uint32_t timeDateStamp = 0;
  std::uint32_t sizeOfImage = 0;
  bool operator==(const PeStamp& other) const {
    return timeDateStamp == other.timeDateStamp && sizeOfImage == other.sizeOfImage;
  }
  bool operator!=(const PeStamp& other) const { return !(*this == other); }
};

/// What tells one build of the game from another: the file's size, the SHA-256 of its bytes
/// with every byte of a version's fields counted as zero, and the PE stamp when it is a PE file.
struct BuildFingerprint final {
  std::uint64_t size = 0;
  std::string sha256;  ///< 64 lowercase hexadecimal digits
  std::optional<PeStamp> pe;
  bool operator==(const BuildFingerprint& other) const {
    return size == other.size && sha256 == other.sha256 && pe == other.pe;
  }
  bool operator!=(const BuildFingerprint& other) const { return !(*this == other); }
};

/// One row of the table.
struct VersionBuild final {
  wxString version;
  BuildFingerprint fingerprint;
  /// The field ranges the hash was taken with (EncodeFieldRanges), so that a build is told
  /// without reading its version's offsets again.
  std::string fieldRanges;
  wxString fileName;    ///< the game file's name it was taken from
  wxString recordedAt;  ///< when, "YYYY-MM-DD HH:MM:SS" in UTC
};

/// The build recorded for a version; nothing when none is (or the builds are off).
std::optional<VersionBuild> ReadVersionBuild(wxSQLite3Database& db, const wxString& version);

/// Every recorded build, in the order of the versions' names.
std::vector<VersionBuild> ReadVersionBuilds(wxSQLite3Database& db);

/// Records a version's build (replacing the one it had), with the time of now. Returns false,
/// recording nothing, when the builds are off (no usable companion file). Throws
/// std::runtime_error when `build.version` is no version of the database: a build is recorded
/// for versions only, never for an offsets table, a custom table or a table of the program's.
bool WriteVersionBuild(wxSQLite3Database& db, const VersionBuild& build);

/// Forgets a version's build; nothing happens when it has none or the builds are off.
void DeleteVersionBuild(wxSQLite3Database& db, const wxString& version);

/// Forgets the builds recorded for names that are no version of the database (a version dropped
/// by another tool or by a program that knew no builds, an offsets table), so that no build
/// outlives its version or passes to a new one of its name. Runs when the companion file is
/// attached; writes only when there is something to forget.
void ForgetBuildsOfMissingVersions(wxSQLite3Database& db);

}  // namespace voraroz
