#pragma once
// The patch run, split in two: planning reads a preset and its offsets and decides every write
// (pure, no file touched); applying writes a plan without problems into the target file.
// A plan with problems is never applied, so a bad offset or a missing table cannot leave a
// half-patched game file.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// Reads an offset text as a byte position: optional leading white space, an optional "+",
/// an optional "0x"/"0X", then one or more hexadecimal digits (either case) and nothing else.
/// The position must lie in 0 .. 0x7FFFFFFF; anything else gives no value.
std::optional<std::uint32_t> ParseOffset(const wxString& text);

/// Reads a value text as a signed 32-bit integer when its whole text is one: optional leading
/// white space, an optional "+" or "-", one or more decimal digits, nothing after the last digit,
/// and a value from -2147483648 to 2147483647.
std::optional<std::int32_t> ParseInteger(const wxString& text);

/// The text's characters as Windows-1252 bytes (the game's code page), one byte per character;
/// no value when a character has no place in that code page.
std::optional<std::string> EncodeWindows1252(const wxString& text);

/// One write of a plan: the bytes to put at a position, and the column they come from.
struct PatchWrite final {
  std::uint32_t position = 0;
  std::string bytes;
  wxString column;
};

/// What a patch run will do: the writes in table order, or the problems that forbid it.
struct PatchPlan final {
  std::vector<PatchWrite> writes;
  std::vector<wxString> problems;
  bool IsWritable() const { return problems.empty(); }
};

/// Pairs values with offsets by position and encodes each value.
/// - An empty offset skips its column, whatever the value.
/// - With the text marker, an offset that begins with "~" names the position given by the rest
///   of the text and forces the value to be written as text.
/// - A value that is a whole 32-bit integer (see ParseInteger) is written as 4 little-endian bytes
///   unless forced to text; any other value as its Windows-1252 characters (empty text: no write).
/// Problems are named by column: an unreadable offset, a value the code page cannot hold, or
/// fewer offsets than values.
PatchPlan PlanPatch(const std::vector<wxString>& columnNames, const std::vector<wxString>& values,
                    const std::vector<wxString>& offsets, bool textMarker);

/// Reads the preset row (ROWID = preset) of `table` and the first row of `table` + "_OFFS"
/// (NULL read as empty text) and plans the run. A missing table, a missing or empty offsets
/// table and a preset number with no row are problems of the plan. Reads nothing else and
/// never writes to the database.
PatchPlan PlanPatchFromDatabase(wxSQLite3Database& db, const wxString& table, long preset,
                                bool textMarker);

/// The outcome of writing a plan into a file.
struct ApplyOutcome final {
  bool ok = false;
  wxString error;  ///< the file name and the system's reason when not ok
};

/// Writes the plan into an existing file, opened for reading and writing ("r+b": never created,
/// never truncated): each write at its position, in plan order, then flush and close. A position
/// past the end extends the file (the gap reads as zero bytes). A plan with problems is not
/// applied and the file is not opened. A failed open leaves the file untouched; a failed seek or
/// write stops the run and is reported.
ApplyOutcome ApplyPatch(const wxString& path, const PatchPlan& plan);

}  // namespace voraroz
