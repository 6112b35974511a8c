#include "exchange/preset_file_reader.h"

#include "store/message_text.h"
#include "store/stored_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace voraroz {
namespace {

using Json = nlohmann::json;

const char kFormatKey[] = "format";
const char kFormatVersionKey[] = "formatVersion";
const char kChangesAgainstKey[] = "changesAgainstPreset";
const char kBuildKey[] = "build";
const char kValuesKey[] = "values";
const char kFromKey[] = "from";

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

bool StartsWithByteOrderMark(const std::string& text) { return text.rfind("\xEF\xBB\xBF", 0) == 0; }

// "line 3, column 7" of the byte at `offset`: lines counted from 1 at each line feed, columns in
// characters from 1. The text before `offset` is UTF-8.
wxString PlaceOf(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const auto begin = text.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(offset);
  const auto line = 1 + std::count(begin, end, '\n');
  std::size_t lineStart = text.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  if (lineStart == 0 && StartsWithByteOrderMark(text) && offset >= 3) lineStart = 3;
  long column = 1;
  for (std::size_t i = lineStart; i < offset; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  return wxString::Format("line %ld, column %ld", static_cast<long>(line), column);
}

// The bytes as "C0 AF".
wxString HexBytes(const std::string& text, std::size_t offset, std::size_t length) {
  wxString hex;
  for (std::size_t i = offset; i < offset + length && i < text.size(); ++i)
    hex += wxString::Format("%s%02X", hex.empty() ? "" : " ",
                            static_cast<unsigned>(static_cast<unsigned char>(text[i])));
  return hex;
}

// Text that is not UTF-8: UTF-16 (a Windows editor's "Unicode"), or the first bytes at fault.
std::optional<wxString> EncodingProblem(const std::string& text) {
  const bool utf16Mark = text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0;
  // UTF-16 without its mark: every other byte of "{" and its neighbours is zero.
  const bool utf16Zeros = text.size() >= 2 && ((text[0] == '\0') != (text[1] == '\0'));
  if (utf16Mark || utf16Zeros)
    return wxString("it is UTF-16 text; preset files are UTF-8 (save it as UTF-8)");

  const Utf8Fault fault = FindUtf8Fault(text.data(), text.size());
  wxString what;
  switch (fault.kind) {
    case Utf8FaultKind::None:
      return std::nullopt;
    case Utf8FaultKind::StrayByte:
      what = wxString::Format("the byte 0x%s begins no character", HexBytes(text, fault.offset, 1));
      break;
    case Utf8FaultKind::CutShort:
      what = wxString::Format("the byte 0x%s begins a character that is cut short",
                              HexBytes(text, fault.offset, 1));
      break;
    case Utf8FaultKind::Overlong:
      what = wxString::Format("the bytes %s are an overlong form, which UTF-8 forbids",
                              HexBytes(text, fault.offset, fault.length));
      break;
    case Utf8FaultKind::Surrogate:
      what = wxString::Format("the bytes %s are a UTF-16 surrogate, which UTF-8 forbids",
                              HexBytes(text, fault.offset, fault.length));
      break;
    case Utf8FaultKind::PastUnicode:
      what = wxString::Format("the bytes %s lie past the last character of Unicode",
                              HexBytes(text, fault.offset, fault.length));
      break;
  }
  return wxString::Format("not UTF-8 text at %s: %s; preset files are UTF-8 (save it as UTF-8)",
                          PlaceOf(text, fault.offset), what);
}

// The whole character that begins at `offset` of UTF-8 text, as a message shows it.
wxString CharacterAt(const std::string& text, std::size_t offset) {
  if (offset >= text.size()) return wxEmptyString;
  const auto lead = static_cast<unsigned char>(text[offset]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return QuotedInMessage(FromUtf8(text.substr(offset, length)));
}

// A token as the JSON library names it ("string literal", "'}'"), in the user's words.
wxString TokenWords(const std::string& token) {
  if (token == "end of input") return "the end of the file";
  if (token == "string literal") return "a text in double quotes";
  if (token == "number literal") return "a number";
  if (token == "true literal") return "true";
  if (token == "false literal") return "false";
  if (token == "null literal") return "null";
  if (token == "'[', '{', or a literal") return "a value";
  if (token.size() == 3 && token.front() == '\'' && token.back() == '\'')
    return "\"" + FromUtf8(token.substr(1, 1)) + "\"";
  return FromUtf8(token);
}

// What the JSON library's own text says (without its code, place and "last read" bytes), in the
// user's words. `offset` is the byte at fault.
wxString SyntaxWords(const std::string& libraryText, const std::string& text, std::size_t offset) {
  std::string detail = libraryText;
  const std::string::size_type dash = detail.find(" - ");
  if (dash != std::string::npos) detail = detail.substr(dash + 3);
  std::string expected;
  const char kExpected[] = "; expected ";
  const char kLastRead[] = "; last read: '";

  if (detail.rfind("unexpected ", 0) == 0) {
    std::string found = detail.substr(11);
    const std::string::size_type at = found.find(kExpected);
    if (at != std::string::npos) {
      expected = found.substr(at + sizeof kExpected - 1);
      found = found.substr(0, at);
    }
    if (found == "end of input")
      return expected.empty() ? wxString("the file ends too early")
                              : "the file ends where " + TokenWords(expected) + " should follow";
    if (expected == "end of input")
      return "found " + TokenWords(found) + " after the end of the document";
    return "found " + TokenWords(found) +
           (expected.empty() ? wxString() : " where " + TokenWords(expected) + " should be");
  }

  // An error of the scanner: its message, then the bytes it read, then what was expected.
  const std::string::size_type lastRead = detail.find(kLastRead);
  if (lastRead != std::string::npos) {
    const std::string::size_type at = detail.rfind(std::string("'") + kExpected);
    if (at != std::string::npos && at > lastRead) expected = detail.substr(at + sizeof kExpected);
    detail = detail.substr(0, lastRead);
  }
  if (detail == "invalid literal") {
    const wxString found = "found " + CharacterAt(text, offset);
    if (expected == "end of input") return found + " after the end of the document";
    if (!expected.empty()) return found + " where " + TokenWords(expected) + " should be";
    return found + ", which begins no JSON value (texts are written in double quotes)";
  }
  if (detail.rfind("invalid string: control character", 0) == 0)
    return "a text holds the control character " + CharacterAt(text, offset) +
           ", which JSON writes escaped (\\n, \\t, \\u001b)";
  if (detail == "invalid string: missing closing quote") return "a text has no closing quote";
  if (detail.find("must be followed by 4 hex digits") != std::string::npos)
    return "\\u in a text is not followed by four hexadecimal digits";
  if (detail.find("U+D800..U+DBFF must be followed by") != std::string::npos)
    return "a text holds the first half of a UTF-16 surrogate pair (\\uD800 to \\uDBFF) without "
           "its second half";
  if (detail.find("must follow U+D800..U+DBFF") != std::string::npos)
    return "a text holds the second half of a UTF-16 surrogate pair (\\uDC00 to \\uDFFF) without "
           "its first half";
  if (detail == "invalid string: forbidden character after backslash")
    return "a backslash in a text is followed by " + CharacterAt(text, offset) +
           ", which JSON does not escape (a backslash itself is written \\\\)";
  if (detail.rfind("invalid number", 0) == 0) return "a number is cut short or misspelt";
  if (detail.rfind("invalid BOM", 0) == 0) return "the file begins with a broken byte order mark";
  return "the text cannot be read as JSON here";
}

// The pointer one past the last byte the JSON library has read: it reads through this iterator,
// and a key's place is found from it.
class TrackedIterator final {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedIterator(const char* at, const char** reached) : m_at(at), m_reached(reached) {}
  reference operator*() const { return *m_at; }
  TrackedIterator& operator++() {
    *m_reached = ++m_at;
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedIterator& other) const { return m_at == other.m_at; }
  bool operator!=(const TrackedIterator& other) const { return m_at != other.m_at; }

 private:
  const char* m_at;
  const char** m_reached;
};

// The keys of one object, to find a key given twice. A file may hold a million keys: they are kept
// in one block of text and an open-addressing table, with no allocation per key.
class KeySet final {
 public:
  /// Adds `key`; false when it was there already.
  bool Insert(const std::string& key) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    const std::size_t hash = std::hash<std::string_view>()(key);
    for (std::size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
      Slot& slot = m_slots[at];
      if (slot.length == kEmpty) {
        slot = {hash, m_keys.size(), key.size()};
        m_keys += key;
        ++m_count;
        return true;
      }
      if (slot.hash == hash && KeyOf(slot) == key) return false;
    }
  }

 private:
  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
  struct Slot {
    std::size_t hash = 0;
    std::size_t offset = 0;
    std::size_t length = kEmpty;
  };

  std::string_view KeyOf(const Slot& slot) const {
    return std::string_view(m_keys).substr(slot.offset, slot.length);
  }

  void Grow() {
    std::vector<Slot> slots(m_slots.empty() ? 16 : m_slots.size() * 2);
    for (const Slot& slot : m_slots) {
      if (slot.length == kEmpty) continue;
      std::size_t at = slot.hash & (slots.size() - 1);
      while (slots[at].length != kEmpty) at = (at + 1) & (slots.size() - 1);
      slots[at] = slot;
    }
    m_slots = std::move(slots);
  }

  std::string m_keys;  // every key, one after the other
  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};

// The JSON library's event interface: it calls these as it reads, in the file's order.
class PresetFileEvents final {
 public:
  PresetFileEvents(const std::string& text, const char* const& reached, PresetFileHead& head,
                   const PresetValueSink& sink, const PresetValueSink& fromSink)
      : m_text(text), m_reached(reached), m_head(head), m_sink(sink), m_fromSink(fromSink) {}

  const std::optional<wxString>& Problem() const { return m_problem; }

  bool null() { return Value({"null", {}, {}}); }
  bool boolean(bool) { return Value({"boolean", {}, {}}); }
  bool number_integer(Json::number_integer_t number) {
    return Value({"number", {}, Whole(number >= -0x7FFFFFFF && number <= 0x7FFFFFFF, number)});
  }
  bool number_unsigned(Json::number_unsigned_t number) {
    return Value({"number", {}, Whole(number <= 0x7FFFFFFFu, static_cast<long>(number))});
  }
  bool number_float(Json::number_float_t, const Json::string_t&) {
    return Value({"number", {}, {}});
  }
  bool string(Json::string_t& text) { return Value({"string", std::move(text), {}}); }
  bool binary(Json::binary_t&) { return Value({"binary", {}, {}}); }

  bool start_object(std::size_t) {
    if (TooDeep()) return false;
    Value({"object", {}, {}});
    m_open.push_back({true, {}, {}});
    return true;
  }
  bool key(Json::string_t& name) {
    Open& object = m_open.back();
    if (!object.keys.Insert(name)) {
      m_problem = wxString::Format("%s is given twice in one object (again at %s)",
                                   QuotedInMessage(FromUtf8(name)),
                                   PlaceOf(m_text, KeyStart()));
      return false;
    }
    object.key = std::move(name);
    return true;
  }
  bool end_object() {
    m_open.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    if (TooDeep()) return false;
    Value({"array", {}, {}});
    m_open.push_back({false, {}, {}});
    return true;
  }
  bool end_array() {
    m_open.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) {
    // The position counts the bytes read, the one at fault included.
    const std::size_t offset = position > 0 ? position - 1 : 0;
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) {
      const std::size_t start = position >= lastToken.size() ? position - lastToken.size() : 0;
      m_problem = wxString::Format("the number at %s is too large to be read (%s)",
                                   PlaceOf(m_text, start), ShownInMessage(FromUtf8(lastToken)));
    } else {
      m_problem = wxString::Format("not valid JSON at %s: %s", PlaceOf(m_text, offset),
                                   SyntaxWords(error.what(), m_text, offset));
    }
    return false;
  }

 private:
  static constexpr std::size_t kDeepestNesting = 100;
  // "build" holds four keys; a file with thousands there keeps no more than these.
  static constexpr std::size_t kMostBuildKeys = 16;

  struct Open {
    bool object = false;
    std::string key;  // the key of the value being read
    KeySet keys;      // every key so far
  };

  // A preset file nests two deep. Far deeper nesting is refused before it takes the memory of
  // millions of open objects.
  bool TooDeep() {
    if (m_open.size() < kDeepestNesting) return false;
    const std::size_t bracket = static_cast<std::size_t>(m_reached - m_text.data()) - 1;
    m_problem = wxString::Format("objects and lists nest more than %d deep at %s",
                                 static_cast<int>(kDeepestNesting), PlaceOf(m_text, bracket));
    return true;
  }

  static std::optional<long> Whole(bool fits, long number) {
    return fits ? std::optional<long>(number) : std::nullopt;
  }

  // A value at the place being read: the document itself, a scalar of the head, or an entry of
  // "values" or of "from".
  bool Value(JsonScalar&& value) {
    if (m_open.empty()) {
      m_head.isObject = value.kind == "object";
    } else if (m_open.size() == 1 && m_open[0].object) {
      const std::string& key = m_open[0].key;
      if (key == kFormatKey) m_head.format = std::move(value);
      else if (key == kFormatVersionKey) m_head.formatVersion = std::move(value);
      else if (key == kChangesAgainstKey) m_head.changesAgainst = std::move(value);
      else if (key == kValuesKey) m_head.valuesKind = value.kind;
      else if (key == kBuildKey) m_head.buildKind = value.kind;
      else if (key == kFromKey) m_head.fromKind = value.kind;
    } else if (m_open.size() == 2 && m_open[0].object && m_open[0].key == kBuildKey &&
               m_open[1].object) {
      if (m_head.build.size() < kMostBuildKeys) m_head.build[m_open[1].key] = std::move(value);
    } else if (m_open.size() == 2 && m_open[0].object && m_open[0].key == kValuesKey &&
               m_open[1].object) {
      m_sink(m_open[1].key, value);
    } else if (m_open.size() == 2 && m_open[0].object && m_open[0].key == kFromKey &&
               m_open[1].object) {
      if (m_fromSink) m_fromSink(m_open[1].key, value);
    }
    return true;
  }

  // The offset of the opening quote of the key just read: the library has read up to its closing
  // quote. Inside a key a quote is always escaped, behind an odd number of backslashes.
  std::size_t KeyStart() const {
    std::size_t at = static_cast<std::size_t>(m_reached - m_text.data());
    if (at < 2) return 0;
    at -= 2;  // the last byte inside the key, or the opening quote of an empty key
    while (at > 0) {
      if (m_text[at] == '"') {
        std::size_t backslashes = 0;
        while (backslashes < at && m_text[at - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return at;
      }
      --at;
    }
    return 0;
  }

  const std::string& m_text;
  const char* const& m_reached;
  PresetFileHead& m_head;
  const PresetValueSink& m_sink;
  const PresetValueSink& m_fromSink;
  std::vector<Open> m_open;
  std::optional<wxString> m_problem;
};

}  // namespace

std::optional<wxString> ReadPresetFileJson(const std::string& text, PresetFileHead& head,
                                           const PresetValueSink& sink,
                                           const PresetValueSink& fromSink) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return wxString("the file is empty");
  if (std::optional<wxString> problem = EncodingProblem(text)) return problem;
  const char* reached = text.data();
  PresetFileEvents events(text, reached, head, sink, fromSink);
  const TrackedIterator begin(text.data(), &reached);
  const TrackedIterator end(text.data() + text.size(), &reached);
  if (Json::sax_parse(begin, end, &events)) return std::nullopt;
  if (events.Problem()) return events.Problem();
  return wxString("the text cannot be read as JSON");
}

}  // namespace voraroz
