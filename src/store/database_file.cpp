#include "store/database_file.h"

#include "store/version_store.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <stdexcept>
#include <vector>

namespace voraroz {
namespace {

// The files the engine keeps beside a database while it writes.
const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

bool Exists(const wxString& path) {
  return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// Whether this user may make a file in `folder`, found by making one (and removing it): the
// only answer that holds for every system's permissions (Windows' access lists among them).
bool FolderTakesNewFiles(const wxString& folder) {
  wxLogNull quiet;
  const wxString probe =
      wxFileName::CreateTempFileName(wxFileName(folder, ".voraroz-write-test").GetFullPath());
  if (probe.empty()) return false;
  wxRemoveFile(probe);
  return true;
}

std::runtime_error MayNotWrite(const wxString& what) {
#ifdef _WIN32
  const char* const advice =
      "Run Voraroz Patcher as administrator (right-click it, \"Run as administrator\"), or copy "
      "the game's folder to a folder you own, such as Documents, and start Voraroz Patcher there.";
#else
  const char* const advice =
      "Start Voraroz Patcher as a user who may write there, or copy the game's folder to a folder "
      "you own, such as your home folder, and start Voraroz Patcher there.";
#endif
  return std::runtime_error((what + ". " + advice).utf8_str().data());
}

std::runtime_error FolderNotWritable(const wxString& folder) {
  return MayNotWrite(wxString::Format("this user may not write in its folder \"%s\"", folder));
}

}  // namespace

CompanionState OpenProgramDatabase(wxSQLite3Database& db, const wxString& path,
                                   int busyTimeoutMilliseconds) {
  const wxString folder = wxFileName(path).GetPath();
  const bool existed = Exists(path);
  std::vector<wxString> madeHere = {path};
  for (const char* suffix : kJournalSuffixes) madeHere.push_back(path + suffix);
  std::vector<bool> there;
  for (const wxString& file : madeHere) there.push_back(Exists(file));

  try {
    db.Open(path);
    db.SetBusyTimeout(busyTimeoutMilliseconds);
    // The engine opens a file it may not write for reading only; every save would then fail.
    if (db.IsReadOnly())
      throw MayNotWrite(wxString::Format(
          "this user may not write \"%s\" (it is read-only or belongs to another user)", path));
    // Each later write needs a journal beside the database: a folder that takes no new file
    // would fail every save.
    if (!FolderTakesNewFiles(folder)) throw FolderNotWritable(folder);
    return PrepareProgramDatabase(db);
  } catch (...) {
    if (db.IsOpen()) db.Close();
    // What this call made is removed: the database while it is still empty (the transaction
    // that fills it has not committed), then the journals it left.
    if (!existed && Exists(path) && wxFileName::GetSize(path) == 0) {
      wxLogNull quiet;
      for (std::size_t index = 0; index < madeHere.size(); ++index)
        if (!there[index] && Exists(madeHere[index])) wxRemoveFile(madeHere[index]);
    }
    if (!FolderTakesNewFiles(folder)) throw FolderNotWritable(folder);
    throw;
  }
}

}  // namespace voraroz
