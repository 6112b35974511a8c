#pragma once
// Reading the text of a stored value. The program writes UTF-8, but databases written by older
// tools hold 8-bit Windows-1252 text (the game's code page), which is not valid UTF-8. Such a
// value is read as Windows-1252, which maps every byte to one character and so loses nothing.
// Values are read by their length: a zero byte inside a value is kept, not taken as its end.

#include <wx/string.h>

#include <cstddef>

namespace voraroz {

/// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
/// U+10FFFF).
bool IsUtf8(const char* bytes, std::size_t length);

/// How bytes fail to be UTF-8.
enum class Utf8FaultKind {
  None,         ///< they are UTF-8
  StrayByte,    ///< a byte that begins no character (0x80..0xBF, 0xF5..0xFF)
  CutShort,     ///< a character's first byte without all the bytes that must follow it
  Overlong,     ///< a character written in more bytes than it needs ("C0 AF" for "/")
  Surrogate,    ///< a UTF-16 surrogate (U+D800..U+DFFF) written as UTF-8
  PastUnicode,  ///< a character past U+10FFFF
};

/// The first place where bytes fail to be UTF-8: the bytes at fault and how they fail.
struct Utf8Fault final {
  Utf8FaultKind kind = Utf8FaultKind::None;
  std::size_t offset = 0;  ///< of the first byte at fault
  std::size_t length = 0;  ///< the bytes at fault
};

/// Finds the first fault; kind None when the bytes are UTF-8.
Utf8Fault FindUtf8Fault(const char* bytes, std::size_t length);

/// The character a Windows-1252 byte stands for. The five bytes the code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control character of the same number.
char32_t Windows1252Character(unsigned char byte);

/// The bytes as Windows-1252 text. The five bytes that code page leaves undefined (0x81, 0x8D,
/// 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows reads them.
wxString FromWindows1252(const char* bytes, std::size_t length);

/// A stored value's text: UTF-8 when the bytes are UTF-8, otherwise Windows-1252.
wxString DecodeStoredText(const char* bytes, std::size_t length);

}  // namespace voraroz
