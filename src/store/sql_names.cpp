/*
 * Quotes names for use in SQL text and tells table families by their suffix. Both schema-qualified
 * forms build on QuoteIdentifier, and both suffix tests on EndsWithSuffix.
 */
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

wxString QuoteMain(const wxString& name) { return "\"main\"." + QuoteIdentifier(name); }

namespace {
wxUniChar FoldAscii(wxUniChar c) {
  // Upper and lower case ASCII letters lie 32 apart: 'a' is 97 and 'A' is 65.
  return (c >= 'a' && c <= 'z') ? wxUniChar(c.GetValue() - 32) : c;
}
}  // namespace

bool EndsWithSuffix(const wxString& name, const wxString& suffix) {
  // Without this test the unsigned subtraction below would wrap round for a name shorter than the
  // suffix.
  if (suffix.length() > name.length()) return false;
  const size_t start = name.length() - suffix.length();
  for (size_t at = 0; at < suffix.length(); ++at)
    if (FoldAscii(name[start + at]) != FoldAscii(suffix[at])) return false;
  return true;
}

bool HasOffsetsSuffix(const wxString& name) { return EndsWithSuffix(name, kOffsetsSuffix); }

bool HasCustomSuffix(const wxString& name) { return EndsWithSuffix(name, kCustomSuffix); }

}  // namespace voraroz
