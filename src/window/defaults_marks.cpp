#include "window/defaults_marks.h"

#include "presets/edited_preset.h"

namespace voraroz {

wxFont MarkedFont(const wxFont& base, unsigned char mark) {
  wxFont font = base;
  if (mark & kDiffersMark) font.MakeBold();
  if (mark & kEditedMark) font.MakeItalic();
  return font;
}

DefaultsMarks::DefaultsMarks(const EditedPreset& editor, ReadDefaults readDefaults,
                             std::function<bool()> off)
    : m_editor(editor), m_readDefaults(std::move(readDefaults)), m_off(std::move(off)) {}

void DefaultsMarks::Update() {
  m_compared.reset();
  if (!m_editor.IsLoaded() || m_off()) return;
  const wxString& table = m_editor.Table();
  if (m_editor.Preset() == 1) {
    // Preset 1 is the defaults: what it shows saved is what the other presets compare with,
    // and it differs from nothing.
    m_defaults = std::make_shared<const PresetRow>(m_editor.Loaded());
    m_defaultsTable = table;
  } else if (!m_defaults || m_defaultsTable != table) {
    m_defaults.reset();
    m_defaultsTable = table;
    if (std::optional<PresetRow> read = m_readDefaults(table))
      m_defaults = std::make_shared<const PresetRow>(std::move(*read));
  }
  if (!m_defaults || m_defaults->ColumnCount() != m_editor.ColumnCount()) return;
  m_compared = Compared{m_defaults, CompareWithDefaults(m_editor.Loaded(), *m_defaults)};
}

void DefaultsMarks::Forget() {
  m_defaults.reset();
  m_defaultsTable.clear();
  m_compared.reset();
}

int DefaultsMarks::ShownDifferences() const {
  // Between a load and the Update() that follows it the editor may show another version.
  if (!m_compared || !m_compared->defaults ||
      m_compared->defaults->ColumnCount() != m_editor.ColumnCount())
    return -1;
  // An unedited field differs as its saved value does; an edited one by the text shown.
  const PresetRow& defaults = *m_compared->defaults;
  int count = 0;
  for (int column = 0; column < m_editor.ColumnCount(); ++column)
    if (m_editor.IsEdited(column) ? m_editor.Text(column) != defaults.Shown(column)
                                  : m_compared->comparison.Differs(column))
      ++count;
  return count;
}

wxString DefaultsMarks::Tip(int column) const {
  if (!m_editor.IsLoaded() || column < 0 || column >= m_editor.ColumnCount()) return wxString();
  wxString tip;
  const bool edited = m_editor.IsEdited(column);
  if (m_compared && (m_compared->comparison.Differs(column) || edited))
    tip = DifferenceTip(m_editor.ColumnLabel(column), m_compared->defaults->Shown(column),
                        m_editor.Loaded().Shown(column),
                        edited ? std::optional<wxString>(m_editor.Text(column)) : std::nullopt);
  if (const std::optional<wxString> problem = m_editor.Problem(column))
    tip += (tip.empty() ? m_editor.ColumnLabel(column) + ": " : wxString("\n")) + *problem;
  return tip;
}

}  // namespace voraroz
