// The History window: lists what preset_history keeps for one table and restores it.

#include "window/history_window.h"

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/message_text.h"
#include "window/controls.h"
#include "window/history_setting.h"
#include "window/page_host.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace voraroz {

const long HistoryWindow::ID_HISTORYENTRIES = wxNewId();
const long HistoryWindow::ID_HISTORYFIELDS = wxNewId();
const long HistoryWindow::ID_HISTORYMESSAGE = wxNewId();
const long HistoryWindow::ID_HISTORYRESTORE = wxNewId();
const long HistoryWindow::ID_HISTORYRESTORENEW = wxNewId();
const long HistoryWindow::ID_HISTORYLIMIT = wxNewId();
const long HistoryWindow::ID_HISTORYCLOSE = wxNewId();
const long HistoryWindow::ID_HISTORYCOMPARE = wxNewId();

namespace {

// In device-independent pixels; the constructor scales it, widens it for large fonts and cuts it
// to the screen.
const wxSize kWindowDip(780, 580);
// The bounds of kFieldColumns add up to 50 + 32 + 32 = 114 characters, so this leaves a little
// over.
constexpr int kWindowCharacters = 120;

// The columns of the two lists, with the most characters each grows to when fitted to its texts
// (0: as wide as its longest text). Values run up to 256 characters: they are cut with "...".
struct ListColumn {
  const char* heading;
  int mostCharacters;
};
const ListColumn kEntryColumns[] = {
    {"Entry", 0}, {"When", 0}, {"Action", 0}, {"Preset", 0}, {"Fields", 0}};
const ListColumn kFieldColumns[] = {{"Field", 50}, {"Before", 32}, {"After", 32}};

// Makes the columns with their headings alone; FitColumns sets the widths once there are texts.
// `count` must be the length of `columns`.
wxListCtrl* MakeList(wxWindow* parent, long id, const wxString& name, const wxSize& smallestDip,
                     const ListColumn* columns, size_t count) {
  auto* list = new wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                              wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, name);
  list->SetMinSize(parent->FromDIP(smallestDip));
  for (size_t column = 0; column < count; ++column)
    list->InsertColumn(static_cast<long>(column), columns[column].heading);
  return list;
}

// Each column as wide as its heading and its longest text (measured on the text with the most
// characters, which is close enough and spares measuring hundreds of lines), within its bound.
void FitColumns(wxListCtrl* list, const ListColumn* columns, size_t count) {
  const long lines = list->GetItemCount();
  for (size_t column = 0; column < count; ++column) {
    // Starting from the heading gives an empty list usable widths too.
    wxString longest = columns[column].heading;
    for (long line = 0; line < lines; ++line) {
      const wxString text = list->GetItemText(line, static_cast<int>(column));
      if (text.length() > longest.length()) longest = text;
    }
    // The heading is measured as well, since a text with more characters can still be narrower in
    // pixels. The 24 leave room for the cell's margins.
    const int width = std::max(list->GetTextExtent(columns[column].heading).x,
                               list->GetTextExtent(longest).x) +
                      list->FromDIP(24);
    // With characters 8 pixels wide, a bound of 32 is 256 pixels; a bound of 0 gives 0, which the
    // next line takes as no bound.
    const int most = columns[column].mostCharacters * list->GetCharWidth();
    list->SetColumnWidth(static_cast<int>(column), most > 0 ? std::min(width, most) : width);
  }
}

// A value as a list shows it: "NULL" for SQL NULL, control characters written out so that a
// line break does not cut the line.
wxString ShownValue(const wxString& text, bool null) {
  return null ? wxString("NULL") : EscapeControlCharacters(text);
}

wxString FieldCount(int count) {
  return wxString::Format(count == 1 ? "%d field" : "%d fields", count);
}

}  // namespace

