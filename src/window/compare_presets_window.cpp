// The Compare Presets window: shows what ComparePresetTexts computed for the two sides picked.

#include "window/compare_presets_window.h"

#include "exchange/preset_file.h"
#include "presets/preset_rows.h"
#include "store/message_text.h"
#include "store/table_lists.h"
#include "window/controls.h"
#include "window/page_host.h"
#include "window/problem_list.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

namespace voraroz {

// Compares two sides, A and B, field by field and copies the chosen texts into the editor, where
// they stay unsaved. ShowFor comes first: it sets the version, the column names and the number of
// presets that the other calls work with. From there Recompare reads both sides into m_comparison,
// and FillLines turns the checkbox and the filter into m_lines, a list of indexes into its fields,
// from which the virtual list draws. In both choice lists the presets come first and the added
// sides after them, so m_presets is the boundary wherever a picked index is read.
const long ComparePresetsWindow::ID_COMPAREA = wxNewId();
const long ComparePresetsWindow::ID_COMPAREB = wxNewId();
const long ComparePresetsWindow::ID_COMPAREFILE = wxNewId();
const long ComparePresetsWindow::ID_COMPAREONLY = wxNewId();
const long ComparePresetsWindow::ID_COMPAREFILTER = wxNewId();
const long ComparePresetsWindow::ID_COMPARECOUNT = wxNewId();
const long ComparePresetsWindow::ID_COMPAREFIELDS = wxNewId();
const long ComparePresetsWindow::ID_COMPAREMESSAGE = wxNewId();
const long ComparePresetsWindow::ID_COMPARECOPYA = wxNewId();
const long ComparePresetsWindow::ID_COMPARECOPYB = wxNewId();
const long ComparePresetsWindow::ID_COMPARECLOSE = wxNewId();

namespace {

const wxSize kWindowDip(820, 600);
const char kPresetFileWildcard[] = "Preset files (*.json)|*.json|All files|*";

// Filter and texts both go through this before Find, so that matching ignores case.
wxString LowerCase(const wxString& text) { return text.Lower(); }

}  // namespace

/// The lines of the comparison, drawn on demand: a list of 941 lines opens as fast as one of 14.
class ComparisonList final : public wxListCtrl {
 public:
  // The list keeps references to the window's comparison and line indexes, not copies. The window
  // changes both in place and then tells the list the new count, so both objects have to stay the
  // same members for as long as the list draws.
  ComparisonList(wxWindow* parent, const PresetComparison& comparison,
                 const std::vector<int>& lines)
      : wxListCtrl(parent, ComparePresetsWindow::ID_COMPAREFIELDS, wxDefaultPosition,
                   wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator,
                   "ID_COMPAREFIELDS"),
        m_comparison(comparison),
        m_lines(lines) {
    int index = 0;
    // The order here fixes the column numbers 0 to 3 that the widths below and the switch in
    // OnGetItemText use.
    for (const char* heading : {"Field", "A", "B", "Differs from preset 1"})
      InsertColumn(index++, heading);
    SetColumnWidth(0, FromDIP(300));
    SetColumnWidth(1, FromDIP(150));
    SetColumnWidth(2, FromDIP(150));
    SetColumnWidth(3, FromDIP(150));
  }

 protected:
  wxString OnGetItemText(long item, long column) const override {
    // While FillLines rebuilds m_lines, the list still has its old item count. A line past the new
    // end draws as empty text instead of reading outside the vector.
    if (item < 0 || item >= static_cast<long>(m_lines.size())) return wxString();
    const FieldComparison& field = m_comparison.fields[static_cast<size_t>(m_lines[item])];
    switch (column) {
      case 0: return field.label;
      // The escaping is for display alone: CopyIntoEditor takes field.a and field.b as they are.
      case 1: return EscapeControlCharacters(field.a);
      case 2: return EscapeControlCharacters(field.b);
      default: return field.FromDefaultsText();
    }
  }

