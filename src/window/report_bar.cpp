#include "window/report_bar.h"

#include "window/controls.h"
#include "window/window_ids.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace voraroz {

namespace {

// The space the bar keeps between and around its text, icon and buttons, at 96 DPI.
constexpr int kMarginsDip = 40;

}  // namespace

void ReportBar::Show(const wxString& text, bool offerComparison) {
  Show(text, offerComparison, wxString(), 0, false);
}

void ReportBar::Show(const wxString& text, bool offerComparison, const wxString& table,
                     long preset, bool versionTable) {
  m_text = text;
  m_table = table;
  m_preset = preset;
  m_versionTable = versionTable;
  if (!m_bar) {
    // Made when first needed: most sessions start without a report, and the bar costs as much
    // to make as a page of controls.
    // The comparison button's click opens the comparison, and the report stays for reading.
    m_bar = MakeMessageBar(m_parent, m_sizer, WindowIds::ID_INFOBAR1, "ID_INFOBAR1",
                           WindowIds::ID_INFOBARCOMPARE);
    m_bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      WrapText();
    });
  }
  // The buttons stay when they are wanted again: adding one lays the bar out anew. The bar's own
  // close box goes once it has a button, so "Close" comes with the comparison's.
  const bool offered = m_bar->HasButtonId(WindowIds::ID_INFOBARCOMPARE);
  if (offered && !offerComparison) {
    m_bar->RemoveButton(WindowIds::ID_INFOBARCOMPARE);
    m_bar->RemoveButton(wxID_CLOSE);
  }
  if (!offered && offerComparison) {
    m_bar->AddButton(WindowIds::ID_INFOBARCOMPARE, "Compare with Game");
    m_bar->AddButton(wxID_CLOSE, "Close");
  }
  m_bar->ShowMessage(text, wxICON_INFORMATION);
  m_wrappedTo = 0;  // the new text is wrapped afresh
  WrapText();
}

void ReportBar::Dismiss() {
  m_table.clear();
  if (IsShown()) m_bar->Dismiss();
}

bool ReportBar::IsShown() const { return m_bar && m_bar->IsShown(); }

void ReportBar::PresetDeleted(const wxString& table, long preset) {
  if (!m_table.empty() && m_table.CmpNoCase(table) == 0 && m_preset >= preset) Dismiss();
}

void ReportBar::TableShown(const wxString& table) {
  if (m_versionTable && !m_table.empty() && m_table.CmpNoCase(table) != 0) Dismiss();
}

void ReportBar::TablesChanged(const std::function<bool(const wxString& table)>& exists) {
  if (!m_table.empty() && IsShown() && !exists(m_table)) Dismiss();
}

void ReportBar::WrapText() {
  // The bar keeps its text on one line: a report longer than the window is wide would push the
  // buttons out of sight. It is wrapped to the room the icon and the buttons leave.
  wxStaticText* label = nullptr;
  int others = 0;
  for (wxWindow* child : m_bar->GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child))
      label = text;
    else if (child->IsShown())
      others += child->GetSize().x;
  }
  if (!label) return;
  const int room = m_bar->GetClientSize().x - others - m_bar->FromDIP(kMarginsDip);
  if (room <= 0 || room == m_wrappedTo) return;
  m_wrappedTo = room;
  label->SetLabel(m_text);
  label->Wrap(room);
  // The bar grows to the lines, and the window below it makes room.
  m_parent->Layout();
}

}  // namespace voraroz