// Builds the controls for no table in particular: the lists and the heading stay empty until
// ShowFor brings a target.
HistoryWindow::HistoryWindow(wxWindow* parent, PageHost& host)
    : wxDialog(parent, wxID_ANY, "History", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "HistoryWindow"),
      m_host(host) {
  const int border = FromDIP(kBorderDip);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_heading = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_heading, 0, wxALL | wxEXPAND, border);
  m_entries = MakeList(this, ID_HISTORYENTRIES, "ID_HISTORYENTRIES", wxSize(360, 90),
                       kEntryColumns, std::size(kEntryColumns));
  // The two lists share the height left over in the proportion 2 to 3; the other rows keep their
  // own height.
  sizer->Add(m_entries, 2, wxLEFT | wxRIGHT | wxEXPAND, border);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Fields of the entry picked:"), 0,
             wxLEFT | wxRIGHT | wxTOP | wxEXPAND, border);
  m_fields = MakeList(this, ID_HISTORYFIELDS, "ID_HISTORYFIELDS", wxSize(360, 110),
                      kFieldColumns, std::size(kFieldColumns));
  sizer->Add(m_fields, 3, wxALL | wxEXPAND, border);
  m_message = new wxStaticText(this, ID_HISTORYMESSAGE, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, 0, "ID_HISTORYMESSAGE");
  sizer->Add(m_message, 0, wxLEFT | wxRIGHT | wxEXPAND, border);

  auto* restoreRow = new wxBoxSizer(wxHORIZONTAL);
  m_restoreButton = MakeButton(this, ID_HISTORYRESTORE, "Restore &Into Editor",
                               "ID_HISTORYRESTORE");
  m_restoreButton->SetToolTip(
      "Put the values this entry kept into the editor, as unsaved edits (one step of Undo)");
  m_restoreNewButton = MakeButton(this, ID_HISTORYRESTORENEW, "Restore as &New Preset",
                                  "ID_HISTORYRESTORENEW");
  m_restoreNewButton->SetToolTip("Append the values this entry kept as a new preset");
  restoreRow->Add(m_restoreButton, 0, wxALL, border);
  restoreRow->Add(m_restoreNewButton, 0, wxALL, border);
  // The ellipsis is not ASCII, so the text is decoded as UTF-8 rather than by the system's locale.
  m_compareButton = MakeButton(this, ID_HISTORYCOMPARE, wxString::FromUTF8("Com&pare with\u2026"),
                               "ID_HISTORYCOMPARE");
  m_compareButton->SetToolTip("Compare the values this entry kept with the preset as it is now, "
                              "field by field");
  restoreRow->Add(m_compareButton, 0, wxALL, border);
  sizer->Add(restoreRow, 0, wxEXPAND);

  auto* settingRow = new wxBoxSizer(wxHORIZONTAL);
  settingRow->Add(new wxStaticText(this, wxID_ANY, "&Keep the last"), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_limit = new wxSpinCtrl(this, ID_HISTORYLIMIT, wxEmptyString, wxDefaultPosition,
                           wxDefaultSize, wxSP_ARROW_KEYS, kFewestHistoryEntries,
                           kMostHistoryEntries, HistoryLimitSetting(), "ID_HISTORYLIMIT");
  m_limit->SetMinSize(AtLeastNatural(m_limit, wxSize(110, -1)));
  m_limit->SetToolTip("Older entries are removed as new ones are written");
  settingRow->Add(m_limit, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);
  settingRow->Add(new wxStaticText(this, wxID_ANY, "entries per version"), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
  settingRow->AddStretchSpacer();
  settingRow->Add(MakeButton(this, ID_HISTORYCLOSE, "&Close", "ID_HISTORYCLOSE"), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
  sizer->Add(settingRow, 0, wxEXPAND);
  SetSizer(sizer);
  // Escape acts as a click on Close, and so hides the window.
  SetEscapeId(ID_HISTORYCLOSE);

  // Never smaller than its rows need; at first as large as asked for, within the screen's work
  // area.
  SetMinClientSize(sizer->CalcMin());
  // With large fonts (the desktop's text scaling), wide enough for the fields' columns.
  wxSize size = FromDIP(kWindowDip);
  // The -1 leaves the height alone, as IncTo takes the larger value of each side.
  size.IncTo(wxSize(kWindowCharacters * GetCharWidth(), -1));
  size.IncTo(GetMinSize());
  // The screen is the parent's, as this window has not been shown yet; a parent on no screen gives
  // the first one.
  int display = wxDisplay::GetFromWindow(parent);
  if (display == wxNOT_FOUND) display = 0;
  // Cutting comes after all the growing: 120 characters of 18 pixels ask for 2160, which a work
  // area 1920 wide brings down to 1920.
  size.DecTo(wxDisplay(static_cast<unsigned>(display)).GetClientArea().GetSize());
  SetSize(size);
  BindEvents();
}

// Connects the controls once, for the window's whole life. The handlers read m_target when they
// run, so a new target needs no new binding.
void HistoryWindow::BindEvents() {
  // Wraps an action so that it runs through the host's RunGuarded under the given name. Both are
  // captured by copy, because the handler is called long after this method has returned.
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    return [this, what, action](wxCommandEvent&) { m_host.RunGuarded(what, action); };
  };
  m_entries->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
    // Select sets this flag while it marks a line; without the test the entry would be read once
    // here and again by Select's caller.
    if (m_picking) return;
    m_host.RunGuarded("History", [this] { ShowPickedEntry(); });
  });
  Bind(wxEVT_BUTTON, guarded("Restore Into Editor", [this] { RestoreIntoEditor(); }),
       ID_HISTORYRESTORE);
  Bind(wxEVT_BUTTON, guarded("Restore as New Preset", [this] { RestoreAsNewPreset(); }),
       ID_HISTORYRESTORENEW);
  Bind(wxEVT_BUTTON, guarded("Compare Presets", [this] { CompareWith(); }), ID_HISTORYCOMPARE);
  // The setting takes effect at the next write that keeps an entry: lowering it removes
  // nothing until then, so passing through a small number while typing loses nothing.
  m_limit->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { SetHistoryLimitSetting(m_limit->GetValue()); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, ID_HISTORYCLOSE);
  // The event is not skipped, so the default handling does not destroy a window the frame still
  // points to and will show again.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
  // The message is wrapped anew to the window's width, once the window has its new size.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { SetMessage(m_messageText); });
  });
  // Writes made in the main window meanwhile (a Save keeps an entry) show when the window comes
  // to the front again; an unchanged list keeps what the window says. A failure to read here is
  // left unsaid: it would come back with every activation, behind the very message box that
  // reports it; the actions report theirs.
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    // Until the first ShowFor there is no table to ask about.
    if (!event.GetActive() || !IsShown() || m_target.table.empty()) return;
    try {
      const std::vector<HistoryEntry> now = ListPresetHistory(m_host.Database(), m_target.table);
      // Comparing the ids is enough to notice entries that were added or pruned: 9, 8, 7 against
      // 10, 9, 8 differs.
      const auto ids = [](const std::vector<HistoryEntry>& entries) {
        std::vector<long> list;
        for (const HistoryEntry& entry : entries) list.push_back(entry.id);
        return list;
      };
      if (ids(now) != ids(m_history)) Refill();
    } catch (const wxSQLite3Exception&) {
    } catch (const std::exception&) {
    }
  });
}

