// Reading offset and value texts, and turning text into the game's code page.

#include "patch/patch_plan.h"

#include "store/stored_text.h"

#include <cstddef>

namespace voraroz {
namespace {

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
  return -1;
}

// The text as code points. wxString holds UTF-16 on Windows, so surrogate pairs are joined here
// to give the same characters on every platform.
std::u32string CodePoints(const wxString& text) {
  std::u32string result;
  result.reserve(text.length());
  for (auto it = text.begin(); it != text.end(); ++it) {
    auto c = static_cast<char32_t>((*it).GetValue());
    if (c >= 0xD800 && c <= 0xDBFF) {
      auto next = it + 1;
      if (next != text.end()) {
        auto low = static_cast<char32_t>((*next).GetValue());
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          it = next;
        }
      }
    }
    result.push_back(c);
  }
  return result;
}

// Skips leading white space and one optional sign; returns the index of the first character after
// them, and whether the sign was a minus.
std::size_t SkipBlanksAndSign(const std::u32string& chars, bool allowMinus, bool& negative,
                              bool& ok) {
  std::size_t i = 0;
  while (i < chars.size() && IsBlank(chars[i])) ++i;
  negative = false;
  ok = true;
  if (i < chars.size() && chars[i] == '+') {
    ++i;
  } else if (i < chars.size() && chars[i] == '-') {
    if (!allowMinus) ok = false;
    negative = true;
    ++i;
  }
  return i;
}

}  // namespace

std::optional<std::uint32_t> ParseOffset(const wxString& text) {
  const std::u32string chars = CodePoints(text);
  bool negative = false;
  bool ok = true;
  std::size_t i = SkipBlanksAndSign(chars, false, negative, ok);
  if (!ok) return std::nullopt;
  if (i + 1 < chars.size() && chars[i] == '0' && (chars[i + 1] == 'x' || chars[i + 1] == 'X')) {
    i += 2;
  }
  if (i == chars.size()) return std::nullopt;
  std::uint64_t position = 0;
  for (; i < chars.size(); ++i) {
    const int digit = HexDigit(chars[i]);
    if (digit < 0) return std::nullopt;
    position = position * 16 + static_cast<std::uint64_t>(digit);
    if (position > 0x7FFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(position);
}

std::optional<std::int32_t> ParseInteger(const wxString& text) {
  const std::u32string chars = CodePoints(text);
  bool negative = false;
  bool ok = true;
  std::size_t i = SkipBlanksAndSign(chars, true, negative, ok);
  if (i == chars.size()) return std::nullopt;
  // The magnitude may reach 2^31 for the most negative value.
  const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint64_t magnitude = 0;
  for (; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

namespace detail {

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Windows1252Byte(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
  // The rest of the code page lies at 0x80..0x9F. Its five undefined bytes read as the control
  // characters of the same number, as Windows maps them, and those characters write them back:
  // whatever is read from a game can be written into it byte for byte.
  for (int byte = 0x80; byte < 0xA0; ++byte) {
    if (Windows1252Character(static_cast<unsigned char>(byte)) == c) return byte;
  }
  return -1;
}

// Encodes the text into `bytes`; returns the first character that has no byte, if any.
std::optional<char32_t> EncodeWindows1252Into(const wxString& text, std::string& bytes) {
  bytes.clear();
  for (char32_t c : CodePoints(text)) {
    const int byte = Windows1252Byte(c);
    if (byte < 0) return c;
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
  }
  return std::nullopt;
}

}  // namespace detail

std::optional<std::string> EncodeWindows1252(const wxString& text) {
  std::string bytes;
  if (detail::EncodeWindows1252Into(text, bytes)) return std::nullopt;
  return bytes;
}

wxString DecodeWindows1252(const std::string& bytes) {
  wxString text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text << wxUniChar(static_cast<unsigned>(Windows1252Character(value)));
  }
  return text;
}

namespace {

wxString DescribeCharacter(char32_t c) {
  wxString code = wxString::Format("U+%04X", static_cast<unsigned>(c));
  // Control characters and lone surrogates are shown by their code only.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    return code;
  }
  wxString shown;
  if (c > 0xFFFF && sizeof(wchar_t) == 2) {
    const char32_t v = c - 0x10000;
    shown << wxUniChar(static_cast<unsigned>(0xD800 + (v >> 10)))
          << wxUniChar(static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
  } else {
    shown << wxUniChar(static_cast<unsigned>(c));
  }
  return "'" + shown + "' (" + code + ")";
}

}  // namespace

std::optional<wxString> Windows1252Problem(const wxString& text) {
  std::string bytes;
  const std::optional<char32_t> bad = detail::EncodeWindows1252Into(text, bytes);
  if (!bad) return std::nullopt;
  return "has " + DescribeCharacter(*bad) + ", a character Windows-1252 cannot hold";
}

}  // namespace voraroz
