#include "support/game_files.h"

#include "patch/patch_plan.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/version_store.h"

#include <wx/wxsqlite3.h>

#include <stdexcept>
#include <vector>

namespace voraroz::testing {
namespace {

void PutU16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int index = 0; index < 4; ++index)
    bytes[at + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
}

}  // namespace

std::string StandInPe(std::size_t size, std::uint32_t stamp, std::uint32_t seed) {
  std::string bytes(size, '\0');
  // The multiplier is odd, so different seeds give different starting states modulo 2^32.
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after a short period.
    byte = static_cast<char>(state >> 24);
  }
  // Too short for headers: the result is the bare pattern, with neither stamp nor image size in
  // it.
  if (size < 0x200) return bytes;
  bytes[0] = 'M';
  bytes[1] = 'Z';
  constexpr std::size_t kPe = 0x80;
  PutU32(bytes, 0x3C, kPe);
  // The length is given because the literal holds zero bytes; without it the string would end
  // after "PE" and the replacement would shorten the file.
  bytes.replace(kPe, 4, std::string("PE\0\0", 4));
  PutU16(bytes, kPe + 4, 0x14C);      // Machine: i386
  PutU16(bytes, kPe + 6, 0);          // NumberOfSections
  PutU32(bytes, kPe + 8, stamp);      // TimeDateStamp
  PutU16(bytes, kPe + 20, 0xE0);      // SizeOfOptionalHeader
  PutU16(bytes, kPe + 24, 0x10B);     // Magic: PE32
  // Adding 0xFFF and clearing the low 12 bits rounds up: 8192 stays 0x2000, 8193 becomes 0x3000.
  PutU32(bytes, kPe + 24 + 56, static_cast<std::uint32_t>((size + 0xFFF) & ~std::size_t{0xFFF}));
  return bytes;
}

std::string BuiltinGame(std::size_t size) {
  std::vector<wxString> values;
  std::vector<wxString> offsets;
  for (const BuiltinColumn& column : BuiltinColumns()) {
    values.push_back(column.value);
    offsets.push_back(column.offset);
  }
  // Default offsets such as 0x1061F4 lie beyond 1 MB, so a size like kStandInSize ends in an
  // exception.
  const PatchPlan plan = PlanVersionPatch(values, offsets, PatchTarget{"stand-in", size});
  if (!plan.IsWritable()) throw std::runtime_error("the stand-in cannot hold the built-in version");
  std::string bytes(size, '\0');
  for (const PatchWrite& write : plan.writes)
    bytes.replace(write.position, write.bytes.size(), write.bytes);
  return bytes;
}

std::string WithPreset(wxSQLite3Database& db, const wxString& version, long preset,
                       std::string bytes) {
  const PatchPlan plan = PlanPatchFromDatabase(db, version, preset, PatchTableKind::Version,
                                               PatchTarget{"stand-in", bytes.size()});
  if (!plan.IsWritable())
    throw std::runtime_error(std::string("the stand-in cannot take the preset: ") +
                             plan.problems.front().utf8_str().data());
  // Each write replaces as many bytes as it brings, so later positions stay valid.
  for (const PatchWrite& write : plan.writes)
    bytes.replace(write.position, write.bytes.size(), write.bytes);
  return bytes;
}

void CreateSmallVersion(wxSQLite3Database& db, const wxString& name) {
  CreateVersion(db, name);
  std::vector<int> columns;
  // One whole moth (11 fields), one item (7), five random names and two pilot names make the 25
  // columns.
  for (int column = kMothsColumn; column < kMothsColumn + 11; ++column) columns.push_back(column);
  for (int column = kFirstItemColumn; column < kFirstItemColumn + 7; ++column)
    columns.push_back(column);
  for (int column = kRandomNamesColumn; column < kRandomNamesColumn + 5; ++column)
    columns.push_back(column);
  columns.push_back(kPilotNamesColumn);
  columns.push_back(kPilotNamesColumn + 1);

  const wxString offsetsTable = name + "_OFFS";
  const std::vector<wxString> names = ReadColumnNames(db, offsetsTable);
  std::vector<ColumnText> offsets;
  // One entry for each column, in order, so that the loop below can index by column number; the
  // empty text clears the offsets of columns not chosen.
  for (int column = 0; column < kVersionColumnCount; ++column) offsets.push_back({column, ""});
  std::uint32_t position = kSmallFieldsAt;
  for (const int column : columns) {
    offsets[column].text = wxString::Format("0x%X", position);
    // Fields are packed by their room: a 4-byte field at 0x400 puts the next one at 0x404.
    position += VersionFields()[column].room;
  }
  WriteColumns(db, offsetsTable, names, 1, offsets);
}

}  // namespace voraroz::testing