// Makes the window show the history of `target`, whose editor and callbacks must stay usable for
// as long as it is the target. Reading the history may throw, and then the window is not brought
// up.
void HistoryWindow::ShowFor(Target target) {
  // Opened again for the same table, the entry picked stays picked.
  if (target.table != m_target.table) m_entries->DeleteAllItems();
  m_target = std::move(target);
  SetTitle("History of " + m_target.table);
  m_heading->SetLabel(wxString::Format("The kept states of the presets of %s, newest first:",
                                       m_target.table));
  // Read again, as the window lives on between openings while the setting is stored elsewhere.
  m_limit->SetValue(HistoryLimitSetting());
  Refill();
  if (PickedEntry() == 0 && m_entries->GetItemCount() > 0) PickLine(0);
  Show();
  Raise();
}

// Reads the history again and rebuilds both lists. It replaces m_history, so pointers from
// PickedHistoryEntry are invalid afterwards, and it ends by setting the message, so a caller with
// something of its own to say must say it after this call.
void HistoryWindow::Refill() {
  const long picked = PickedEntry();
  m_history = ListPresetHistory(m_host.Database(), m_target.table);
  FillEntries();
  for (long line = 0; line < m_entries->GetItemCount(); ++line)
    if (static_cast<long>(m_entries->GetItemData(line)) == picked) Select(line);
  ShowPickedEntry();
}

