#pragma once
// What the window's pages ask of the window that holds them: the database, questions to the user,
// the status bar, the action guard, and the database trees, which list what the pages write.

#include <wx/string.h>

#include <functional>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

class EditedPreset;
class RowChangedElsewhere;
struct PresetRow;

class PageHost {
 public:
  virtual ~PageHost() = default;

  virtual wxSQLite3Database& Database() = 0;
  /// Asks a question in a modal box whose default button is `defaultAnswer` (the safe one);
  /// returns the index of the answer chosen. Tests answer without a box.
  virtual int AskUser(const wxString& question, const std::vector<wxString>& answers,
                      int defaultAnswer) = 0;
  /// Sets a status text, painted with the rest of the window once the handler returns.
  virtual void SetStatus(const wxString& text, int field = 0) = 0;
  /// Before an editor leaves its preset: with unsaved edits, asks whether to save them, and saves
  /// them through `save` when the user says so. False when the user cancels or the save fails:
  /// the caller then stays.
  bool ConfirmLeaving(const EditedPreset& editor, const std::function<bool()>& save);
  /// Before "Defaults" puts `defaults` (preset 1) into the editor's preset and saves it: asks
  /// first, naming how many of the fields shown change. True when the user agrees, or when no
  /// field changes.
  bool ConfirmDefaults(const EditedPreset& editor, const PresetRow& defaults);
  /// Runs one user action: a failure is caught, an open transaction rolled back, and
  /// "<what>: <reason>" reported.
  virtual void RunGuarded(const wxString& what, const std::function<void()>& action) = 0;
  /// After a refused write: says another program changed the row and offers to load it again.
  virtual void OfferReload(const RowChangedElsewhere& change,
                           const std::function<void()>& reload) = 0;
  /// Something the database trees list may have changed: they are rebuilt when next shown.
  virtual void TablesChanged() = 0;
  /// Rebuilds the database trees now.
  virtual void RefreshTrees() = 0;
  /// After the last preset of `table` was deleted: the "Current Database" tree loses its last
  /// row item, without a rebuild.
  virtual void RemoveLastTreeRow(const wxString& table) = 0;
  /// After preset `preset` of `table` was deleted (and the later ones moved down): what the
  /// window says about it no longer holds.
  virtual void PresetDeleted(const wxString& table, long preset) = 0;
  /// Compacts the database file after a deletion when that is worthwhile.
  virtual void CompactAfterDeletion() = 0;
};

}  // namespace voraroz
