/*
 * Decodes the bytes of a stored value by trying the stricter encoding first. DecodeStoredText asks
 * IsUtf8, which is FindUtf8Fault with the details dropped, and takes the Windows-1252 path only
 * when there is a fault.
 */
#include "store/stored_text.h"

namespace voraroz {
namespace {

// The characters at 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr unsigned kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

char32_t Windows1252Character(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

bool IsUtf8(const char* bytes, std::size_t length) {
  return FindUtf8Fault(bytes, length).kind == Utf8FaultKind::None;
}

Utf8Fault FindUtf8Fault(const char* bytes, std::size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = b[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned code = 0;
    unsigned minimum = 0;
    // C0 and C1 are accepted as first bytes here so that the minimum test can report them as
    // Overlong: C0 AF decodes to 0x2F, which is below 0x80.
    if (lead >= 0xC0 && lead <= 0xDF) {
      extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      // F4 can still lead past Unicode: F4 90 80 80 decodes to 0x110000, which the last range test
      // catches.
      extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
      return {Utf8FaultKind::StrayByte, i, 1};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      // The length test comes first, so no byte past the end is read. k counts the first byte and
      // the good ones after it: E2 82 at the end of the input gives length 2.
      if (i + k >= length || (b[i + k] & 0xC0) != 0x80) return {Utf8FaultKind::CutShort, i, k};
      code = (code << 6) | (b[i + k] & 0x3F);
    }
    if (code < minimum) return {Utf8FaultKind::Overlong, i, extra + 1};
    if (code >= 0xD800 && code <= 0xDFFF) return {Utf8FaultKind::Surrogate, i, extra + 1};
    if (code > 0x10FFFF) return {Utf8FaultKind::PastUnicode, i, extra + 1};
    i += extra + 1;
  }
  return {};
}

wxString FromWindows1252(const char* bytes, std::size_t length) {
  wxString text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    text += wxUniChar(static_cast<unsigned>(Windows1252Character(static_cast<unsigned char>(bytes[i]))));
  }
  return text;
}

wxString DecodeStoredText(const char* bytes, std::size_t length) {
  if (length == 0) return wxString();
  // Windows-1252 bytes that happen to form valid UTF-8 are read as UTF-8: C3 A9 gives one
  // character, not two.
  if (IsUtf8(bytes, length)) return wxString::FromUTF8(bytes, length);
  return FromWindows1252(bytes, length);
}

}  // namespace voraroz