// Marks a line and scrolls to it without showing its fields.
void HistoryWindow::Select(long line) {
  // A line selected by the program is shown by the caller, once.
  m_picking = true;
  // The selection event arrives during this call, which is why m_picking is set just around it.
  m_entries->SetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  m_entries->EnsureVisible(line);
  m_picking = false;
}

// Fills the list in the order of m_history, so a line's number is also the index of its entry and
// of its item in `numbersNow`.
void HistoryWindow::FillEntries() {
  wxWindowUpdateLocker frozen(m_entries);
  m_entries->DeleteAllItems();
  const std::vector<std::optional<long>> numbersNow = PresetNumbersNow(m_history);
  long line = 0;
  for (const HistoryEntry& entry : m_history) {
    // InsertItem makes the line and its first column; the other columns can be set only after it.
    m_entries->InsertItem(line, wxString::Format("%ld", entry.id));
    // The id travels with the line, and PickedEntry gets it back from here.
    m_entries->SetItemData(line, entry.id);
    m_entries->SetItem(line, 1, entry.when);
    m_entries->SetItem(line, 2, entry.action);
    m_entries->SetItem(line, 3, PresetText(entry, numbersNow[static_cast<size_t>(line)]));
    m_entries->SetItem(line, 4,
                       FieldCount(entry.fields) + (entry.removed ? " kept" : " changed"));
    ++line;
  }
  // After the loop, as the widths follow from the texts.
  FitColumns(m_entries, kEntryColumns, std::size(kEntryColumns));
}

// An entry kept for preset 3 reads "3" while the preset is still there, "3 (now 2)" when an
// earlier one was deleted, and "3 (deleted since)" when it is gone itself.
wxString HistoryWindow::PresetText(const HistoryEntry& entry,
                                   const std::optional<long>& now) const {
  const wxString then = wxString::Format("%ld", entry.preset);
  // The entry records the removal itself, so the number then is all there is to say.
  if (entry.removed) return then;
  if (!now) return then + " (deleted since)";
  if (*now != entry.preset) return then + wxString::Format(" (now %ld)", *now);
  return then;
}

// Picks a line as a click would, but from the program; a line out of range is ignored.
void HistoryWindow::PickLine(long line) {
  if (line < 0 || line >= m_entries->GetItemCount()) return;
  Select(line);
  // Select has kept the list's own handler quiet, so the fields are shown from here.
  m_host.RunGuarded("History", [this] { ShowPickedEntry(); });
}

// The id of the marked entry, with 0 for none.
long HistoryWindow::PickedEntry() const {
  const long line = m_entries->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return line == wxNOT_FOUND ? 0 : static_cast<long>(m_entries->GetItemData(line));
}

// The pointer leads into m_history and is good until that vector is assigned again, as Refill
// does. Null when nothing is picked or the picked id is no longer in the vector.
const HistoryEntry* HistoryWindow::PickedHistoryEntry() const {
  const long id = PickedEntry();
  for (const HistoryEntry& entry : m_history)
    if (entry.id == id) return &entry;
  return nullptr;
}

void HistoryWindow::ShowPickedEntry() {
  wxWindowUpdateLocker frozen(m_fields);
  m_fields->DeleteAllItems();
  if (const HistoryEntry* entry = PickedHistoryEntry()) {
    // The fields are read for the entry picked alone; m_history holds no more than the list needs.
    const HistoryEntryDetail detail = ReadHistoryEntry(m_host.Database(), entry->id);
    long line = 0;
    for (const HistoryField& field : detail.fields) {
      m_fields->InsertItem(line, FieldLabel(field));
      m_fields->SetItem(line, 1, ShownValue(field.before, field.beforeNull));
      // A removed preset has no value afterwards, which must not look like an empty or NULL one.
      m_fields->SetItem(line, 2, field.removed ? wxString("(deleted)")
                                               : ShownValue(field.after, field.afterNull));
      ++line;
    }
  }
  FitColumns(m_fields, kFieldColumns, std::size(kFieldColumns));
  DescribePickedEntry();
}

