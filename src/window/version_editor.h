#pragma once
// The version row and its preset slider, and the operations on the version and preset that the
// main pages show: loading, Save, Save New, Delete, Defaults, Display Offsets, Save New Version
// and Delete Version. It owns the main pages' EditedPreset; the pages show it (the window wires
// them to it) and send it their edits.

#include "presets/edited_preset.h"
#include "presets/preset_rows.h"
#include "store/table_lists.h"
#include "window/preset_slider.h"
#include "window/window_ids.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class wxCheckBox;
class wxComboBox;
class wxSizer;
class wxWindow;

namespace voraroz {

class ExchangePanel;
class PageHost;

class VersionEditor final : private WindowIds {
 public:
  /// What the editor needs of the pages that show its preset.
  struct View {
    /// Shows the loaded preset: cells, item list, the item form's item, values marked.
    std::function<void()> showPreset;
    /// Shows the preset just saved: as showPreset, but the item being edited stays in the form.
    std::function<void()> showSavedPreset;
    /// Empties the pages: nothing is shown.
    std::function<void()> clear;
    /// Ends a cell edit in progress, so that the editor holds what was typed.
    std::function<void()> commitEdits;
    /// "Display Offsets" was checked: the item type boxes go idle.
    std::function<void()> offsetsShown;
  };

  VersionEditor(PageHost& host, TableFilters& filters, ExchangePanel& exchange, View view);

  /// Makes the version row ("Version", its list, "Display Offsets" and the buttons) and the
  /// preset row (label and slider) on `parent`; returns the two rows.
  wxSizer* BuildVersionRow(wxWindow* parent);
  wxSizer* BuildPresetRow(wxWindow* parent);

  EditedPreset& Editor() { return m_editor; }
  PresetRowReader& Rows() { return m_rows; }
  /// The version the list names, and whether it lists offsets tables.
  wxString VersionName() const;
  bool OffsetsShown() const;
  /// While offsets are shown, the item list shows the names of the version's first preset.
  std::optional<PresetRow> NamesWhileOffsetsShown();

  /// The names the version list holds, in its order.
  std::vector<wxString> ListedVersions() const;
  /// Shows version `name` as picking it in the list does: unsaved edits are asked about first,
  /// and a cancel keeps the list as it was. True when the editor shows it afterwards.
  bool PickVersion(const wxString& name);
  /// Fills the version list anew and chooses its first version.
  void ListVersions();
  /// Shows the preset the slider points at of the version the list names.
  void LoadPreset();
  /// Shows preset `preset` of `count`, the version's newest after an append.
  void LoadPresetAt(long preset, long count);
  /// Ends a cell edit in progress, so that the editor holds what was typed.
  void CommitEdits() { m_view.commitEdits(); }
  /// With unsaved edits, asks whether to save them before the editor leaves its preset. False
  /// when the user cancels (or the save fails): the caller then stays.
  bool ConfirmLeavingPreset();
  /// True when the version list names the version the editor shows; otherwise says what is
  /// shown and how to load the other, and returns false.
  bool RequireShownVersion();
  /// Shows preset `preset` of `table`, putting the version list on it; with unsaved edits in
  /// another preset, asks about them first. False when the editor does not show that preset
  /// afterwards: the user cancelled, or a message says why.
  bool ShowPresetOf(const wxString& table, long preset);
  /// After a preset was appended to `table` from outside the editor (a restore from the
  /// history): the slider counts it when the editor shows that table, and the trees list it.
  void PresetAppended(const wxString& table);

  // The operations act on the version and preset the editor shows, and refuse (with a message)
  // when the version list names another. Each returns true when it did its work.
  bool SavePreset();
  /// After "Save": the window as a reload of the saved preset would show it.
  void ShowSavedPreset();
  bool SaveNewPreset();
  bool DeletePreset();
  bool ResetPreset();
  void ToggleDisplayOffsets();
  void SaveNewVersion();
  void DeleteVersion();

 private:
  void BindEvents();
  bool WriteShownPreset();
  /// After a save: names the saved values that will not patch (they are saved all the same).
  void WarnOfUnfitValues();
  /// After "Save New Version": chooses the version just saved and puts the slider on its newest
  /// preset; when the list does not show it, its last entry.
  void SelectSavedVersion(const wxString& name);
  /// The handlers of the actions that leave the shown preset: each asks about unsaved edits
  /// first and, when the user cancels, puts its control back.
  void OnPresetSliderChanged();
  void OnVersionPicked();
  void OnDisplayOffsetsClicked();

  PageHost& m_host;
  TableFilters& m_filters;
  ExchangePanel& m_exchange;
  View m_view;
  EditedPreset m_editor;
  /// The rows of the shown version are read through it; its statement stays prepared.
  PresetRowReader m_rows;
  wxComboBox* m_versionList = nullptr;
  wxCheckBox* m_displayOffsetsCheck = nullptr;
  std::unique_ptr<PresetSlider> m_slider;
  /// Where the editor was when "Display Offsets" was checked, to return there when it is cleared.
  wxString m_tableBeforeOffsets;
  long m_presetBeforeOffsets = 0;
};

}  // namespace voraroz
