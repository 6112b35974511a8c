// Writing a plan into the target file, the backup beside it, and putting the backup back.

#include "patch/patch_apply.h"

#include "patch/build_fingerprint.h"
#include "patch/file_replace.h"
#include "store/field_catalog.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace voraroz {
namespace {

ApplyOutcome Failure(const wxString& error) {
  ApplyOutcome outcome;
  outcome.error = error;
  return outcome;
}

const char kNotWritable[] = "it is read-only or this user may not write it";

wxString FileNameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

// A plan with problems is never applied.
ApplyOutcome RefusedPlan(const wxString& path, const PatchPlan& plan) {
  return Failure(wxString::Format("file '%s' not patched: the plan has %lu problem%s", path,
                                  static_cast<unsigned long>(plan.problems.size()),
                                  plan.problems.size() == 1 ? "" : "s"));
}

}  // namespace

wxString BackupPathOf(const wxString& target) { return FollowLinks(target) + ".bak"; }

ApplyOutcome ApplyPatch(const wxString& path, const PatchPlan& plan) {
  if (!plan.IsWritable()) return RefusedPlan(path, plan);

  std::string original;
  wxString error;
  if (!ReadWholeFile(path, original, error)) return Failure(error);
  return ApplyPatchInPlace(path, plan, original);
}

ApplyOutcome ApplyPatch(const wxString& path, const PatchPlan& plan, const std::string& original) {
  std::string content = original;
  return ApplyPatchInPlace(path, plan, content);
}

