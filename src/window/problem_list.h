#pragma once
// Messages that list problems: a heading, then one problem a line.

#include <wx/string.h>

#include <vector>

namespace voraroz {

/// The heading followed by the first problems, one a line, and a count of the rest ("... and 4
/// more."): a message box stays readable whatever the number.
wxString ListProblems(const wxString& heading, const std::vector<wxString>& problems);

}  // namespace voraroz
