#include "support/temp_folder.h"

#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace voraroz::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("voraroz-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      m_path = wxString(candidate.wstring());
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code error;
  fs::remove_all(fs::path(m_path.ToStdWstring()), error);
}

wxString TempFolder::File(const wxString& name) const {
  return wxFileName(m_path, name).GetFullPath();
}

void WriteFileBytes(const wxString& path, const std::string& bytes) {
  std::ofstream out(fs::path(path.ToStdWstring()), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file");
}

std::string ReadFileBytes(const wxString& path) {
  std::ifstream in(fs::path(path.ToStdWstring()), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read test file");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const wxString& path) {
  return fs::exists(fs::path(path.ToStdWstring()));
}

}  // namespace voraroz::testing
