// The Apply Mod Files window: shows and decides a ModMerge, then applies it.

#include "window/apply_mods_window.h"

#include "exchange/preset_file.h"
#include "presets/preset_rows.h"
#include "store/message_text.h"
#include "window/controls.h"
#include "window/page_host.h"
#include "window/problem_list.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace voraroz {

// Shows what applying several preset files to the editor's preset would change, lets the user
// settle conflicts, then writes the result into the editor or appends it as a new preset. ShowFor
// reads the files, plans the merge and keeps it in m_merge together with a snapshot of the
// editor's texts. The list, choice box and message are drawn from m_merge, and Decide changes it
// and redraws them. Both apply actions refuse to run while a conflict is open or once the editor
// no longer matches the snapshot, so ShowFor has to succeed before either can do anything.
const long ApplyModsWindow::ID_MODLIST = wxNewId();
const long ApplyModsWindow::ID_MODCHOICE = wxNewId();
const long ApplyModsWindow::ID_MODMESSAGE = wxNewId();
const long ApplyModsWindow::ID_MODAPPLY = wxNewId();
const long ApplyModsWindow::ID_MODAPPLYNEW = wxNewId();
const long ApplyModsWindow::ID_MODCLOSE = wxNewId();

namespace {

const wxSize kWindowDip(860, 560);
// Index of the last column. It has to match the order of the headings inserted in the constructor,
// and FillLines also uses it as the upper bound when sizing columns.
constexpr int kConflictColumn = 4;

// The quotes make an empty text visible as "" and show leading or trailing spaces in the list.
wxString Quoted(const wxString& text) { return "\"" + EscapeControlCharacters(text) + "\""; }

// Gives "1 file" for one and the plural for any other count, so zero reads "0 files".
wxString Count(std::size_t count, const char* one, const char* many) {
  return wxString::Format("%zu %s", count, count == 1 ? one : many);
}

}  // namespace

ApplyModsWindow::ApplyModsWindow(wxWindow* parent, PageHost& host)
    : wxDialog(parent, wxID_ANY, "Apply Mod Files", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "ApplyModsWindow"),
      m_host(host) {
  const int border = FromDIP(kBorderDip);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_heading = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_heading, 0, wxALL | wxEXPAND, border);
  m_list = new wxListCtrl(this, ID_MODLIST, wxDefaultPosition, wxDefaultSize,
                          wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "ID_MODLIST");
  m_list->SetMinSize(FromDIP(wxSize(520, 200)));
  int index = 0;
  // The order here fixes the column numbers 0 to 4 that FillLines writes to.
  for (const char* heading : {"Field", "Base", "New", "From file", "Conflict"})
    m_list->InsertColumn(index++, heading);
  sizer->Add(m_list, 1, wxLEFT | wxRIGHT | wxEXPAND, border);

  auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
  m_choiceLabel = new wxStaticText(this, wxID_ANY, "&Value of the conflict picked:");
  choiceRow->Add(m_choiceLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_choice = new wxChoice(this, ID_MODCHOICE, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                          wxDefaultValidator, "ID_MODCHOICE");
  choiceRow->Add(m_choice, 1, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, border);
  sizer->Add(choiceRow, 0, wxEXPAND);
  m_message = new wxStaticText(this, ID_MODMESSAGE, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, 0, "ID_MODMESSAGE");
  sizer->Add(m_message, 0, wxALL | wxEXPAND, border);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* apply = MakeButton(this, ID_MODAPPLY, "Apply &Into Editor", "ID_MODAPPLY");
  apply->SetToolTip("Put the new values into the editor, as unsaved edits (one step of Undo)");
  auto* applyNew = MakeButton(this, ID_MODAPPLYNEW, "Apply as &New Preset", "ID_MODAPPLYNEW");
  applyNew->SetToolTip("Append the preset shown with the new values as a new preset");
  buttons->Add(apply, 0, wxALL, border);
  buttons->Add(applyNew, 0, wxALL, border);
  buttons->AddStretchSpacer();
  buttons->Add(MakeButton(this, ID_MODCLOSE, "&Close", "ID_MODCLOSE"), 0, wxALL, border);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  // Escape acts as the Close button, so it ends in the same Hide() as the close box.
  SetEscapeId(ID_MODCLOSE);

  // The minimum is set on the client area, so GetMinSize() below already includes the title bar
  // and borders.
  SetMinClientSize(sizer->CalcMin());
  wxSize size = FromDIP(kWindowDip);
  // The preferred size first grows to the minimum and is then cut to the display's usable area.
  // The cut comes last so that the size asked for never exceeds a small screen.
  size.IncTo(GetMinSize());
  int display = wxDisplay::GetFromWindow(parent);
  // A parent that lies on no display gives wxNOT_FOUND, which must not reach the unsigned index
  // below; the first display is used instead.
  if (display == wxNOT_FOUND) display = 0;
  size.DecTo(wxDisplay(static_cast<unsigned>(display)).GetClientArea().GetSize());
  SetSize(size);
  BindEvents();
}