 private:
  const PresetComparison& m_comparison;
  const std::vector<int>& m_lines;
};

// Builds the controls without data; the lists and lines stay empty until ShowFor. BindEvents comes
// last because it binds on m_filter and m_list directly and needs them to exist.
ComparePresetsWindow::ComparePresetsWindow(wxWindow* parent, PageHost& host)
    : wxDialog(parent, wxID_ANY, "Compare Presets", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "ComparePresetsWindow"),
      m_host(host) {
  const int border = FromDIP(kBorderDip);
  auto* sizer = new wxBoxSizer(wxVERTICAL);

  auto* sides = new wxBoxSizer(wxHORIZONTAL);
  sides->Add(new wxStaticText(this, wxID_ANY, "&A:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_a = new wxChoice(this, ID_COMPAREA, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                     wxDefaultValidator, "ID_COMPAREA");
  m_a->SetMinSize(AtLeastNatural(m_a, wxSize(170, -1)));
  sides->Add(m_a, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);
  sides->Add(new wxStaticText(this, wxID_ANY, "&B:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_b = new wxChoice(this, ID_COMPAREB, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                     wxDefaultValidator, "ID_COMPAREB");
  m_b->SetMinSize(AtLeastNatural(m_b, wxSize(170, -1)));
  sides->Add(m_b, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);
  auto* fileButton = MakeButton(this, ID_COMPAREFILE, wxString::FromUTF8("B from a Preset &File\u2026"),
                                "ID_COMPAREFILE");
  fileButton->SetToolTip("Compare A with a preset file, as Import would store it");
  sides->Add(fileButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  sizer->Add(sides, 0, wxEXPAND);

  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  m_only = MakeCheckBox(this, ID_COMPAREONLY, "&Only differences", "ID_COMPAREONLY");
  m_only->SetValue(true);
  filterRow->Add(m_only, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  filterRow->Add(new wxStaticText(this, wxID_ANY, "Fi&lter:"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_filter = new wxTextCtrl(this, ID_COMPAREFILTER, wxEmptyString, wxDefaultPosition,
                            wxDefaultSize, 0, wxDefaultValidator, "ID_COMPAREFILTER");
  m_filter->SetHint("label or value");
  filterRow->Add(m_filter, 1, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);
  m_count = new wxStaticText(this, ID_COMPARECOUNT, wxEmptyString, wxDefaultPosition,
                             wxDefaultSize, 0, "ID_COMPARECOUNT");
  filterRow->Add(m_count, 1, wxALL | wxALIGN_CENTER_VERTICAL, border);
  sizer->Add(filterRow, 0, wxEXPAND);

  m_list = new ComparisonList(this, m_comparison, m_lines);
  m_list->SetMinSize(FromDIP(wxSize(480, 200)));
  sizer->Add(m_list, 1, wxLEFT | wxRIGHT | wxEXPAND, border);
  m_message = new wxStaticText(this, ID_COMPAREMESSAGE, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, 0, "ID_COMPAREMESSAGE");
  sizer->Add(m_message, 0, wxALL | wxEXPAND, border);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* copyA = MakeButton(this, ID_COMPARECOPYA, wxString::FromUTF8("Copy A \u2192 &editor"),
                           "ID_COMPARECOPYA");
  copyA->SetToolTip("Put A's values of the lines picked (or of every line shown) into the "
                    "editor, as unsaved edits (one step of Undo)");
  auto* copyB = MakeButton(this, ID_COMPARECOPYB, wxString::FromUTF8("Copy B \u2192 e&ditor"),
                           "ID_COMPARECOPYB");
  copyB->SetToolTip("Put B's values of the lines picked (or of every line shown) into the "
                    "editor, as unsaved edits (one step of Undo)");
  buttons->Add(copyA, 0, wxALL, border);
  buttons->Add(copyB, 0, wxALL, border);
  buttons->AddStretchSpacer();
  buttons->Add(MakeButton(this, ID_COMPARECLOSE, "&Close", "ID_COMPARECLOSE"), 0, wxALL, border);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  // Escape acts as a click on Close, which hides the window.
  SetEscapeId(ID_COMPARECLOSE);

  // The order decides which limit wins: the size grows to what the controls need, then shrinks to
  // the screen's usable area. Scaled by 1.5, 820 x 600 becomes 1230 x 900, and a usable area of
  // 1280 x 720 brings it down to 1230 x 720.
  SetMinClientSize(sizer->CalcMin());
  wxSize size = FromDIP(kWindowDip);
  size.IncTo(GetMinSize());
  int display = wxDisplay::GetFromWindow(parent);
  // A parent that lies on no display gives wxNOT_FOUND, which is negative and would turn into a
  // huge index in the cast below.
  if (display == wxNOT_FOUND) display = 0;
  size.DecTo(wxDisplay(static_cast<unsigned>(display)).GetClientArea().GetSize());
  SetSize(size);
  BindEvents();
}

void ComparePresetsWindow::BindEvents() {
  // Wraps an action so that it runs through the host's RunGuarded under the given name. The name
  // and the action are captured by value because the returned handler lives on after BindEvents
  // has ended.
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    return [this, what, action](wxCommandEvent&) { m_host.RunGuarded(what, action); };
  };
  Bind(wxEVT_CHOICE, guarded("Compare Presets", [this] { Recompare(); }), ID_COMPAREA);
  Bind(wxEVT_CHOICE, guarded("Compare Presets", [this] { Recompare(); }), ID_COMPAREB);
  // The checkbox and the filter choose among fields already in memory, so these handlers refill
  // the lines without a new read of the database.
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FillLines(); }, ID_COMPAREONLY);
  m_filter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FillLines(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    wxFileDialog dialog(this, "Compare with a Preset File", wxGetCwd(), wxEmptyString,
                        kPresetFileWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    m_host.RunGuarded("Compare Presets", [&] { CompareWithFile(dialog.GetPath()); });
  }, ID_COMPAREFILE);
  m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { GoToLine(event.GetIndex()); });
  Bind(wxEVT_BUTTON, guarded(wxString::FromUTF8("Copy A \u2192 editor"), [this] { CopyIntoEditor(true); }),
       ID_COMPARECOPYA);
  Bind(wxEVT_BUTTON, guarded(wxString::FromUTF8("Copy B \u2192 editor"), [this] { CopyIntoEditor(false); }),
       ID_COMPARECOPYB);
  // Closing hides the window instead of destroying it, so the added sides, the filter and the
  // checkbox are still there when ShowFor brings it back.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, ID_COMPARECLOSE);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
  // Saves, imports and deletions made in the main window meanwhile show when this window comes
  // to the front again; an unchanged comparison keeps its lines and the selection. A failure to
  // read is left unsaid here, as it would come back with every activation; the actions report
  // theirs.
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    // An empty version means that ShowFor has not run yet and there is nothing to read again.
    if (!event.GetActive() || !IsShown() || m_target.version.empty()) return;
    try {
      Reread();
    } catch (const wxSQLite3Exception&) {
    } catch (const std::exception&) {
    }
  });
}

// Works out the new positions of both sides, refills the choice lists if the number of presets
// changed, compares without touching the lines, and refills those only when a text of A or B is
// different. A version whose table is gone leaves the window as it is.
void ComparePresetsWindow::Reread() {
  if (!TableExists(m_host.Database(), m_target.version)) return;
  const long presets = CountPresets(m_host.Database(), m_target.version);
  // A side keeps its preset number (within the presets there are now) or its added side.
  const auto kept = [&](const wxChoice* list) {
    const int picked = list->GetSelection();
    // An empty choice gives -1, which max lifts to 0. With 4 presets left, a picked index of 4
    // becomes 3, the last preset; with none left, the result is 0.
    if (picked < m_presets)
      return static_cast<int>(std::min<long>(std::max(picked, 0), std::max<long>(presets, 1) - 1));
    // An added side moves along with the boundary: if there were 5 presets and are now 4, index 6
    // becomes 4 + (6 - 5) = 5, the same second added side.
    return static_cast<int>(presets + (picked - m_presets));
  };
  // Both positions are taken before m_presets changes and before FillSideLists clears the
  // selections, as the calculation needs the old values of both.
  const int a = kept(m_a);
  const int b = kept(m_b);
  if (presets != m_presets) {
    m_presets = presets;
    FillSideLists(a, b);
  }
  // A copy, since Recompare overwrites m_comparison and the old texts are needed for the check
  // below.
  const PresetComparison before = m_comparison;
  Recompare(false);
  bool same = before.fields.size() == m_comparison.fields.size();
  for (size_t i = 0; same && i < before.fields.size(); ++i)
    same = before.fields[i].a == m_comparison.fields[i].a &&
           before.fields[i].b == m_comparison.fields[i].b;
  if (!same) FillLines();
}

// The steps build on one another: the names and the count come from the new version, the choice
// lists need the count, and Recompare needs the names and the picked sides. Show comes after the
// comparison, so a read that throws does not bring up a hidden window.
void ComparePresetsWindow::ShowFor(Target target, long a, long b) {
  // Added sides hold texts in the column order of one version, so they go when the version
  // changes. The test has to come before the move below, which replaces the old version.
  if (target.version != m_target.version) m_extraSides.clear();
  m_target = std::move(target);
  m_names = ReadColumnNames(m_host.Database(), m_target.version);
  m_presets = CountPresets(m_host.Database(), m_target.version);
  SetTitle("Compare Presets of " + m_target.version);
  const auto index = [this](long preset) {
    // Turns a preset number into a list index and pulls it into range: with 8 presets, number 12
    // becomes index 7. The upper bound is at least 1, since std::clamp needs its bounds in order
    // even for a version without presets.
    return static_cast<int>(std::clamp<long>(preset, 1, std::max<long>(m_presets, 1)) - 1);
  };
  FillSideLists(index(a), index(b));
  SetMessage(wxString());
  Recompare();
  Show();
  Raise();
}

// Clear drops the selection, so callers pass in the positions to pick afterwards. SetSelection
// sends no event, which is why the callers run Recompare themselves.
void ComparePresetsWindow::FillSideLists(int pickA, int pickB) {
  for (wxChoice* list : {m_a, m_b}) {
    list->Clear();
    for (long preset = 1; preset <= m_presets; ++preset)
      list->Append(wxString::Format(preset == 1 ? "Preset %ld (defaults)" : "Preset %ld", preset));
    for (const Side& side : m_extraSides) list->Append(side.name);
  }
  m_a->SetSelection(pickA);
  m_b->SetSelection(pickB);
}

void ComparePresetsWindow::AddSide(bool forA, const wxString& name, std::vector<wxString> texts) {
  // Gives the side one text per column name: missing ones become empty strings and surplus ones
  // are cut. With three names and two texts, the third text is empty.
  texts.resize(m_names.size());
  // The same side added again replaces the one before.
  auto same = std::find_if(m_extraSides.begin(), m_extraSides.end(),
                           [&](const Side& side) { return side.name == name; });
  int index;
  if (same != m_extraSides.end()) {
    same->texts = std::move(texts);
    // List position is the number of presets plus the place among the added sides: with 5 presets,
    // the second added side has index 6.
    index = static_cast<int>(m_presets + (same - m_extraSides.begin()));
  } else {
    m_extraSides.push_back({name, std::move(texts)});
    // The new side is already in the vector here, hence the -1: with 5 presets and now three added
    // sides, it gets 5 + 3 - 1 = 7.
    index = static_cast<int>(m_presets + m_extraSides.size() - 1);
  }
  // The other side's selection is read before FillSideLists clears it. It stays valid because a
  // new side goes to the end and a replaced one keeps its place.
  const int a = forA ? index : m_a->GetSelection();
  const int b = forA ? m_b->GetSelection() : index;
  FillSideLists(a, b);
  Recompare();
}

void ComparePresetsWindow::PickPreset(bool forA, long preset) {
  // A number outside the version's presets is ignored, and the comparison stays as it was.
  if (preset < 1 || preset > m_presets) return;
  (forA ? m_a : m_b)->SetSelection(static_cast<int>(preset - 1));
  Recompare();
}

bool ComparePresetsWindow::CompareWithFile(const wxString& path) {
  const wxString name = wxFileName(path).GetFullName();
  const std::string text = ReadPresetFileText(path);
  // The first reading passes false as its last argument and can report a file of another build. If
  // the user accepts that, the file is read once more with true, and the second result replaces
  // the first.
  PresetFileSide side = ReadPresetFileSide(m_host.Database(), m_target.version, m_names, text, false);
  if (side.otherBuild) {
    // Relies on at least one problem being listed whenever otherBuild is set.
    wxString reason = side.problems.front();
    // The question already has the file name as its subject, so a leading "it " is dropped: "it
    // comes from elsewhere" turns into "comes from elsewhere" after the name.
    if (reason.StartsWith("it ")) reason = reason.Mid(3);
    const wxString question = wxString::Format(
        "\"%s\" %s.\n\nIts values were chosen for that build's offsets and may mean other things "
        "in %s. Compare it anyway?",
        name, reason, m_target.version);
    // Answer 0 is "Compare Anyway"; with another answer the sides stay as they were.
    if (m_host.AskUser(question, {"Compare Anyway", "Cancel"}, 1) != 0) return false;
    side = ReadPresetFileSide(m_host.Database(), m_target.version, m_names, text, true);
  }
  if (!side.Readable()) {
    wxLogError("%s", ListProblems(wxString::Format("\"%s\" cannot be compared with %s:", name,
                                                   m_target.version),
                                  side.problems));
    return false;
  }
  // The name holds no folder, so a second file of the same name from elsewhere replaces the first
  // one's side in AddSide.
  AddSide(false, "File " + name, std::move(side.texts));
  return true;
}

// Tells presets from added sides by the picked index: below m_presets it is preset index + 1, read
// through `rows`; from there on it is an added side kept in memory. With nothing picked the result
// is empty.
std::vector<wxString> ComparePresetsWindow::SideTexts(PresetRowReader& rows,
                                                      const wxChoice* list) const {
  const int picked = list->GetSelection();
  if (picked >= 0 && picked < m_presets) return PresetTexts(rows, m_target.version, picked + 1);
  // With nothing picked, -1 wraps to a huge number here; the test of `picked` in the next line
  // keeps it from being used.
  const size_t extra = static_cast<size_t>(picked - m_presets);
  if (picked >= 0 && extra < m_extraSides.size()) return m_extraSides[extra].texts;
  return {};
}

// Presets are named in lower case and without "(defaults)", as the name goes into the middle of
// messages and into the undo label, such as "Copy from preset 3".
wxString ComparePresetsWindow::SideName(bool a) const {
  const wxChoice* list = a ? m_a : m_b;
  const int picked = list->GetSelection();
  if (picked >= 0 && picked < m_presets) return wxString::Format("preset %d", picked + 1);
  return picked >= 0 ? list->GetString(static_cast<unsigned>(picked)) : wxString();
}

void ComparePresetsWindow::Recompare(bool fill) {
  // One statement for the sides and preset 1: preparing a SELECT of 941 columns costs more than
  // running it. It is not kept beyond this: the window may outlive the database's connection.
  PresetRowReader rows(m_host.Database());
  const std::vector<wxString> a = SideTexts(rows, m_a);
  const std::vector<wxString> b = SideTexts(rows, m_b);
  // Index 0 is preset 1 when the version has presets, so a side that has it picked supplies the
  // defaults and saves a third read.
  const std::vector<wxString> defaults =
      m_a->GetSelection() == 0 ? a
      : m_b->GetSelection() == 0 ? b
                                 : PresetTexts(rows, m_target.version, 1);
  // Assigned after the reads are done: if one of them throws, the former comparison stays whole.
  m_comparison = ComparePresetTexts(m_names, a, b, defaults);
  if (fill) FillLines();
}

// Rebuilds m_lines from the comparison in field order, then brings the list and the count into
// line with it. It has to run after each change of the comparison, the checkbox or the filter that
// should become visible.
void ComparePresetsWindow::FillLines() {
  const bool only = m_only->GetValue();
  const wxString filter = LowerCase(m_filter->GetValue().Strip(wxString::both));
  m_lines.clear();
  for (size_t i = 0; i < m_comparison.fields.size(); ++i) {
    const FieldComparison& field = m_comparison.fields[i];
    if (only && !field.differs) continue;
    // A field stays if the filter occurs in its label, its name or either text. The name has no
    // column of its own, so a line may match without showing why.
    if (!filter.empty() && LowerCase(field.label).Find(filter) == wxNOT_FOUND &&
        LowerCase(field.name).Find(filter) == wxNOT_FOUND && LowerCase(field.a).Find(filter) == wxNOT_FOUND &&
        LowerCase(field.b).Find(filter) == wxNOT_FOUND)
      continue;
    m_lines.push_back(static_cast<int>(i));
  }
  // The selection stands for lines that may be others now.
  for (long line = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
       line != -1; line = m_list->GetNextItem(line, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    m_list->SetItemState(line, 0, wxLIST_STATE_SELECTED);
  // The count is set once m_lines is complete. Refresh is needed as well, since the same number of
  // lines may now stand for other fields.
  m_list->SetItemCount(static_cast<long>(m_lines.size()));
  m_list->Refresh();
  m_count->SetLabel(CountText());
}

void ComparePresetsWindow::SetOnlyDifferences(bool only) {
  // SetValue sends no checkbox event, so the lines are filled by hand.
  m_only->SetValue(only);
  FillLines();
}

void ComparePresetsWindow::SetFilter(const wxString& text) {
  // ChangeValue sends no event: the lines are filled once, here.
  m_filter->ChangeValue(text);
  FillLines();
}

wxString ComparePresetsWindow::CountText() const {
  wxString text = m_comparison.CountText();
  // Strips the filter just as FillLines does, so a filter of blanks counts as none. The added part
  // uses the size of m_lines, which must be filled by then: one match gives "; 1 line shown".
  if (!m_filter->GetValue().Strip(wxString::both).empty())
    text += wxString::Format(m_lines.size() == 1 ? "; %zu line shown" : "; %zu lines shown",
                             m_lines.size());
  return text;
}

void ComparePresetsWindow::SelectLine(long line) {
  if (line < 0 || line >= m_list->GetItemCount()) return;
  m_list->SetItemState(line, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void ComparePresetsWindow::GoToLine(long line) {
  if (line < 0 || line >= static_cast<long>(m_lines.size())) return;
  // Column numbers belong to the version compared. In an editor that shows another table, the same
  // number could mean a different field.
  if (!m_target.editor || !m_target.editor->IsLoaded() ||
      m_target.editor->Table() != m_target.version) {
    SetMessage(wxString::Format("The editor does not show %s now: pick it in the version list to "
                                "go to its fields.",
                                m_target.version));
    return;
  }
  if (m_target.showField)
    m_target.showField(m_comparison.fields[static_cast<size_t>(m_lines[line])].column);
}

// Gathers the lines, sorts out which fields would really change, and hands the texts to the editor
// in a single Edit. Nothing is written to the database here.
void ComparePresetsWindow::CopyIntoEditor(bool fromA) {
  EditedPreset* editor = m_target.editor;
  if (!editor || !editor->IsLoaded() || editor->Table() != m_target.version) {
    SetMessage(wxString::Format("The editor does not show %s now: pick it in the version list, "
                                "then copy. Nothing was copied.",
                                m_target.version));
    return;
  }
  std::vector<long> picked;
  for (long line = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
       line != -1; line = m_list->GetNextItem(line, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    picked.push_back(line);
  // With no selection the lines shown are taken, so the filter and "Only differences" limit what
  // is copied.
  if (picked.empty())
    for (long line = 0; line < static_cast<long>(m_lines.size()); ++line) picked.push_back(line);
  const wxString side = SideName(fromA);
  std::vector<std::pair<int, wxString>> edits;
  std::vector<int> changed;
  for (long line : picked) {
    const FieldComparison& field = m_comparison.fields[static_cast<size_t>(m_lines[line])];
    // A field whose column the editor does not have is skipped.
    if (field.column >= editor->ColumnCount()) continue;
    const wxString& text = fromA ? field.a : field.b;
    edits.emplace_back(field.column, text);
    // Must be decided before Edit, after which the texts would be equal. If 5 lines are picked and
    // 2 differ from the editor, `edits` holds 5, `changed` holds 2, and the message says "2
    // fields".
    if (editor->Text(field.column) != text) changed.push_back(field.column);
  }
  // Leaves before Edit, so a copy without effect adds no undo step.
  if (changed.empty()) {
    SetMessage(wxString::Format("Preset %ld of %s shows these values of %s already; nothing "
                                "changed.",
                                editor->Preset(), m_target.version, side));
    return;
  }
  editor->Edit(edits, "Copy from " + side);
  if (m_target.copied) m_target.copied(changed);
  SetMessage(wxString::Format("Preset %ld of %s shows %s of %s, not saved yet: Save keeps them, "
                              "Undo takes them back.",
                              editor->Preset(), m_target.version,
                              changed.size() == 1 ? wxString("1 field")
                                                  : wxString::Format("%zu fields", changed.size()),
                              side));
}

void ComparePresetsWindow::SetMessage(const wxString& text) {
  // Kept beside the label because Wrap puts line breaks into the label's text; Message returns the
  // text without them.
  m_messageText = text;
  m_message->SetLabel(text);
  const int width = GetClientSize().x - 2 * FromDIP(kBorderDip);
  if (width > 0) m_message->Wrap(width);
  // The wrapped text may take more or fewer lines than the last one, so the controls are placed
  // anew.
  Layout();
}

wxString ComparePresetsWindow::Message() const { return m_messageText; }

}  // namespace voraroz