wxString HistoryWindow::FieldLabel(const HistoryField& field) const {
  if (!m_target.customTable || field.column >= kCustomColumnCount) return field.label;
  // As the custom page's grid labels its cells: rows from 1, columns from A.
  return wxString::Format("Row %d, column %c (%s)", field.column / kCustomGridColumns + 1,
                          static_cast<char>('A' + field.column % kCustomGridColumns), field.name);
}

// Sets the buttons and the message for the entry picked. Works on m_history as last read, without
// asking the database.
void HistoryWindow::DescribePickedEntry() {
  const HistoryEntry* entry = PickedHistoryEntry();
  const std::optional<long> now = entry ? PresetNumberNow(m_history, entry->id) : std::nullopt;
  // Restoring into the editor needs a preset that still exists; appending and comparing need just
  // the kept values.
  m_restoreButton->Enable(entry && now && m_target.editor);
  m_restoreNewButton->Enable(entry != nullptr);
  // The target decides whether there is a comparison at all; without one the button is hidden
  // rather than greyed.
  m_compareButton->Show(static_cast<bool>(m_target.compareWith));
  m_compareButton->Enable(entry != nullptr);
  // The cases run from the least known to the most: the later ones use `entry`, and the last one
  // `*now`, which the earlier ones have ruled out as empty.
  if (m_history.empty()) {
    SetMessage(wxString::Format("No states of %s's presets are kept yet: each Save, Defaults and "
                                "Delete keeps the values it replaces.",
                                m_target.table));
  } else if (!entry) {
    SetMessage("Pick an entry to see its fields.");
  } else if (entry->removed) {
    SetMessage(wxString::Format("%s removed preset %ld; these are its values. \"Restore as New "
                                "Preset\" appends them to %s.",
                                entry->action, entry->preset, m_target.table));
  } else if (!now) {
    SetMessage(wxString::Format("Preset %ld was deleted since. \"Restore as New Preset\" appends "
                                "the values before this %s to %s.",
                                entry->preset, entry->action, m_target.table));
  } else {
    // Names both numbers when they differ, as in "preset 2 (preset 3 then)".
    const wxString where =
        *now == entry->preset
            ? wxString::Format("preset %ld", *now)
            : wxString::Format("preset %ld (preset %ld then)", *now, entry->preset);
    SetMessage(wxString::Format("\"Restore Into Editor\" puts the values before this %s into %s "
                                "as unsaved edits.",
                                entry->action, where));
  }
}

// Shows `text` wrapped to the window. The border is taken off on both sides.
void HistoryWindow::SetMessage(const wxString& text) {
  const int width = GetClientSize().x - 2 * FromDIP(kBorderDip);
  // Nothing is done when neither text nor width has changed, so resizing the height alone, or a
  // layout made here, causes no further work.
  if (text == m_messageText && width == m_wrappedAt) return;
  // The unwrapped text is kept, because Wrap puts line breaks into the label; wrapping the label
  // again would keep the old breaks.
  m_messageText = text;
  m_wrappedAt = width;
  m_message->SetLabel(text);
  if (width > 0) m_message->Wrap(width);
  // A different number of lines changes the label's height, and the rows around it must move.
  Layout();
}

wxString HistoryWindow::Message() const { return m_messageText; }

