#pragma once
// Whole-file reads and replacements: the one place that knows how each platform puts a new file
// in place of an old one without a moment where the old one is half-written.

#include <wx/string.h>

#include <string>

namespace voraroz {

/// Reads the whole file. On failure gives false and, in `error`, the file and the system's reason.
bool ReadWholeFile(const wxString& path, std::string& bytes, wxString& error);

/// Puts `bytes` in place of the file at `path` (or creates it) as one step: the bytes go to a
/// temporary file "<path>.patching" in the same folder, are flushed to the disk, take the
/// permissions of the file `permissionsFrom`, and the temporary file is then renamed over `path`.
/// A crash or a kill at any moment leaves `path` either as it was or holding `bytes`. On failure
/// `path` is unchanged, the temporary file is removed, and `error` names the file and the reason
/// (on Windows, a file held open by a running program is said to be in use).
bool ReplaceWholeFile(const wxString& path, const std::string& bytes,
                      const wxString& permissionsFrom, wxString& error);

/// The temporary file ReplaceWholeFile writes for `path`.
wxString ReplacementPath(const wxString& path);

}  // namespace voraroz
