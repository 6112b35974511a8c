#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it.

#include <wx/string.h>

#include <string>

namespace voraroz::testing {

class TempFolder final {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const wxString& Path() const { return m_path; }
  /// Path() joined with a file name.
  wxString File(const wxString& name) const;

 private:
  wxString m_path;
};

/// Writes bytes to a file, replacing it.
void WriteFileBytes(const wxString& path, const std::string& bytes);
/// Reads a whole file's bytes.
std::string ReadFileBytes(const wxString& path);
bool FileExists(const wxString& path);

}  // namespace voraroz::testing
