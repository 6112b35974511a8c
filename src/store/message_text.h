#pragma once
// Texts from files and from the game as messages and terminal output show them. Such a text may
// hold anything: an escape sequence would rewrite the terminal's title or clear it, a zero
// character would end a message early, a line break would make one problem look like two. They
// are shown escaped instead, and a long text is cut short.

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace voraroz {

/// The text with its control characters (U+0000..U+001F, U+007F..U+009F) written out: "\0",
/// "\t", "\n", "\r", and "\u001b" for the others. Everything else is kept as it is.
wxString EscapeControlCharacters(const wxString& text);

/// The text as a message names it: escaped, and cut after 40 characters with "…".
wxString ShownInMessage(const wxString& text);

/// As many characters of a value as a grid, a list or the comparison draws: more than the longest
/// field's room, far fewer than a value another tool may have stored (megabytes), which would
/// take seconds to measure and draw.
constexpr std::size_t kDrawnCharacters = 300;

/// The part of a value that is drawn: the value itself, or its first kDrawnCharacters characters
/// followed by "…". Control characters are kept (a grid draws them as they are).
wxString DrawnPart(const wxString& text);

/// ShownInMessage in double quotes: "\"Luna Moth\"".
wxString QuotedInMessage(const wxString& text);

/// Names in a sentence: "UIM06", "UIM06 and UIM07", "UIM06, UIM07 and UIM08".
wxString JoinNames(const std::vector<wxString>& names);

}  // namespace voraroz
