#pragma once
// The builds of the game that versions belong to, kept in the program's own table
// "VersionBuilds": one row per version that has one, with the fingerprint of the game file it
// was taken from. Version tables are not touched, so older databases and other tools keep
// working; a database without the table simply knows no build yet.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// The name of the table.
inline const char kVersionBuildsTable[] = "VersionBuilds";

/// True for the tables the program keeps for itself: they are neither versions nor custom patch
/// tables, and the table lists leave them out (names compare as the database compares them).
bool IsProgramTable(const wxString& name);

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

/// Creates the table when it is missing; returns true when it created it.
bool CreateVersionBuildsTableIfMissing(wxSQLite3Database& db);

/// The build recorded for a version; nothing when none is (or the table is missing).
std::optional<VersionBuild> ReadVersionBuild(wxSQLite3Database& db, const wxString& version);

/// Every recorded build, in the order of the versions' names.
std::vector<VersionBuild> ReadVersionBuilds(wxSQLite3Database& db);

/// Records a version's build (replacing the one it had), with the time of now; creates the
/// table when it is missing.
void WriteVersionBuild(wxSQLite3Database& db, const VersionBuild& build);

/// Forgets a version's build; nothing happens when it has none or the table is missing.
void DeleteVersionBuild(wxSQLite3Database& db, const wxString& version);

/// Forgets the builds of versions whose table is gone (dropped by another tool, or by a program
/// that knew no builds), so that no build outlives its version or passes to a new one of its
/// name. Runs at start, where it looks at the schema once.
void ForgetBuildsOfMissingVersions(wxSQLite3Database& db);

}  // namespace voraroz
