/*
 * Merges several preset files into one set of field texts and can store the result as a new
 * preset. PlanModMerge passes each file through CheckPresetFileText, gathers the settings by
 * column and marks the conflicts; DecideConflict and DecideConflicts settle those, and
 * AppendMergedPreset writes the outcome. A ModSetting refers to its file by index into
 * ModMerge::files, so that list must keep the order in which the files were given. The applied
 * counts are stored, not derived, so CountApplied has to run again after a decision:
 * DecideConflicts does this itself, DecideConflict leaves it to its caller.
 */
#include "exchange/mod_merge.h"

#include "store/field_catalog.h"
#include "store/message_text.h"
#include "store/transaction.h"

#include <map>
#include <stdexcept>

namespace voraroz {
namespace {

// A column the catalogue does not know keeps its own name, so a message can still point to it.
wxString LabelOf(const wxString& column) {
  const FieldInfo* field = FindVersionField(column);
  return field ? field->label : column;
}

// Why a field is a conflict, or nothing when it is not one.
std::optional<wxString> ConflictReason(const MergeField& field,
                                       const std::vector<ModFileReport>& files) {
  for (const ModSetting& setting : field.settings)
    if (setting.text != field.settings.front().text)
      return wxString("the files set different values");
  // Reached only when all files agree on the text. With "from" 700, base 810 and text 900 the
  // field is a conflict; with base 900 it is not, as the text is already there.
  for (const ModSetting& setting : field.settings) {
    // A file whose value the base holds already was applied before: nothing to decide.
    if (setting.from && *setting.from != field.baseText && setting.text != field.baseText)
      return wxString::Format("%s changed it from %s, which the base no longer holds",
                              files[setting.file].name, QuotedInMessage(*setting.from));
  }
  return std::nullopt;
}

}  // namespace

int ModMerge::Conflicts() const {
  int count = 0;
  for (const MergeField& field : fields)
    if (field.conflict) ++count;
  return count;
}

// Unlike Conflicts, this drops a conflict once it is settled. Other fields count as decided from
// the start.
int ModMerge::Undecided() const {
  int count = 0;
  for (const MergeField& field : fields)
    if (!field.decided) ++count;
  return count;
}

// An undecided conflict is left out, and so is a decided field that ends on the base's own text.
std::vector<ColumnText> ModMerge::Changes() const {
  std::vector<ColumnText> changes;
  for (const MergeField& field : fields)
    if (field.Changes()) changes.push_back({field.column, field.NewText()});
  return changes;
}

// Starts again from zero, so it can be repeated after each decision. When two files both set 900
// and 900 is the new text, both get the count, although "chosen" names one of them. A field left
// at the base's text counts for no file.
void ModMerge::CountApplied() {
  for (ModFileReport& file : files) file.applied = 0;
  for (const MergeField& field : fields) {
    if (!field.decided || !field.chosen) continue;
    for (const ModSetting& setting : field.settings)
      if (setting.text == field.NewText()) ++files[setting.file].applied;
  }
}

std::vector<wxString> ModMerge::ConflictLines() const {
  std::vector<wxString> lines;
  for (const MergeField& field : fields) {
    // A decision does not clear the conflict flag, so settled conflicts are still listed.
    if (!field.conflict) continue;
    wxString line = field.label + ": ";
    bool first = true;
    for (const ModSetting& setting : field.settings) {
      line += (first ? "" : ", ") + files[setting.file].name + " " + QuotedInMessage(setting.text);
      if (setting.from && *setting.from != field.baseText)
        line += " (changed from " + QuotedInMessage(*setting.from) + ")";
      first = false;
    }
    line += "; " + baseName + " " + QuotedInMessage(field.baseText);
    lines.push_back(line);
  }
  return lines;
}

ModMerge PlanModMerge(wxSQLite3Database& db, const wxString& version,
                      const std::vector<wxString>& names, const std::vector<wxString>& base,
                      const wxString& baseName, const std::vector<ModFile>& files,
                      bool acceptOtherBuild) {
  ModMerge merge;
  merge.version = version;
  merge.baseName = baseName;
  bool onlyOtherBuild = true;
  // The settings of each column, gathered in the files' order.
  std::map<int, std::vector<ModSetting>> settings;
  // Built once here, since the check would otherwise build an index of its own for each file.
  const PresetColumnIndex columns = IndexPresetColumns(names);
  for (std::size_t index = 0; index < files.size(); ++index) {
    const ModFile& file = files[index];
    ModFileReport report;
    report.name = file.name;
    PresetFileCheck check = CheckPresetFileText(db, version, names, file.text, &columns);
    for (const wxString& problem : check.problems) {
      merge.problems.push_back(file.name + ": " + problem);
      // Accepting another build would not cure a problem of this kind.
      onlyOtherBuild = false;
    }
    // The build is compared only for a file that passed its own check.
    if (check.problems.empty()) {
      if (std::optional<wxString> otherBuild = OtherBuildProblem(db, version, check.build)) {
        if (acceptOtherBuild) report.otherBuildAccepted = true;
        else merge.problems.push_back(file.name + ": " + *otherBuild);
      }
    }
    // After the first problem nothing more is gathered, because the plan cannot be used. Later
    // files are still checked, so their problems are reported in the same go.
    if (merge.problems.empty()) {
      for (const ColumnText& value : check.texts) {
        const std::size_t column = static_cast<std::size_t>(value.column);
        const wxString baseText = column < base.size() ? base[column] : wxString();
        // A whole preset lists every field: only those it changes from the base are its doing.
        if (!check.changesOnly && value.text == baseText) continue;
        ModSetting setting;
        setting.file = index;
        setting.text = value.text;
        const auto from = check.from.find(value.column);
        if (from != check.from.end()) setting.from = from->second;
        settings[value.column].push_back(std::move(setting));
        ++report.sets;
      }
    }
    // Added for a file with problems too, so that positions here match those in "files".
    merge.files.push_back(std::move(report));
  }
  // The flag starts out true, so a plan without problems has to be ruled out here.
  merge.onlyOtherBuild = !merge.problems.empty() && onlyOtherBuild;
  if (!merge.problems.empty()) return merge;

  // The map yields ascending columns. Each list holds at least one setting, because an entry is
  // made only when one is pushed; the "size() - 1" below depends on that.
  for (auto& [column, list] : settings) {
    MergeField field;
    field.column = column;
    field.name = names[static_cast<std::size_t>(column)];
    field.label = LabelOf(field.name);
    field.baseText = static_cast<std::size_t>(column) < base.size()
                         ? base[static_cast<std::size_t>(column)]
                         : wxString();
    field.settings = std::move(list);
    if (std::optional<wxString> reason = ConflictReason(field, merge.files)) {
      field.conflict = true;
      field.conflictReason = *reason;
      field.decided = false;
    } else {
      // Without a conflict all the texts are equal, so the last setting gives the same text as the
      // others.
      field.chosen = field.settings.size() - 1;
    }
    merge.fields.push_back(std::move(field));
  }
  merge.CountApplied();
  return merge;
}

void DecideConflict(MergeField& field, std::optional<std::size_t> setting) {
  // An index past the settings is treated as a choice of the base's text.
  if (setting && *setting >= field.settings.size()) setting.reset();
  field.chosen = setting;
  field.decided = true;
}

void DecideConflicts(ModMerge& merge, ConflictRule rule) {
  for (MergeField& field : merge.fields) {
    if (!field.conflict) continue;
    switch (rule) {
      // Also takes back decisions made one by one, so the plan cannot be written until they are
      // made again.
      case ConflictRule::Refuse:
        field.chosen.reset();
        field.decided = false;
        break;
      case ConflictRule::LaterWins:
        DecideConflict(field, field.settings.size() - 1);
        break;
      case ConflictRule::KeepBase:
        DecideConflict(field, std::nullopt);
        break;
    }
  }
  merge.CountApplied();
}

long AppendMergedPreset(wxSQLite3Database& db, const std::vector<wxString>& names,
                        long basePreset, const ModMerge& merge,
                        const std::vector<ColumnText>& extra) {
  if (!merge.Readable() || merge.Undecided() > 0)
    throw std::runtime_error("the files cannot be applied as they stand: a file has problems or "
                             "a conflict is undecided");
  Transaction transaction(db);
  const long preset = AppendEmptyPreset(db, merge.version, names);
  // Three layers, each over the one before: the base preset, the unsaved edits, the merge. The
  // merge must come last: a field edited to 850 and set to 900 by a file has to end as 900.
  CopyColumns(db, merge.version, names, basePreset, preset, 0, static_cast<int>(names.size()));
  if (!extra.empty()) WriteColumns(db, merge.version, names, preset, extra);
  const std::vector<ColumnText> changes = merge.Changes();
  if (!changes.empty()) WriteColumns(db, merge.version, names, preset, changes);
  transaction.Commit();
  return preset;
}

}  // namespace voraroz
