#pragma once
// Table naming: identifier quoting and the suffixes that tie table families together.

#include <wx/string.h>

namespace voraroz {

/// The suffix of an offsets table: version "UIM06" keeps its offsets in "UIM06_OFFS".
inline const char kOffsetsSuffix[] = "_OFFS";
/// The suffix of a custom patch table.
inline const char kCustomSuffix[] = "_CUST";
/// The suffix Export gives a table in the loaded database.
inline const char kExternalSuffix[] = "_ext";
/// The schema name under which the loaded database is attached.
inline const char kExternalSchema[] = "ext";

/// A name as an SQL identifier: in double quotes, inner double quotes doubled. Every table or
/// column name that reaches SQL goes through here.
wxString QuoteIdentifier(const wxString& name);

/// "ext"."name" for a table of the loaded database.
wxString QuoteExternal(const wxString& name);

/// A table of the program's own database as it enters SQL: "main"."name". Naming the schema
/// keeps a statement off the loaded database, whose tables the engine would otherwise find too.
wxString QuoteMain(const wxString& name);

/// True when `name` ends in `suffix`, comparing as the database compares names: ASCII letters
/// without regard to case, every other character as it is, whatever the locale.
bool EndsWithSuffix(const wxString& name, const wxString& suffix);

/// True when the name ends in "_OFFS", in any case of its ASCII letters.
bool HasOffsetsSuffix(const wxString& name);
/// True when the name ends in "_CUST", in any case of its ASCII letters.
bool HasCustomSuffix(const wxString& name);

}  // namespace voraroz
