#pragma once
// Whole-file reads and replacements: the one place that knows how each platform puts a new file
// in place of an old one without a moment where the old one is half-written, and what kind of
// thing a path names (a plain file, a link, a folder, a named pipe, a device).

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxFFile;

namespace voraroz {

/// Reads the whole file. Only a plain file (or a link to one) is read: a folder, a named pipe, a
/// device or a socket is refused at once, said as what it is, so that a pipe with no writer
/// cannot keep the program waiting. On failure gives false and, in `error`, the file and the
/// reason.
bool ReadWholeFile(const wxString& path, std::string& bytes, wxString& error);

/// A plain file opened for reading a part at a time: its size is known from the open file itself,
/// before a byte is read, and parts are read where they are wanted, so that a game of gigabytes is
/// never held in memory to be looked at. The same paths are refused as by ReadWholeFile, in the
/// same words.
class FileReader final {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  /// Opens `path`; on failure gives false and, in `error`, the file and the reason.
  bool Open(const wxString& path, wxString& error);
  /// The file's size when it was opened.
  std::uint64_t Size() const { return m_size; }
  /// Reads `count` bytes from `position` on into `into` (replacing what it held), fewer where the
  /// file ends. On failure gives false and, in `error`, the file and the reason.
  bool ReadAt(std::uint64_t position, std::size_t count, std::string& into, wxString& error);

 private:
  wxString m_path;
  std::uint64_t m_size = 0;
#ifdef _WIN32
  wxFFile* m_ffile = nullptr;
#else
  int m_file = -1;
#endif
};

/// Reads at most `limit` bytes of what `path` names: a plain file, or a named pipe or a device
/// read as a stream. A folder is refused. When there is more, `bytes` holds `limit` + 1 bytes, so
/// the caller can tell a file that is too large.
bool ReadUpTo(const wxString& path, std::size_t limit, std::string& bytes, wxString& error);

/// Puts `bytes` in place of the file at `path` (or creates it) as one step: the bytes go to a
/// temporary file "<path>.patching" in the same folder, created fresh (never through a link, never
/// one that is there already), are flushed to the disk, take the permissions and owner of the file
/// `permissionsFrom` (when it exists), and the temporary file is then renamed over `path`. A
/// link at `path` is followed: the file it names is replaced, in its own folder, and the link
/// stays. A plain file left at the temporary name by an earlier run that was killed is removed
/// first; anything else there (a link, a folder) refuses the run. A crash or a kill at any moment
/// leaves `path` either as it was or holding `bytes`. On failure `path` is unchanged, the temporary
/// file is removed, and `error` names the file and the reason (on Windows, a file held open by a
/// running program is said to be in use).
bool ReplaceWholeFile(const wxString& path, const std::string& bytes,
                      const wxString& permissionsFrom, wxString& error);

/// Whether another program holds the file open in a way that refuses writers, as a running
/// game holds its own program on Windows. Never on other systems, where an open file refuses
/// no one.
bool HeldOpenAgainstWriting(const wxString& path);

/// What to say of a file another program holds: "RezozuvE.exe is in use, probably by the
/// running game: close the game and try again".
wxString InUseMessage(const wxString& path);

/// Writes `bytes` as what `path` holds, as a user who names that path means it: a plain file (or
/// a new one) is replaced as a whole (ReplaceWholeFile); a link writes the file it names; a named
/// pipe or a character device (a terminal, /dev/stdout) is written as a stream and never replaced.
/// A folder, a block device or a socket is refused.
bool WriteWholeFile(const wxString& path, const std::string& bytes, wxString& error);

/// The file a path names once links are followed: the path itself when it is no link. A link
/// whose file does not exist yet gives the path the file would have.
wxString FollowLinks(const wxString& path);

/// The temporary file ReplaceWholeFile writes for `path` (once its links are followed).
wxString ReplacementPath(const wxString& path);

}  // namespace voraroz
