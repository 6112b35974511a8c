#pragma once
// The patch run, split in two: planning reads a preset and its offsets and decides every write
// (pure, no file touched); applying (patch_apply.h) writes a plan without problems into the
// target. A plan with problems is never applied, so a bad offset, a value that does not fit its
// field or a missing table cannot leave a half-patched game file.
//
// Two kinds of table are planned:
// - version tables: every column is a field of the catalog (store/field_catalog.h). A number is
//   written as 4 bytes; a text as its characters followed by zero bytes up to the end of its
//   room. A value that does not fit, or two fields that would overlap, is a problem.
// - custom patch tables: free offsets. A whole number is written as 4 bytes, anything else as its
//   characters, nothing more; an offset "~<position>" writes the value as text even when it is a
//   number. Later cells win where offsets overlap.
// For both, empty values (SQL NULL included) are never written, and a write that would end past
// the end of the target is a problem: a patch never changes the target's size.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

class PresetRowReader;

/// Reads an offset text as a byte position: optional leading white space, an optional "+",
/// an optional "0x"/"0X", then one or more hexadecimal digits (either case) and nothing else.
/// The position must lie in 0 .. 0x7FFFFFFF; anything else gives no value.
std::optional<std::uint32_t> ParseOffset(const wxString& text);

/// Reads a value text as a signed 32-bit integer when its whole text is one: optional leading
/// white space, an optional "+" or "-", one or more decimal digits, nothing after the last digit,
/// and a value from -2147483648 to 2147483647.
std::optional<std::int32_t> ParseInteger(const wxString& text);

/// The text's characters as Windows-1252 bytes (the game's code page), one byte per character;
/// no value when a character has no place in that code page. The control characters U+0081,
/// U+008D, U+008F, U+0090 and U+009D stand for the five bytes the code page leaves undefined.
std::optional<std::string> EncodeWindows1252(const wxString& text);

/// Bytes of the game's code page as text. The five bytes the code page leaves undefined read as
/// the control characters of the same number, as Windows reads them, so that EncodeWindows1252
/// gives the same bytes back.
wxString DecodeWindows1252(const std::string& bytes);

/// Why a text cannot be written in the game's code page ("has 'Ā' (U+0100), a character
/// Windows-1252 cannot hold"), or nothing when it can.
std::optional<wxString> Windows1252Problem(const wxString& text);

/// How the bytes of a write are read back from a file.
enum class WriteKind {
  Number,  ///< 4 bytes, a little-endian signed integer
  Text,    ///< a text in its room: the characters up to the first zero byte
  Bytes,   ///< raw bytes (custom patch tables)
};

/// One write of a plan: the bytes to put at a position, and where they come from.
struct PatchWrite final {
  std::uint32_t position = 0;
  std::string bytes;
  wxString column;       ///< the column's name
  int columnIndex = -1;  ///< the column's position in its table
  wxString label;        ///< what the user calls it: a field label, or the column name
  wxString value;        ///< the preset's text
  WriteKind kind = WriteKind::Bytes;
};

/// What a patch run will do: the writes in table order, or the problems that forbid it.
struct PatchPlan final {
  std::vector<PatchWrite> writes;
  std::vector<wxString> problems;
  bool IsWritable() const { return problems.empty(); }
};

/// What the plan knows of the file it is made for.
struct PatchTarget final {
  wxString name;           ///< the file's name, for messages
  std::uint64_t size = 0;  ///< its size in bytes
};

enum class PatchTableKind { Version, Custom };

/// Plans a custom patch table's preset (names, values and offsets paired by position).
/// - An empty offset or an empty value skips its column.
/// - With the text marker, an offset that begins with "~" names the position given by the rest
///   of the text and forces the value to be written as text.
/// - A value that is a whole 32-bit integer (see ParseInteger) is written as 4 little-endian bytes
///   unless forced to text; any other value as its Windows-1252 characters.
/// Problems are named by column: an unreadable offset, a value the code page cannot hold or with a
/// zero character inside, fewer offsets than values. The target's size is not checked here: see
/// CheckPlanInsideTarget.
PatchPlan PlanPatch(const std::vector<wxString>& columnNames, const std::vector<wxString>& values,
                    const std::vector<wxString>& offsets, bool textMarker);

/// Plans a version table's preset: `values` and `offsets` in schema order (941 each), empty text
/// for SQL NULL. Each value is checked against its field (CheckFieldValue) and written to fill its
/// room; fields whose writes overlap are a problem naming both; so is every write that does not
/// lie inside the target. Problems name the field's label, then its column name in brackets.
PatchPlan PlanVersionPatch(const std::vector<wxString>& values,
                           const std::vector<wxString>& offsets, const PatchTarget& target);

/// Adds a problem for every write of `plan` that would end past the end of the target
/// ("offset 0x1061F40 lies past the end of RezozuvE.exe (1,245,184 bytes)").
void CheckPlanInsideTarget(PatchPlan& plan, const PatchTarget& target);
/// The problems CheckPlanInsideTarget would add, for writes checked where they stand.
std::vector<wxString> WritesPastTheEnd(const std::vector<PatchWrite>& writes,
                                       const PatchTarget& target);

/// Reads the preset row (ROWID = preset) of `table` and the first row of `table` + "_OFFS"
/// (NULL read as empty text) and plans the run for a target of the given size: a version table
/// with PlanVersionPatch, a custom patch table with PlanPatch (text marker on). A missing table,
/// a missing or empty offsets table, a preset number with no row and a version table without
/// 941 columns are problems of the plan. Never writes to the database.
PatchPlan PlanPatchFromDatabase(wxSQLite3Database& db, const wxString& table, long preset,
                                PatchTableKind kind, const PatchTarget& target);
/// The same, reading the two rows through readers that keep their statements prepared
/// (`offsetRows` one that reads first rows).
PatchPlan PlanPatchFromDatabase(wxSQLite3Database& db, PresetRowReader& valueRows,
                                PresetRowReader& offsetRows, const wxString& table, long preset,
                                PatchTableKind kind, const PatchTarget& target);

}  // namespace voraroz