namespace {

// Bytes of a file at a position: what a write replaces, or what it leaves.
using Slices = std::vector<std::pair<std::size_t, std::string>>;

// The bytes of `content` inside each write's range, with their positions. Slices that overlap
// hold the same bytes where they overlap, so laying them back in any order gives one content.
Slices SlicesOf(const std::vector<PatchWrite>& writes, const std::string& content) {
  Slices slices;
  slices.reserve(writes.size());
  for (const PatchWrite& write : writes)
    slices.emplace_back(write.position, content.substr(write.position, write.bytes.size()));
  return slices;
}

void LayDown(const Slices& slices, std::string& content) {
  for (const auto& [position, bytes] : slices) content.replace(position, bytes.size(), bytes);
}

// The bytes that differ between `originals` (what the writes replaced) and `patched`, looked for
// only where the writes went: the rest of a game's megabytes is the same by construction. Writes
// may overlap (in custom tables the later one wins), so each byte is counted once.
std::uint64_t BytesChanged(Slices originals, const std::string& patched) {
  std::sort(originals.begin(), originals.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::uint64_t changed = 0;
  for (std::size_t first = 0; first < originals.size();) {
    const std::size_t begin = originals[first].first;
    std::size_t end = begin + originals[first].second.size();
    std::size_t next = first + 1;
    while (next < originals.size() && originals[next].first <= end) {
      end = std::max(end, originals[next].first + originals[next].second.size());
      ++next;
    }
    std::string original(end - begin, '\0');
    for (std::size_t slice = first; slice < next; ++slice)
      original.replace(originals[slice].first - begin, originals[slice].second.size(),
                       originals[slice].second);
    for (std::size_t index = 0; index < original.size(); ++index)
      if (original[index] != patched[begin + index]) ++changed;
    first = next;
  }
  return changed;
}

}  // namespace

ApplyOutcome ApplyPatchInPlace(const wxString& path, const PatchPlan& plan, std::string& content) {
  if (!plan.IsWritable()) return RefusedPlan(path, plan);
  wxString error;
  // A running game holds its file: that, not the file's permissions, is what the user must hear.
  if (HeldOpenAgainstWriting(path)) return Failure(InUseMessage(path));
  // A target that may not be written keeps that protection: replacing it would get around it.
  if (!wxFileName::IsFileWritable(path))
    return Failure(wxString::Format("can't open file '%s' for writing (%s)", path, kNotWritable));

  const std::vector<wxString> pastTheEnd =
      WritesPastTheEnd(plan.writes, PatchTarget{FileNameOf(path), content.size()});
  if (!pastTheEnd.empty())
    return Failure(wxString::Format("file '%s' not patched: %s", path, pastTheEnd.front()));

  // The content is patched where it lies, so a game of gigabytes is never held twice; what the
  // writes replace is kept aside, for the count of changed bytes and for the backup.
  const Slices originals = SlicesOf(plan.writes, content);
  ApplyOutcome outcome;
  for (const PatchWrite& write : plan.writes) {
    if (content.compare(write.position, write.bytes.size(), write.bytes) != 0) {
      ++outcome.valuesChanged;
      content.replace(write.position, write.bytes.size(), write.bytes);
    }
  }
  outcome.valuesWritten = plan.writes.size();
  outcome.bytesChanged = BytesChanged(originals, content);

  const wxString backup = BackupPathOf(path);
  if (outcome.bytesChanged > 0) {
    if (!wxFileExists(backup)) {
      // Something that is no file (a folder, a link to nothing) is in the backup's place: it is
      // neither the original to keep nor ours to replace, and a link would lead the copy astray.
      if (wxFileName::Exists(backup, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        return Failure(wxString::Format(
            "no backup could be made, so '%s' was not patched: '%s' is in the way (it is not a "
            "file); move it away and try again",
            path, backup));
      // The backup is the original: the replaced bytes go back for it, and out again after.
      const Slices patched = SlicesOf(plan.writes, content);
      LayDown(originals, content);
      const bool made = ReplaceWholeFile(backup, content, path, error);
      LayDown(patched, content);
      if (!made)
        return Failure(wxString::Format("no backup could be made, so '%s' was not patched: %s",
                                        path, error));
      outcome.backupMade = true;
    }
    if (!ReplaceWholeFile(path, content, path, error)) {
      ApplyOutcome failed = Failure(error);
      failed.backupPath = backup;
      failed.backupMade = outcome.backupMade;
      return failed;
    }
  }
  if (wxFileExists(backup)) outcome.backupPath = backup;
  outcome.ok = true;
  return outcome;
}

BackupInfo FindBackup(const wxString& target) {
  BackupInfo info;
  info.path = BackupPathOf(target);
  const wxFileName name(info.path);
  info.exists = name.FileExists();
  if (info.exists) {
    const wxULongLong size = name.GetSize();
    if (size != wxInvalidSize) info.size = size.GetValue();
    info.modified = name.GetModificationTime();
  }
  return info;
}

std::optional<wxString> DifferentPeStamps(const std::string& backup, const std::string& target) {
  const std::optional<PeStamp> backupStamp = ReadPeStamp(backup);
  const std::optional<PeStamp> targetStamp = ReadPeStamp(target);
  if (backupStamp == targetStamp) return std::nullopt;
  if (backupStamp && targetStamp)
    return wxString::Format("its build stamp is %s, the game's %s", DescribePeStamp(*backupStamp),
                            DescribePeStamp(*targetStamp));
  if (backupStamp)
    return wxString::Format("it has the build stamp %s, the game none (it is no PE file)",
                            DescribePeStamp(*backupStamp));
  return wxString::Format("it has no build stamp (it is no PE file), the game has %s",
                          DescribePeStamp(*targetStamp));
}

RestoreOutcome RestoreOriginal(const wxString& path, const SameBuildCheck& sameBuild) {
  RestoreOutcome outcome;
  const wxString backupPath = BackupPathOf(path);
  if (!wxFileExists(backupPath)) {
    outcome.error = wxString::Format("There is no backup \"%s\" of \"%s\": nothing was restored.",
                                     FileNameOf(backupPath), FileNameOf(path));
    return outcome;
  }
  std::string backup;
  std::string current;
  wxString error;
  if (!ReadWholeFile(backupPath, backup, error) || !ReadWholeFile(path, current, error)) {
    outcome.error = "Nothing was restored: " + error;
    return outcome;
  }
  if (backup.size() != current.size()) {
    outcome.error = wxString::Format(
        "The backup \"%s\" (%s) and \"%s\" (%s) differ in size, so the backup belongs "
        "to another build of the game: nothing was restored.",
        FileNameOf(backupPath), FormatBytes(backup.size()), FileNameOf(path),
        FormatBytes(current.size()));
    return outcome;
  }
  if (const std::optional<wxString> reason = sameBuild ? sameBuild(backup, current) : std::nullopt) {
    outcome.error = wxString::Format(
        "The backup \"%s\" is another build of the game than \"%s\": %s. Nothing was restored.",
        FileNameOf(backupPath), FileNameOf(path), *reason);
    return outcome;
  }
  if (HeldOpenAgainstWriting(path)) {
    outcome.error = "Nothing was restored: " + InUseMessage(path);
    return outcome;
  }
  if (!wxFileName::IsFileWritable(path)) {
    outcome.error = wxString::Format("Nothing was restored: can't open file '%s' for writing (%s)",
                                     path, kNotWritable);
    return outcome;
  }
  if (backup != current && !ReplaceWholeFile(path, backup, path, error)) {
    outcome.error = "Nothing was restored: " + error;
    return outcome;
  }
  outcome.ok = true;
  return outcome;
}

wxString DescribePatchRun(const wxString& table, long preset, const wxString& targetName,
                          const ApplyOutcome& outcome) {
  wxString text;
  if (outcome.valuesChanged == 0) {
    text = wxString::Format(
        "%s already holds preset %ld of %s: none of its %lu values changed, nothing was written.",
        targetName, preset, table, static_cast<unsigned long>(outcome.valuesWritten));
  } else {
    text = wxString::Format("Patched preset %ld of %s into %s: %s of %s values changed (%s byte%s).",
                            preset, table, targetName, FormatCount(outcome.valuesChanged),
                            FormatCount(outcome.valuesWritten), FormatCount(outcome.bytesChanged),
                            outcome.bytesChanged == 1 ? "" : "s");
  }
  if (!outcome.backupPath.empty()) {
    text += " Backup: " + FileNameOf(outcome.backupPath);
    if (outcome.backupMade) text += " (made now)";
  }
  return text;
}

}  // namespace voraroz
