// Whole-file replacement through the platform's own calls: POSIX open/write/fsync/rename, or
// Windows CreateFile/WriteFile/FlushFileBuffers/MoveFileEx. The rest of the program reaches files
// through the toolkit.

#include "patch/file_replace.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace voraroz {
namespace {

wxString Reason(unsigned long code) {
  if (code == 0) return "no reason given by the system";
  return wxSysErrorMsgStr(code);
}

wxString Failure(const wxString& what, const wxString& path, unsigned long code) {
  return wxString::Format("%s '%s' (%s)", what, path, Reason(code));
}

#ifdef _WIN32

bool InUse(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
         code == ERROR_ACCESS_DENIED || code == ERROR_USER_MAPPED_FILE;
}

bool WriteAndFlush(const wxString& path, const std::string& bytes, wxString& error) {
  HANDLE file = CreateFileW(path.wc_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Failure("can't create file", path, GetLastError());
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk =
        static_cast<DWORD>((std::min)(bytes.size() - done, std::size_t{1} << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = Failure("Write error on file", path, GetLastError());
      CloseHandle(file);
      return false;
    }
    done += written;
  }
  if (!FlushFileBuffers(file)) {
    error = Failure("Write error on file", path, GetLastError());
    CloseHandle(file);
    return false;
  }
  CloseHandle(file);
  return true;
}

bool PutInPlace(const wxString& temporary, const wxString& path, const wxString& permissionsFrom,
                wxString& error) {
  const DWORD attributes = GetFileAttributesW(permissionsFrom.wc_str());
  if (!MoveFileExW(temporary.wc_str(), path.wc_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    error = Failure("can't replace file", path, code);
    if (InUse(code)) error += ": is the game (or another program) running with it open?";
    return false;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.wc_str(), attributes);
  return true;
}

#else

bool WriteAndFlush(const wxString& path, const std::string& bytes, mode_t mode, wxString& error) {
  const int file = open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) {
    error = Failure("can't create file", path, errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = Failure("Write error on file", path, written < 0 ? errno : ENOSPC);
      close(file);
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  if (fchmod(file, mode) != 0 || fsync(file) != 0) {
    error = Failure("Write error on file", path, errno);
    close(file);
    return false;
  }
  if (close(file) != 0) {
    error = Failure("Write error on file", path, errno);
    return false;
  }
  return true;
}

// Makes the rename itself last: the folder's entry is flushed too.
void FlushFolderOf(const wxString& path) {
  const wxString folder = wxFileName(path).GetPath();
  const int handle = open((folder.empty() ? wxString(".") : folder).fn_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return;
  fsync(handle);
  close(handle);
}

#endif

}  // namespace

wxString ReplacementPath(const wxString& path) { return path + ".patching"; }

bool ReadWholeFile(const wxString& path, std::string& bytes, wxString& error) {
  wxLogNull noLogging;  // the message goes into `error` instead
  wxFFile file;
  if (!file.Open(path, "rb")) {
    error = Failure("can't open file", path, wxSysErrorCode());
    return false;
  }
  const wxFileOffset length = file.Length();
  if (length < 0) {
    error = Failure("can't read file", path, wxSysErrorCode());
    return false;
  }
  bytes.assign(static_cast<std::size_t>(length), '\0');
  if (length > 0 && file.Read(bytes.data(), bytes.size()) != bytes.size()) {
    error = Failure("can't read file", path, wxSysErrorCode());
    return false;
  }
  return true;
}

bool ReplaceWholeFile(const wxString& path, const std::string& bytes,
                      const wxString& permissionsFrom, wxString& error) {
  const wxString temporary = ReplacementPath(path);
#ifdef _WIN32
  if (!WriteAndFlush(temporary, bytes, error) ||
      !PutInPlace(temporary, path, permissionsFrom, error)) {
    DeleteFileW(temporary.wc_str());
    return false;
  }
#else
  struct stat status {};
  mode_t mode = 0644;
  if (stat(permissionsFrom.fn_str(), &status) == 0) mode = status.st_mode & 07777;
  if (!WriteAndFlush(temporary, bytes, mode, error)) {
    unlink(temporary.fn_str());
    return false;
  }
  if (rename(temporary.fn_str(), path.fn_str()) != 0) {
    error = Failure("can't replace file", path, errno);
    unlink(temporary.fn_str());
    return false;
  }
  FlushFolderOf(path);
#endif
  return true;
}

}  // namespace voraroz
