/*
 * Gives each test a folder of its own and moves whole files between disk and strings. Failures to
 * create, write or read throw, so a test stops there instead of going on with missing or partial
 * data.
 */
#include "support/temp_folder.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <random>
#include <stdexcept>

namespace voraroz::testing {

// Files go through the toolkit, so that paths with any characters work whatever the locale.

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const wxString candidate =
        wxFileName(wxFileName::GetTempDir(), wxString::Format("voraroz-test-%u", random()))
            .GetFullPath();
    // If another process takes the name between the check and Mkdir, Mkdir fails and the next
    // number is tried.
    if (!wxFileName::DirExists(candidate) && wxFileName::Mkdir(candidate)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

// Declare the folder before any database opened in it, so that the database closes before the
// files are removed.
TempFolder::~TempFolder() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }

wxString TempFolder::File(const wxString& name) const {
  return wxFileName(m_path, name).GetFullPath();
}

void WriteFileBytes(const wxString& path, const std::string& bytes) {
  wxFFile file(path, "wb");
  // Close is checked too, since buffered bytes may reach the disk only then.
  if (!file.IsOpened() || (!bytes.empty() && !file.Write(bytes.data(), bytes.size())) ||
      !file.Close())
    throw std::runtime_error("cannot write test file");
}

std::string ReadFileBytes(const wxString& path) {
  wxFFile file(path, "rb");
  if (!file.IsOpened()) throw std::runtime_error("cannot read test file");
  std::string bytes(static_cast<size_t>(file.Length()), '\0');
  // A short read throws, so callers never compare a partly filled string.
  if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size())
    throw std::runtime_error("cannot read test file");
  return bytes;
}

bool FileExists(const wxString& path) { return wxFileName::FileExists(path); }

}  // namespace voraroz::testing
