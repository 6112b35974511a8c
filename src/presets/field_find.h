#pragma once
// Finding fields of a version's preset by what the user remembers of them: the label the window
// shows ("recharge", "cell 2 recharge"), the column name ("Cell2_Recharge"), the name of an item
// as the preset holds it ("Fusion Trigger"), or a value ("2000000"). Pure: it reads the texts an
// editor shows and the field catalog.

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace voraroz {

/// Why a field was found; a field found several ways gives the first of these.
enum class FindReason { Label, ColumnName, ItemName, Value };

struct FieldHit final {
  int column = 0;  ///< position in the version table
  FindReason reason = FindReason::Label;
};

/// The fields that `query` finds among the texts a preset shows (one per column of a version
/// table), in column order (the order of the pages), each once. Letters match in any case. A
/// field is found
/// - by label when every word of the query is in its label;
/// - by column name when the query is part of it;
/// - by item name when every word of the query is in the item's terminal or in-game name as the
///   preset holds it: all seven fields of that item;
/// - by value when the query is part of its text.
/// An empty query (or one of blanks only) finds nothing.
std::vector<FieldHit> FindFields(const std::vector<wxString>& texts, const wxString& query);

class EditedPreset;
/// The same over what an editor shows: its loaded row with the unsaved edits on top.
std::vector<FieldHit> FindFields(const EditedPreset& preset, const wxString& query);

/// The hit after hit `current` of `count` hits, going round to the first after the last (before
/// the first to the last with `backwards`). 0 when there are none.
size_t NextHit(size_t current, size_t count, bool backwards = false);

/// What the find box says: "2 of 7" for hit 1 (counted from 0) of 7, "No field found" for none.
wxString HitPosition(size_t current, size_t count);

}  // namespace voraroz
