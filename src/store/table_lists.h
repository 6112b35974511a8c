#pragma once
// Lists of tables. The database keeps no catalogue of versions: a table is a version, an offsets
// table or a custom patch table only by its name, matched with SQL LIKE patterns (where "_"
// matches any one character and letters match in any case).

#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// The four filter texts that continue the WHERE clause of the table-list query. Each has two
/// values, switched by a "Display Offsets" box. They are fixed texts of the program.
struct TableFilters final {
  wxString version = " and name not like '%_OFFS' and name not like '%_CUST'";
  wxString externalVersion = " and name not like '%_OFFS_ext' and name not like '%_CUST_ext'";
  wxString custom = " and name like '%_CUST'";
  wxString externalCustom = " and name like '%_CUST_ext'";

  /// The main "Display Offsets" box: version tables, or their offsets tables.
  void ShowVersionOffsets(bool offsets);
  /// The custom page's "Display Offsets" box: custom patch tables, or their offsets tables.
  void ShowCustomOffsets(bool offsets);
};

/// Which database a table list reads: the program's own, or the one attached as "ext".
enum class Schema { Main, External };

/// A table's name as it goes into SQL: quoted and qualified with its schema, "main" for the
/// program's own database and "ext" for the loaded one.
wxString QuoteTable(const wxString& name, Schema schema);

/// A table of one of the two databases.
struct TableRef final {
  wxString name;
  Schema schema = Schema::Main;

  /// The table as it enters SQL: "name", or "ext"."name" for the loaded database.
  wxString Sql() const;
};

/// Names of the tables that pass the filter, in creation order, leaving out the program's tables
/// that an earlier release kept inside the database (IsProgramTable).
std::vector<wxString> ListTables(wxSQLite3Database& db, const wxString& filter,
                                 Schema schema = Schema::Main);

/// True when a table of that name exists (names compare without regard to case).
bool TableExists(wxSQLite3Database& db, const wxString& name, Schema schema = Schema::Main);

/// The number of rows, counted with count(*): it walks the table, so callers use it sparingly.
long CountRows(wxSQLite3Database& db, const wxString& table, Schema schema = Schema::Main);

/// The number of presets of a table whose ROWIDs run 1..N: its highest ROWID, found without
/// walking the table. 0 for a table without rows.
long CountPresets(wxSQLite3Database& db, const wxString& table);

}  // namespace voraroz
