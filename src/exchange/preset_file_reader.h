#pragma once
// Reading a preset file's JSON text in one pass, in time linear in its size: a file of a million
// keys is read (or refused) as fast as its bytes can be scanned. Whatever the file holds, the
// reader says in the user's words what stops it and where (line and column): bytes that are not
// UTF-8, a JSON syntax error, a number too large, a key given twice.
//
// Only what a preset file is checked for is kept: the scalars of the head ("format", ...) and,
// handed on one by one, the entries of "values" and of "from".

#include <wx/string.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace voraroz {

/// One JSON value as the checks see it.
struct JsonScalar final {
  std::string kind;  ///< "string", "number", "boolean", "null", "object" or "array"
  std::string text;  ///< a string's UTF-8 text
  std::optional<long> whole;  ///< a whole number from -2147483647 to 2147483647

  bool IsString() const { return kind == "string"; }
};

/// The top of a preset file.
struct PresetFileHead final {
  bool isObject = false;  ///< the document is a JSON object
  std::optional<JsonScalar> format;
  std::optional<JsonScalar> formatVersion;
  std::optional<JsonScalar> changesAgainst;  ///< "changesAgainstPreset"
  std::optional<std::string> valuesKind;     ///< the kind of "values", when there is one
  std::optional<std::string> buildKind;      ///< the kind of "build", when there is one
  std::optional<std::string> fromKind;       ///< the kind of "from", when there is one
  std::map<std::string, JsonScalar> build;   ///< the scalars inside "build", by key
};

/// Called for each entry of "values", in the file's order: its key (UTF-8) and its value.
using PresetValueSink = std::function<void(const std::string& name, const JsonScalar& value)>;

/// Reads `text` into `head`, handing each entry of "values" to `sink` and each entry of "from" (the
/// texts a changes-only file's values replaced) to `fromSink`, when given. Returns the problem that
/// stops the reading ("not valid JSON at line 3, column 3: ..."), or nothing when the text is
/// well-formed JSON in UTF-8 with no key given twice in one object.
std::optional<wxString> ReadPresetFileJson(const std::string& text, PresetFileHead& head,
                                           const PresetValueSink& sink,
                                           const PresetValueSink& fromSink = {});

}  // namespace voraroz
