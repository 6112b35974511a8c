#include "store/sql_names.h"

namespace voraroz {

wxString QuoteIdentifier(const wxString& name) {
  wxString quoted = name;
  quoted.Replace("\"", "\"\"");
  return "\"" + quoted + "\"";
}

wxString QuoteExternal(const wxString& name) {
  return QuoteIdentifier(kExternalSchema) + "." + QuoteIdentifier(name);
}

bool HasOffsetsSuffix(const wxString& name) {
  return name.Upper().EndsWith(kOffsetsSuffix);
}

}  // namespace voraroz
