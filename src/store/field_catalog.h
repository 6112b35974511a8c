#pragma once
// What the program knows about each column of a version table: its kind and room in the game file
// (from the built-in data set) and the label the window shows for it ("Cells › Cell 2 › Recharge
// Time"). The grids' row and column captions and the item form's labels live here too, so the
// window, the patch plan, the comparison and every message use the same words.

#include "store/builtin_data.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace voraroz {

struct FieldInfo final {
  int column = 0;     ///< position in the version schema
  wxString name;      ///< column name
  FieldKind kind = FieldKind::Number;
  std::uint32_t room = 4;  ///< bytes in the game file
  wxString label;     ///< what the user sees, e.g. "Cells › Cell 2 › Recharge Time"
};

/// The 941 fields of a version table, in schema order.
const std::vector<FieldInfo>& VersionFields();

/// The field of a column name, compared without regard to ASCII case as SQLite compares column
/// names; nullptr when no column has that name.
const FieldInfo* FindVersionField(const wxString& columnName);

/// Does `value` fit `field`? An empty value passes (it is never patched).
/// - Number: a whole decimal number from -2147483648 to 2147483647, blanks around it allowed.
/// - Text: characters of Windows-1252, no zero character inside, at most `room` of them.
/// Gives the problem in the user's words (without the field's label), or nothing when it fits.
std::optional<wxString> CheckFieldValue(const FieldInfo& field, const wxString& value);

/// What the window says when a text would not fit its field's room, as typing past it or a paste
/// is cut: "Moths › Moon Moth › Name holds at most 32 characters".
wxString RoomMessage(const FieldInfo& field);

/// The separator of the parts of a label: " › ".
const wxString& LabelSeparator();

/// Captions of one of the value grids of the first page.
struct GridCaptions final {
  wxString title;  ///< the box around the grid: "Cells", "Engines", "Moths", "Pods"
  std::vector<wxString> rows;
  std::vector<wxString> columns;
};

const GridCaptions& CellsCaptions();
const GridCaptions& EnginesCaptions();
const GridCaptions& MothsCaptions();
const GridCaptions& PodsCaptions();

/// The item form's label of item field f (0..6, column order): "Terminal Name", "In Game Name",
/// "Price", "Item Type", "Model", "Description", "Mass".
const wxString& ItemFieldCaption(int field);

/// A number with a comma between groups of three digits: 1245184 gives "1,245,184".
wxString FormatCount(std::uint64_t count);

}  // namespace voraroz
