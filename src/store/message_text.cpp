/*
 * Makes text of unknown content fit for a message or a grid. Message texts are cut first, escaped
 * second and, where wanted, quoted last; DrawnPart only cuts. JoinNames adds its names as they
 * are, without escaping them.
 */
#include "store/message_text.h"

namespace voraroz {
namespace {

// As many characters of a text as a message shows.
constexpr size_t kShownCharacters = 40;

bool IsControlCharacter(wxUniChar c) {
  const auto code = static_cast<unsigned>(c.GetValue());
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

wxString EscapeControlCharacters(const wxString& text) {
  // Most texts hold none: they are returned as they are.
  bool any = false;
  for (const wxUniChar c : text)
    if (IsControlCharacter(c)) {
      any = true;
      break;
    }
  if (!any) return text;

  wxString shown;
  shown.reserve(text.length() + 8);
  for (const wxUniChar c : text) {
    if (!IsControlCharacter(c)) {
      shown += c;
      continue;
    }
    switch (c.GetValue()) {
      case 0: shown += "\\0"; break;
      case '\t': shown += "\\t"; break;
      case '\n': shown += "\\n"; break;
      case '\r': shown += "\\r"; break;
      // Four digits are enough, because the highest control character is U+009F.
      default: shown += wxString::Format("\\u%04x", static_cast<unsigned>(c.GetValue()));
    }
  }
  return shown;
}

wxString ShownInMessage(const wxString& text) {
  // The limit counts characters before escaping, so 40 zero characters are not cut and come out as
  // 80 characters.
  if (text.length() <= kShownCharacters) return EscapeControlCharacters(text);
  return EscapeControlCharacters(text.Left(kShownCharacters)) + wxString::FromUTF8("\xE2\x80\xA6");
}

wxString DrawnPart(const wxString& text) {
  if (text.length() <= kDrawnCharacters) return text;
  return text.Left(kDrawnCharacters) + wxString::FromUTF8("\xE2\x80\xA6");
}

wxString QuotedInMessage(const wxString& text) { return "\"" + ShownInMessage(text) + "\""; }

wxString JoinNames(const std::vector<wxString>& names) {
  wxString text;
  for (std::size_t index = 0; index < names.size(); ++index) {
    // Of three names, index 1 gets ", " before it and index 2, the last, gets " and ".
    if (index > 0) text += index + 1 == names.size() ? " and " : ", ";
    text += names[index];
  }
  return text;
}

}  // namespace voraroz