// Brings the entry's preset into the editor and applies the kept values there as edits, writing
// none of them to the database. The steps are in a strict order, because showing the preset can
// save other edits and so change the history itself.
void HistoryWindow::RestoreIntoEditor() {
  const long id = PickedEntry();
  if (id == 0 || !m_target.editor) return;
  // Where the preset is now follows every deletion written since the list was read.
  m_history = ListPresetHistory(m_host.Database(), m_target.table);
  const HistoryEntry* entry = PickedHistoryEntry();
  const std::optional<long> now = entry ? PresetNumberNow(m_history, id) : std::nullopt;
  if (!now) {
    // Refill writes a message of its own, so the one below has to come after it.
    Refill();
    SetMessage(wxString::Format("Entry %ld belongs to no preset of %s now; nothing was restored. "
                                "\"Restore as New Preset\" appends its values.",
                                id, m_target.table));
    return;
  }
  // Copied because Refill replaces m_history, and `entry` with it, before the last message needs
  // the word.
  const wxString action = entry->action;
  // What the entry keeps is read before the editor leaves the preset it shows: saving the edits
  // there keeps an entry of its own, which may prune this one.
  const PresetRow kept = KeptPresetRow(m_host.Database(), id);
  // The page may fail to show the preset; the edits must then not land on whatever preset the
  // editor still holds.
  if (!m_target.showPreset(*now)) {
    Refill();
    SetMessage("Nothing was restored.");
    return;
  }
  EditedPreset& editor = *m_target.editor;
  // Worked out after showPreset, so that the kept row is matched against the preset now loaded.
  const std::vector<std::pair<int, wxString>> edits = RestoreEdits(kept, editor.Loaded());
  // Collected before Edit: afterwards the editor's texts would equal the kept ones and nothing
  // would seem changed.
  std::vector<int> changed;
  for (const auto& [column, text] : edits)
    if (editor.Text(column) != text) changed.push_back(column);
  editor.Edit(edits, "Restore from History");
  // Shows an entry that a save in showPreset may have added, before the closing message is set.
  Refill();
  if (changed.empty()) {
    SetMessage(wxString::Format("Preset %ld of %s shows the values before this %s already; "
                                "nothing changed.",
                                *now, m_target.table, action));
    return;
  }
  // Called for real changes only, so its list of columns has at least one.
  if (m_target.restored) m_target.restored(changed);
  SetMessage(wxString::Format("Preset %ld of %s shows the values before this %s (%s), not saved "
                              "yet: Save keeps them, Undo takes them back.",
                              *now, m_target.table, action,
                              FieldCount(static_cast<int>(changed.size()))));
}

// Lines the kept values up with the table's present columns and hands them to the target, along
// with the preset's number now, which is empty when the preset is gone.
void HistoryWindow::CompareWith() {
  const HistoryEntry* entry = PickedHistoryEntry();
  if (!entry || !m_target.compareWith) return;
  const PresetRow kept = KeptPresetRow(m_host.Database(), entry->id);
  // The kept row's columns by the table's names now: a column added or moved since still lines up.
  const std::vector<wxString> names = ReadColumnNames(m_host.Database(), m_target.table);
  // Keyed by lower-case name, since SQLite does not tell column names apart by case.
  std::map<wxString, int> keptColumns;
  for (int column = 0; column < kept.ColumnCount(); ++column)
    keptColumns.emplace(kept.Name(column).Lower(), column);
  // One text per present column. With a, b kept and b, c in the table now, b finds its value, c
  // stays empty and a is left out.
  std::vector<wxString> texts(names.size());
  for (size_t now = 0; now < names.size(); ++now) {
    const auto found = keptColumns.find(names[now].Lower());
    if (found != keptColumns.end()) texts[now] = kept.Shown(found->second);
  }
  m_target.compareWith(wxString::Format("Entry %ld (before %s)", entry->id, entry->action),
                       std::move(texts), PresetNumberNow(m_history, entry->id));
}

// Appends the kept values through the database and not through the editor, so it also works for a
// preset that has been deleted.
void HistoryWindow::RestoreAsNewPreset() {
  const HistoryEntry* entry = PickedHistoryEntry();
  if (!entry) return;
  // A copy, because Refill below replaces the vector `entry` points into and the message still
  // needs its fields.
  const HistoryEntry restoring = *entry;
  // The qualified name picks the free function; the bare one would find this method.
  const long preset = voraroz::RestoreAsNewPreset(m_host.Database(), m_target.table, restoring.id);
  // The page learns of the new preset before this window reads the history again.
  if (m_target.appended) m_target.appended();
  Refill();
  SetMessage(wxString::Format("The values of entry %ld (%s, preset %ld) were appended to %s as "
                              "preset %ld.",
                              restoring.id, restoring.action, restoring.preset, m_target.table,
                              preset));
}

}  // namespace voraroz
