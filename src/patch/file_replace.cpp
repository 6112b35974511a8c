// Whole-file reads and replacement through the platform's own calls: POSIX open/write/fsync/rename,
// or Windows CreateFile/WriteFile/FlushFileBuffers/MoveFileEx. The rest of the program reaches
// files through the toolkit.

#include "patch/file_replace.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace voraroz {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

wxString Reason(unsigned long code) {
  if (code == 0) return "no reason given by the system";
  return wxSysErrorMsgStr(code);
}

wxString Failure(const wxString& what, const wxString& path, unsigned long code) {
  return wxString::Format("%s '%s' (%s)", what, path, Reason(code));
}

// "can't read 'x': it is a folder, not a plain file"
wxString NotAPlainFile(const wxString& what, const wxString& path, const wxString& kind) {
  return wxString::Format("%s '%s': it is %s, not a plain file", what, path, kind);
}

// What stands at the temporary name and is not ours to remove.
wxString InTheWay(const wxString& temporary, const wxString& kind) {
  return wxString::Format(
      "'%s' is in the way: it is %s, not a file this program left behind; move it away and try "
      "again",
      temporary, kind);
}

#ifdef _WIN32

// What Windows answers when another program holds the file open and will not share it so.
bool SharingRefused(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// Whether opening the file for `access` is refused because another program holds it.
bool HeldAgainst(const wxString& path, DWORD access) {
  HANDLE file = CreateFileW(path.wc_str(), access,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return SharingRefused(GetLastError());
}

bool InUse(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
         code == ERROR_ACCESS_DENIED || code == ERROR_USER_MAPPED_FILE;
}

wxString KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "a link";
  return "not a plain file";
}

// A plain file left by a killed run is removed; a link or a folder is not ours.
bool ClearLeftover(const wxString& temporary, wxString& error) {
  const DWORD attributes = GetFileAttributesW(temporary.wc_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    error = InTheWay(temporary, KindOf(attributes));
    return false;
  }
  SetFileAttributesW(temporary.wc_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileW(temporary.wc_str())) {
    error = Failure("can't remove the leftover file", temporary, GetLastError());
    return false;
  }
  return true;
}

// Writes the temporary file, created fresh: CREATE_NEW fails on anything already there, and the
// flag keeps a link planted in between from being followed. A file this call created and could
// not finish is removed.
bool WriteAndFlush(const wxString& path, const std::string& bytes, wxString& error) {
  HANDLE file = CreateFileW(path.wc_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Failure("can't create file", path, GetLastError());
    return false;
  }
  auto fail = [&](DWORD code) {
    error = Failure("Write error on file", path, code);
    CloseHandle(file);
    DeleteFileW(path.wc_str());
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>((std::min)(bytes.size() - done, kChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return fail(GetLastError());
    done += written;
  }
  if (!FlushFileBuffers(file)) return fail(GetLastError());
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
    if (SharingRefused(code))
      error = InUseMessage(path);
    else if (InUse(code))
      error += ": is the game (or another program) running with it open?";
    return false;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.wc_str(), attributes);
  return true;
}

#else

wxString KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

wxString FromFileName(const char* name) { return wxString(name, *wxConvFileName); }

// A plain file left by a killed run is removed; anything else at that name (a link planted to
// redirect the write, a folder, a pipe) is not ours, and stops the run.
bool ClearLeftover(const wxString& temporary, wxString& error) {
  struct stat status {};
  if (lstat(temporary.fn_str(), &status) != 0) return true;  // nothing there
  if (!S_ISREG(status.st_mode)) {
    error = InTheWay(temporary, KindOf(status.st_mode));
    return false;
  }
  if (unlink(temporary.fn_str()) != 0) {
    error = Failure("can't remove the leftover file", temporary, errno);
    return false;
  }
  return true;
}

// Writes the temporary file, created fresh: O_EXCL fails on anything already there and
// O_NOFOLLOW on a link. `keep` is the replaced file's status, whose owner and permissions the new
// file takes; a new file takes those the user's umask gives. A file this call created and could
// not finish is removed.
bool WriteAndFlush(const wxString& path, const std::string& bytes, const struct stat* keep,
                   wxString& error) {
  const int file = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        keep ? 0600 : 0666);
  if (file < 0) {
    error = Failure("can't create file", path, errno);
    return false;
  }
  auto fail = [&](int code) {
    error = Failure("Write error on file", path, code);
    close(file);
    unlink(path.fn_str());
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + done, std::min(bytes.size() - done, kChunk));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(written < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(written);
  }
  if (keep) {
    if (fchown(file, keep->st_uid, keep->st_gid) != 0) {
      // Only root may give a file away; anyone else keeps it as their own, which loses nothing.
    }
    if (fchmod(file, keep->st_mode & 07777) != 0) return fail(errno);
  }
  if (fsync(file) != 0) return fail(errno);
  if (close(file) != 0) {
    error = Failure("Write error on file", path, errno);
    unlink(path.fn_str());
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

// Writes to a named pipe or a device as it is: no temporary file, nothing replaced.
bool WriteStream(const wxString& path, const std::string& bytes, wxString& error) {
  const int stream = open(path.fn_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (stream < 0) {
    error = Failure("can't open file", path, errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(stream, bytes.data() + done, std::min(bytes.size() - done, kChunk));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = Failure("Write error on file", path, written < 0 ? errno : ENOSPC);
      close(stream);
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  if (close(stream) != 0) {
    error = Failure("Write error on file", path, errno);
    return false;
  }
  return true;
}

#endif

}  // namespace

wxString FollowLinks(const wxString& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(path.wc_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return path;
  HANDLE file = CreateFileW(path.wc_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::vector<wchar_t> buffer(32768);
  const DWORD length = GetFinalPathNameByHandleW(file, buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), 0);
  CloseHandle(file);
  if (length == 0 || length >= buffer.size()) return path;
  wxString resolved(buffer.data(), length);
  // The call answers in the long form: "\\?\C:\Games\..." or "\\?\UNC\server\share\...".
  if (resolved.StartsWith("\\\\?\\UNC\\", &resolved)) return "\\\\" + resolved;
  resolved.StartsWith("\\\\?\\", &resolved);
  return resolved;
#else
  struct stat status {};
  if (lstat(path.fn_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  if (stat(path.fn_str(), &status) == 0) {
    if (char* real = realpath(path.fn_str(), nullptr)) {
      const wxString resolved = FromFileName(real);
      free(real);
      return resolved;
    }
    return path;
  }
  // A link to a file that does not exist yet: the link's own words say where it would be.
  wxString current = path;
  for (int hop = 0; hop < 40; ++hop) {
    if (lstat(current.fn_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = readlink(current.fn_str(), target.data(), target.size() - 1);
    if (length < 0) return current;
    target[static_cast<std::size_t>(length)] = '\0';
    wxString next = FromFileName(target.data());
    if (!next.StartsWith("/")) next = wxFileName(current).GetPath(wxPATH_GET_SEPARATOR) + next;
    current = next;
  }
  return current;
#endif
}

namespace {

// Opens `path` for reading through the toolkit, a folder refused by name; the reason of a
// failure goes into `error`, not to the log.
bool OpenForReading(const wxString& path, wxFFile& file, wxString& error) {
  if (wxDirExists(path)) {
    error = NotAPlainFile("can't read", path, "a folder");
    return false;
  }
  wxLogNull noLogging;
  if (!file.Open(path, "rb")) {
    error = Failure("can't open file", path, wxSysErrorCode());
#ifdef _WIN32
    if (HeldAgainst(path, GENERIC_READ)) error = InUseMessage(path);
#endif
    return false;
  }
  return true;
}

}  // namespace

bool HeldOpenAgainstWriting(const wxString& path) {
#ifdef _WIN32
  return HeldAgainst(path, GENERIC_WRITE);
#else
  (void)path;
  return false;
#endif
}

wxString InUseMessage(const wxString& path) {
  return wxString::Format("%s is in use, probably by the running game: close the game and try "
                          "again",
                          wxFileName(path).GetFullName());
}

wxString ReplacementPath(const wxString& path) { return FollowLinks(path) + ".patching"; }

bool ReadWholeFile(const wxString& path, std::string& bytes, wxString& error) {
#ifdef _WIN32
  wxFFile file;
  if (!OpenForReading(path, file, error)) return false;
  // A device name ("CON", "NUL") opens as a file too.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.fp())))) != FILE_TYPE_DISK) {
    error = NotAPlainFile("can't read", path, "a device");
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
#else
  // Opened without waiting, so that a named pipe is refused at once rather than waited on.
  const int file = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    error = Failure("can't open file", path, errno);
    return false;
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = status.st_mode != 0 ? NotAPlainFile("can't read", path, KindOf(status.st_mode))
                                : Failure("can't read file", path, errno);
    close(file);
    return false;
  }
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::vector<char> chunk(kChunk);
  for (;;) {
    const ssize_t got = read(file, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Failure("can't read file", path, errno);
      close(file);
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  close(file);
  return true;
#endif
}

FileReader::~FileReader() {
#ifdef _WIN32
  delete m_ffile;
#else
  if (m_file >= 0) close(m_file);
#endif
}

bool FileReader::Open(const wxString& path, wxString& error) {
  m_path = path;
#ifdef _WIN32
  delete m_ffile;
  m_ffile = new wxFFile;
  if (!OpenForReading(path, *m_ffile, error)) return false;
  // A device name ("CON", "NUL") opens as a file too.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(m_ffile->fp())))) !=
      FILE_TYPE_DISK) {
    error = NotAPlainFile("can't read", path, "a device");
    return false;
  }
  const wxFileOffset length = m_ffile->Length();
  if (length < 0) {
    error = Failure("can't read file", path, wxSysErrorCode());
    return false;
  }
  m_size = static_cast<std::uint64_t>(length);
  return true;
#else
  if (m_file >= 0) close(m_file);
  // Opened without waiting, so that a named pipe is refused at once rather than waited on.
  m_file = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (m_file < 0) {
    error = Failure("can't open file", path, errno);
    return false;
  }
  struct stat status {};
  if (fstat(m_file, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = status.st_mode != 0 ? NotAPlainFile("can't read", path, KindOf(status.st_mode))
                                : Failure("can't read file", path, errno);
    close(m_file);
    m_file = -1;
    return false;
  }
  m_size = static_cast<std::uint64_t>(status.st_size);
  return true;
#endif
}

bool FileReader::ReadAt(std::uint64_t position, std::size_t count, std::string& into,
                        wxString& error) {
  into.clear();
  if (position >= m_size) return true;
  into.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - position)));
  std::size_t done = 0;
#ifdef _WIN32
  if (!m_ffile || !m_ffile->Seek(static_cast<wxFileOffset>(position))) {
    error = Failure("can't read file", m_path, wxSysErrorCode());
    return false;
  }
  done = m_ffile->Read(into.data(), into.size());
  if (done < into.size() && m_ffile->Error()) {
    error = Failure("can't read file", m_path, wxSysErrorCode());
    return false;
  }
#else
  while (done < into.size()) {
    const ssize_t got = pread(m_file, into.data() + done, into.size() - done,
                              static_cast<off_t>(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Failure("can't read file", m_path, errno);
      return false;
    }
    if (got == 0) break;  // the file was shortened since it was opened
    done += static_cast<std::size_t>(got);
  }
#endif
  into.resize(done);
  return true;
}

bool ReadUpTo(const wxString& path, std::size_t limit, std::string& bytes, wxString& error) {
  wxFFile file;
  if (!OpenForReading(path, file, error)) return false;
  bytes.clear();
  std::vector<char> chunk(64 * 1024);
  while (bytes.size() <= limit) {
    const std::size_t wanted = std::min(chunk.size(), limit + 1 - bytes.size());
    const std::size_t got = file.Read(chunk.data(), wanted);
    bytes.append(chunk.data(), got);
    if (got < wanted) {
      if (file.Error()) {
        error = Failure("can't read file", path, wxSysErrorCode());
        return false;
      }
      if (file.Eof()) break;
    }
  }
  return true;
}

bool ReplaceWholeFile(const wxString& path, const std::string& bytes,
                      const wxString& permissionsFrom, wxString& error) {
  const wxString target = FollowLinks(path);
  const wxString temporary = target + ".patching";
  if (!ClearLeftover(temporary, error)) return false;
#ifdef _WIN32
  if (!WriteAndFlush(temporary, bytes, error)) return false;
  if (!PutInPlace(temporary, target, permissionsFrom, error)) {
    DeleteFileW(temporary.wc_str());
    return false;
  }
#else
  struct stat keep {};
  const bool exists = stat(permissionsFrom.fn_str(), &keep) == 0;
  if (!WriteAndFlush(temporary, bytes, exists ? &keep : nullptr, error)) return false;
  if (rename(temporary.fn_str(), target.fn_str()) != 0) {
    error = Failure("can't replace file", target, errno);
    unlink(temporary.fn_str());
    return false;
  }
  FlushFolderOf(target);
#endif
  return true;
}

bool WriteWholeFile(const wxString& path, const std::string& bytes, wxString& error) {
#ifdef _WIN32
  if (wxDirExists(path)) {
    error = NotAPlainFile("can't write", path, "a folder");
    return false;
  }
#else
  struct stat status {};
  if (stat(path.fn_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) return WriteStream(path, bytes, error);
    error = NotAPlainFile("can't write", path, KindOf(status.st_mode));
    return false;
  }
#endif
  return ReplaceWholeFile(path, bytes, path, error);
}

}  // namespace voraroz