void ApplyModsWindow::BindEvents() {
  m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { ShowLine(event.GetIndex()); });
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    // GetNextItem gives -1 when no line is selected, and Decide ignores that.
    const long line = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    Decide(line, m_choice->GetSelection());
  }, ID_MODCHOICE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    m_host.RunGuarded("Apply Into Editor", [this] { ApplyIntoEditor(); });
  }, ID_MODAPPLY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    m_host.RunGuarded("Apply as New Preset", [this] { ApplyAsNewPreset(); });
  }, ID_MODAPPLYNEW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, ID_MODCLOSE);
  // Closing only hides the window: the object and its merge stay, and a later ShowFor fills and
  // shows it again.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

// Works on local variables until the plan is accepted, and only then replaces the members. A
// refused or cancelled call therefore leaves the previous preview and its snapshot intact.
bool ApplyModsWindow::ShowFor(Target target, const std::vector<wxString>& paths) {
  EditedPreset& editor = *target.editor;
  wxSQLite3Database& db = m_host.Database();
  const std::vector<wxString> names = ReadColumnNames(db, target.version);
  std::vector<wxString> base;
  // The base has one text per column of the table, even when the editor holds fewer. With 5
  // columns in the table and 3 in the editor, columns 3 and 4 get an empty text, and
  // EditorUnchanged skips those same columns.
  for (int column = 0; column < static_cast<int>(names.size()); ++column)
    base.push_back(column < editor.ColumnCount() ? editor.Text(column) : wxString());

  // A file that cannot be read is a problem like the others: every one is listed at once.
  std::vector<ModFile> files;
  std::vector<wxString> readProblems;
  for (const wxString& path : paths) {
    // Messages and the "From file" column show the bare file name, not the path.
    const wxString name = wxFileName(path).GetFullName();
    try {
      files.push_back({name, ReadPresetFileText(path)});
    } catch (const std::runtime_error& error) {
      readProblems.push_back(wxString::FromUTF8(error.what()));
    }
  }
  const wxString baseName = wxString::Format("preset %ld", editor.Preset());
  ModMerge merge = PlanModMerge(db, target.version, names, base, baseName, files, false);
  // The question is asked only when every file could be read and the other build is the only
  // obstacle. With an unreadable file the call goes on to the problem list instead of asking
  // first.
  if (readProblems.empty() && merge.onlyOtherBuild) {
    const wxString question = ListProblems(
        wxString::Format("These files were exported from another build of the game than the one "
                         "of %s; their values were chosen for that build's offsets and may mean "
                         "other things here. Apply them anyway?",
                         target.version),
        merge.problems);
    // Answer 0 is "Apply Anyway". Cancel, index 1, is the default, and any answer other than 0
    // stops here with nothing changed.
    if (m_host.AskUser(question, {"Apply Anyway", "Cancel"}, 1) != 0) return false;
    // Plans again from the texts already in memory, this time accepting the other build; the files
    // are not read a second time.
    merge = PlanModMerge(db, target.version, names, base, baseName, files, true);
  }
  // Read problems go in front of the merge's own, so one message lists both kinds.
  merge.problems.insert(merge.problems.begin(), readProblems.begin(), readProblems.end());
  if (!merge.Readable()) {
    wxLogError("%s", ListProblems(wxString::Format("Nothing was applied to preset %ld of %s:",
                                                   editor.Preset(), target.version),
                                  merge.problems));
    return false;
  }

  // The editor reference taken at the top stays valid after this move, because it refers to the
  // preset itself and not to the target.
  m_target = std::move(target);
  m_names = names;
  // These texts and the preset number are the snapshot that EditorUnchanged compares with the
  // editor before anything is applied.
  m_base = std::move(base);
  m_basePreset = editor.Preset();
  m_baseEdited = editor.HasUnsavedEdits();
  m_merge = std::move(merge);
  wxString fileNames;
  for (const ModFileReport& file : m_merge.files)
    fileNames += (fileNames.empty() ? "" : ", ") + file.name;
  m_heading->SetLabel(wxString::Format("%s applied to preset %ld of %s%s, in this order: %s",
                                       Count(m_merge.files.size(), "file", "files"), m_basePreset,
                                       m_merge.version,
                                       m_baseEdited ? " as the editor shows it (with its unsaved "
                                                      "edits)"
                                                    : "",
                                       fileNames));
  FillLines();
  // The first conflict is picked, ready for its choice.
  long first = 0;
  for (size_t i = 0; i < m_merge.fields.size(); ++i)
    if (m_merge.fields[i].conflict) {
      first = static_cast<long>(i);
      break;
    }
  PickLine(first);
  DescribeState();
  Show();
  Raise();
  return true;
}

