#pragma once
// Comparing a preset with what a target file holds, and reading a version's values back from a
// game file. Both read the file's bytes the way a patch run would write them, through the plan,
// so the comparison is also the preview of a patch.

#include "patch/patch_plan.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// One value of a preset beside what the file holds at its place.
struct CompareRow final {
  wxString label;       ///< the field's label (the column name for custom tables)
  wxString column;      ///< the column name
  std::uint32_t offset = 0;
  wxString gameText;    ///< numbers as numbers, texts up to their first zero, custom bytes in hex
  wxString presetText;  ///< the preset's value
  bool differs = false; ///< a patch would change the file's bytes here
};

struct Comparison final {
  std::vector<CompareRow> rows;  ///< one per value a patch would write, in table order
  std::size_t differing = 0;
  std::vector<wxString> problems;  ///< why a patch run would be refused; rows still show the rest
  /// "412 of 939 values differ", followed by "; the preset cannot be patched (2 problems)" when
  /// there are problems
  wxString Summary() const;
};

/// Compares each write of the plan with the bytes the file holds at its place. Writes that do not
/// lie inside the file are left out (the plan names them as problems).
Comparison ComparePlanWithTarget(const PatchPlan& plan, const std::string& targetBytes);

/// Plans preset `preset` of `table` for the file (named `targetName`, holding `targetBytes`) and
/// compares it with the file.
Comparison ComparePresetWithTarget(wxSQLite3Database& db, const wxString& table, long preset,
                                   PatchTableKind kind, const wxString& targetName,
                                   const std::string& targetBytes);

/// The preset of a version that matches the file best: the most values alike.
struct PresetMatch final {
  long preset = 0;
  std::size_t matching = 0;
  std::size_t total = 0;
  /// "The game holds preset 2 of UIM06: 939 of 939 values match", or that it comes closest.
  wxString Summary(const wxString& table) const;
};

/// Compares every preset of version `table` with the file; nothing when the version has no
/// preset that can be compared.
std::optional<PresetMatch> FindBestMatchingPreset(wxSQLite3Database& db, const wxString& table,
                                                  const wxString& targetName,
                                                  const std::string& targetBytes);

/// The values a game file holds at a version's offsets (`offsets` in schema order): numbers as
/// decimal text, texts up to their first zero byte within their room. A column whose offset is
/// empty, unreadable or outside the file reads as empty text.
std::vector<wxString> ReadPresetFromTarget(const std::vector<wxString>& offsets,
                                           const std::string& targetBytes);

/// Why a version's values cannot be read from a file of the target's size, as a patch into it
/// would be refused: an offset that is no file position, a field that does not lie wholly inside
/// the file ("... offset 0x106200 lies past the end of RezozuvE.exe (1,000 bytes)").
std::vector<wxString> ReadProblems(const std::vector<wxString>& offsets, const PatchTarget& target);

/// Appends to version `table` a preset holding what the file (named `targetName`) holds at the
/// version's offsets, in one transaction, and returns its number. Throws (writing nothing) when
/// the version or its offsets cannot be read, or when the file cannot hold the version
/// (ReadProblems).
long AppendPresetFromTarget(wxSQLite3Database& db, const wxString& table,
                            const wxString& targetName, const std::string& targetBytes);

}  // namespace voraroz