// Redraws every line from m_merge. Rows are rebuilt only when their number differs from the number
// of fields; otherwise they are overwritten in place, so deciding a conflict does not empty the
// list under the user.
void ApplyModsWindow::FillLines() {
  wxWindowUpdateLocker frozen(m_list);
  const long picked = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (m_list->GetItemCount() != static_cast<long>(m_merge.fields.size())) {
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_merge.fields.size(); ++i)
      m_list->InsertItem(static_cast<long>(i), m_merge.fields[i].label);
  }
  for (size_t i = 0; i < m_merge.fields.size(); ++i) {
    const MergeField& field = m_merge.fields[i];
    const long line = static_cast<long>(i);
    // The label is written again because a reused row may still show a field of an earlier merge.
    m_list->SetItem(line, 0, field.label);
    m_list->SetItem(line, 1, Quoted(field.baseText));
    wxString from;
    // An open conflict names every file that sets the field, a decided one only the file chosen.
    // The chosen value indexes the field's settings, and that setting's file number indexes the
    // merge's files: with chosen 1 and settings[1].file 2, the third file is named.
    if (!field.decided) {
      for (const ModSetting& setting : field.settings)
        from += (from.empty() ? "" : ", ") + m_merge.files[setting.file].name;
    } else if (field.chosen) {
      from = m_merge.files[field.settings[*field.chosen].file].name;
    } else {
      from = "(base kept)";
    }
    m_list->SetItem(line, 2, field.decided ? Quoted(field.NewText()) : wxString("?"));
    m_list->SetItem(line, 3, from);
    m_list->SetItem(line, kConflictColumn,
                    !field.conflict  ? wxString()
                    : field.decided ? "Conflict, decided: " + field.conflictReason
                                    : "Conflict: " + field.conflictReason);
    // A conflict still to decide stands out.
    m_list->SetItemTextColour(line, field.conflict && !field.decided ? *wxRED
                                                                     : m_list->GetTextColour());
  }
  // An empty list is sized to its headings, because there is no content to measure.
  for (int column = 0; column <= kConflictColumn; ++column)
    m_list->SetColumnWidth(column, m_merge.fields.empty() ? wxLIST_AUTOSIZE_USEHEADER
                                                          : wxLIST_AUTOSIZE);
  // Restores the selection after a rebuild, provided the line still exists.
  if (picked >= 0 && picked < m_list->GetItemCount())
    m_list->SetItemState(picked, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void ApplyModsWindow::PickLine(long line) {
  if (line < 0 || line >= m_list->GetItemCount()) {
    ShowLine(-1);
    return;
  }
  m_list->SetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  m_list->EnsureVisible(line);
  // Called directly as well as through the selection event, because selecting a line that is
  // already selected does not change its state and cannot be relied on to send one.
  ShowLine(line);
}

// Fills the choice for one line. Entry 0 is the base's text and entry n is settings[n - 1], the
// numbering Decide expects. A line out of range or without a conflict leaves the choice empty and
// disabled.
void ApplyModsWindow::ShowLine(long line) {
  m_choice->Clear();
  const bool conflict = line >= 0 && line < static_cast<long>(m_merge.fields.size()) &&
                        m_merge.fields[static_cast<size_t>(line)].conflict;
  m_choice->Enable(conflict);
  m_choiceLabel->Enable(conflict);
  if (!conflict) return;
  const MergeField& field = m_merge.fields[static_cast<size_t>(line)];
  m_choice->Append("Keep the base's " + Quoted(field.baseText));
  for (const ModSetting& setting : field.settings)
    m_choice->Append(m_merge.files[setting.file].name + ": " + Quoted(setting.text));
  // An open conflict shows no selection, so keeping the base has to be chosen explicitly. A
  // decided one shows its entry: chosen 1 selects entry 2, and no chosen file selects entry 0.
  if (field.decided)
    m_choice->SetSelection(field.chosen ? static_cast<int>(*field.chosen) + 1 : 0);
}

// Accepts only a conflict's line and an entry the choice offers; -1, meaning nothing selected, is
// ignored. A conflict already decided can be decided again.
void ApplyModsWindow::Decide(long line, int option) {
  if (line < 0 || line >= static_cast<long>(m_merge.fields.size()) || option < 0) return;
  MergeField& field = m_merge.fields[static_cast<size_t>(line)];
  if (!field.conflict || option > static_cast<int>(field.settings.size())) return;
  // Shifts the entry back to a setting's index: option 2 takes settings[1], while option 0 passes
  // no index and keeps the base.
  DecideConflict(field, option == 0 ? std::nullopt
                                    : std::optional<std::size_t>(static_cast<std::size_t>(option - 1)));
  m_merge.CountApplied();
  FillLines();
  ShowLine(line);
  DescribeState();
}

// Derives the message from the merge alone, so it can be called after any change to it. Open
// conflicts take precedence over the summary, which counts only fields that really change.
void ApplyModsWindow::DescribeState() {
  const int undecided = m_merge.Undecided();
  if (m_merge.fields.empty()) {
    SetMessage("The files change nothing: the preset holds their values already.");
  } else if (undecided > 0) {
    SetMessage(wxString::Format("%s to decide: pick each red line and choose its value below.",
                                Count(static_cast<size_t>(undecided), "conflict", "conflicts")));
  } else {
    // The verb's ending follows the count: "1 field changes." but "3 fields change.", followed by
    // " 2 conflicts decided." when there were conflicts.
    SetMessage(wxString::Format("%s change%s.%s",
                                Count(m_merge.Changes().size(), "field", "fields"),
                                m_merge.Changes().size() == 1 ? "s" : "",
                                m_merge.Conflicts() > 0
                                    ? wxString::Format(" %s decided.",
                                                       Count(static_cast<size_t>(m_merge.Conflicts()),
                                                             "conflict", "conflicts"))
                                    : wxString()));
  }
}

void ApplyModsWindow::SetMessage(const wxString& text) {
  // Keeps the text without the line breaks that Wrap puts into the label, so Message() returns it
  // as given.
  m_messageText = text;
  m_message->SetLabel(text);
  const int width = GetClientSize().x - 2 * FromDIP(kBorderDip);
  if (width > 0) m_message->Wrap(width);
  // Wrapping can change the label's height, so the sizer has to place the controls again.
  Layout();
}

// Also covers the missing editor: m_target.editor is null until ShowFor succeeds, and the result
// is then false. Both apply actions call this before they dereference that pointer.
bool ApplyModsWindow::EditorUnchanged() {
  const EditedPreset* editor = m_target.editor;
  bool same = editor && editor->IsLoaded() && editor->Table() == m_merge.version &&
              editor->Preset() == m_basePreset;
  // Stops at the first text that differs. Columns the editor does not have count as equal.
  for (size_t column = 0; same && column < m_base.size(); ++column)
    same = static_cast<int>(column) >= editor->ColumnCount() ||
           editor->Text(static_cast<int>(column)) == m_base[column];
  if (!same)
    SetMessage(wxString::Format("The editor no longer shows preset %ld of %s as it was when the "
                                "files were read; nothing was applied. Open Apply Mod Files "
                                "again.",
                                m_basePreset, m_merge.version));
  return same;
}

// Once the edits are in, the editor's texts differ from the snapshot, so pressing the button again
// is refused until Undo brings the old texts back or the window is opened anew.
void ApplyModsWindow::ApplyIntoEditor() {
  if (m_merge.Undecided() > 0) {
    DescribeState();
    return;
  }
  if (!EditorUnchanged()) return;
  std::vector<std::pair<int, wxString>> edits;
  std::vector<int> columns;
  for (const ColumnText& change : m_merge.Changes()) {
    edits.emplace_back(change.column, change.text);
    columns.push_back(change.column);
  }
  // Reached when no field ends up different, for example when every conflict was decided in favour
  // of the base.
  if (edits.empty()) {
    SetMessage("Nothing changes: the preset holds these values already.");
    return;
  }
  // All fields go into a single Edit call, which makes them one step of Undo.
  m_target.editor->Edit(edits, "Apply Mod Files");
  // The callback is optional, and calling an empty std::function would throw.
  if (m_target.applied) m_target.applied(columns);
  DescribeState();
  SetMessage(wxString::Format("Preset %ld of %s shows the files' values (%s), not saved yet: Save "
                              "keeps them, Undo takes them back.",
                              m_basePreset, m_merge.version,
                              Count(edits.size(), "field", "fields")));
}

void ApplyModsWindow::ApplyAsNewPreset() {
  if (m_merge.Undecided() > 0) {
    DescribeState();
    return;
  }
  if (!EditorUnchanged()) return;
  // The editor's unsaved changes are passed along with the merge, so the new preset starts from
  // the texts the preview showed and not from the stored row alone.
  const long preset = AppendMergedPreset(m_host.Database(), m_names, m_basePreset, m_merge,
                                         m_target.editor->Changes());
  if (m_target.appended) m_target.appended(preset);
  DescribeState();
  SetMessage(wxString::Format("Appended to %s as preset %ld: preset %ld%s with %s changed.",
                              m_merge.version, preset, m_basePreset,
                              m_baseEdited ? " as the editor shows it" : "",
                              Count(m_merge.Changes().size(), "field", "fields")));
}

}  // namespace voraroz
