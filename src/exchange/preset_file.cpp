/*
 * Writes a preset to a JSON file and turns such a file back into a new preset. For export,
 * CollectPreset reads the rows into a PresetFileContent, PresetFileText renders it and
 * ExportPresetFile stores it. For import, the text passes CheckPresetFileText and then
 * OtherBuildProblem, and only when both let it through does ImportPresetText append a preset.
 * Failures take two paths: faults in a file's content come back as a list of problems, while a
 * preset the version lacks, an offsets table or a file that cannot be read throws through Fail.
 */
#include "exchange/preset_file.h"

#include "exchange/preset_file_reader.h"
#include "patch/file_replace.h"
#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/message_text.h"
#include "store/sql_names.h"
#include "store/transaction.h"
#include "store/version_builds.h"

#include <nlohmann/json.hpp>
#include <wx/wxsqlite3.h>

#include <cstdio>
#include <istream>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace voraroz {
namespace {

// A written file keeps its keys in the order written, so columns stay in schema order and a diff
// between two files lines up. Files are read by preset_file_reader, in one pass.
using Json = nlohmann::ordered_json;

// These spellings are part of the file format: files exported earlier carry them, so a changed
// spelling no longer matches those files.
const char kFormatKey[] = "format";
const char kFormatVersionKey[] = "formatVersion";
const char kVersionKey[] = "version";
const char kPresetKey[] = "preset";
const char kChangesAgainstKey[] = "changesAgainstPreset";
const char kValuesKey[] = "values";
const char kFromKey[] = "from";
// A whole preset needs nothing of the newer format: it stays readable by older programs.
constexpr int kWholePresetFormatVersion = 1;
// ReadBuild looks up the same build keys that PresetFileText writes, so the two sides cannot drift
// apart.
const char kBuildKey[] = "build";
const char kBuildSizeKey[] = "size";
const char kBuildSha256Key[] = "sha256";
const char kBuildStampKey[] = "peTimeDateStamp";
const char kBuildImageKey[] = "peSizeOfImage";

// A file's problems with its values are listed up to this many; the rest are counted. A file of
// a million unknown keys gets a message, not a million lines.
constexpr std::size_t kMostListedProblems = 100;

// A whole preset is some 40 kB; a file far larger is something else picked by mistake, and is
// not read into memory.
constexpr std::size_t kLargestPresetFile = 16 * 1024 * 1024;

// The message travels as UTF-8, so code that shows what() has to decode it as UTF-8.
[[noreturn]] void Fail(const wxString& message) {
  throw std::runtime_error(message.utf8_str().data());
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }
// The length is passed along, so a text with a zero byte inside is not cut off there.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }


// Whether a value fits its field in the game file; the fitting rules live with the field
// catalogue and are the patch plan's own.
std::optional<wxString> FieldProblem(const wxString& column, const wxString& value) {
  const FieldInfo* field = FindVersionField(column);
  // The catalogue has no rule for such a column, so its text is accepted whatever it is.
  if (!field) return std::nullopt;
  if (const std::optional<wxString> problem = CheckFieldValue(*field, value))
    return field->label + " (" + column + "): " + *problem;
  return std::nullopt;
}

// Checks the head of the document: that it is this format, in a version this program reads.
void CheckHead(const PresetFileHead& head, PresetFileCheck& check) {
  // Stops at the first mismatch, because a version number means nothing in a file of some other
  // format.
  if (!head.format || !head.format->IsString()) {
    check.problems.push_back("it is not a Voraroz Patcher preset file (it names no \"format\")");
    return;
  }
  if (head.format->text != kPresetFileFormat) {
    check.problems.push_back(wxString::Format(
        "it is not a Voraroz Patcher preset file (its format is %s, not \"%s\")",
        QuotedInMessage(FromUtf8(head.format->text)), kPresetFileFormat));
    return;
  }
  // A missing key and a value that is not a whole number both give nothing here and share one
  // message.
  const std::optional<long> number =
      head.formatVersion ? head.formatVersion->whole : std::nullopt;
  // If no problem is added, the format version is present and lies between 1 and
  // kPresetFileFormatVersion. CheckPresetFileText dereferences it later without another test.
  if (!number || *number < 1) {
    check.problems.push_back("its \"formatVersion\" is not a whole number from 1 on");
  } else if (*number > kPresetFileFormatVersion) {
    check.problems.push_back(wxString::Format(
        "it was written in format version %ld by a newer Voraroz Patcher; this one reads "
        "format version %d and older",
        *number, kPresetFileFormatVersion));
  }
}

// The build a file carries, or the problem with it. "peTimeDateStamp" is written in hexadecimal
// as PE tools show it; it and "peSizeOfImage" come together or not at all.
std::optional<BuildFingerprint> ReadBuild(const PresetFileHead& head, PresetFileCheck& check) {
  // A file without a build is no problem: nothing is reported, and OtherBuildProblem then has
  // nothing to compare.
  if (!head.buildKind) return std::nullopt;
  const wxString problem = "its \"build\" is not a build of the game as Voraroz Patcher writes it";
  // The pointers lead into head.build and are null for a key the file lacks.
  auto find = [&head](const char* key) -> const JsonScalar* {
    const auto found = head.build.find(key);
    return found == head.build.end() ? nullptr : &found->second;
  };
  const JsonScalar* size = find(kBuildSizeKey);
  const JsonScalar* sha256 = find(kBuildSha256Key);
  const JsonScalar* stamp = find(kBuildStampKey);
  const JsonScalar* image = find(kBuildImageKey);
  // A SHA-256 digest is 64 hexadecimal digits. Only lower-case digits are accepted.
  const bool shaReadable = sha256 && sha256->IsString() && sha256->text.size() == 64 &&
                           sha256->text.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (*head.buildKind != "object" || !size || !size->whole || *size->whole < 0 || !shaReadable ||
      (stamp == nullptr) != (image == nullptr)) {
    check.problems.push_back(problem);
    return std::nullopt;
  }
  BuildFingerprint build;
  build.size = static_cast<std::uint64_t>(*size->whole);
  build.sha256 = sha256->text;
  // One PE key without the other was refused above, so a stamp guarantees that "image" is not null
  // either.
  if (stamp) {
    const std::string& text = stamp->text;
    // "0x" and one to eight digits, so the number fits 32 bits and std::stoul cannot throw on it.
    // "0x5F3A" has 6 characters and passes; "0x123456789" has 11 and is refused.
    const bool hex = stamp->IsString() && text.size() > 2 && text.size() <= 10 &&
                     text.compare(0, 2, "0x") == 0 &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    if (!hex || !image->whole || *image->whole < 0) {
      check.problems.push_back(problem);
      return std::nullopt;
    }
    PeStamp pe;
    pe.timeDateStamp = static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16));
    pe.sizeOfImage = static_cast<std::uint32_t>(*image->whole);
    build.pe = pe;
  }
  return build;
}

// A build in a few words: "1,245,184 bytes, fingerprint 9b04e2aa0c1d3f55…".
wxString DescribeBuild(const BuildFingerprint& build) {
  // The first 16 of the 64 digits keep the message short. OtherBuildProblem compares the
  // fingerprints themselves, not this text.
  return wxString::Format("%s bytes, fingerprint %s%s", FormatCount(build.size),
                          FromUtf8(build.sha256.substr(0, 16)), wxString::FromUTF8("\u2026"));
}

}  // namespace

std::optional<wxString> OtherBuildProblem(wxSQLite3Database& db, const wxString& version,
                                          const std::optional<BuildFingerprint>& fileBuild) {
  // Nothing is reported when either side is unknown: a file that names no build, or a version with
  // no build recorded, cannot be shown to mismatch.
  if (!fileBuild) return std::nullopt;
  const std::optional<VersionBuild> recorded = ReadVersionBuild(db, version);
  if (!recorded || recorded->fingerprint == *fileBuild) return std::nullopt;
  return wxString::Format("it was exported from another build of the game than the one of %s: "
                          "the file's build has %s, %s's %s",
                          version, DescribeBuild(*fileBuild), version,
                          DescribeBuild(recorded->fingerprint));
}

// The order of this list matters to the callers: column numbers elsewhere are positions in it.
std::vector<wxString> PresetFileColumns(wxSQLite3Database& db, const wxString& version) {
  if (HasOffsetsSuffix(version))
    Fail(wxString::Format("\"%s\" is an offsets table; preset files hold presets of versions",
                          version));
  return ColumnsOfTable(db, version, kVersionColumnCount);
}

PresetFileContent CollectPreset(wxSQLite3Database& db, const wxString& version, long preset,
                                long changesAgainst) {
  // Called only for the exception it throws on an offsets table. The list itself is not needed,
  // because the row brings its column names.
  PresetFileColumns(db, version);
  const std::optional<PresetRow> row = ReadPresetRow(db, version, preset);
  if (!row) Fail(wxString::Format("version \"%s\" has no preset %ld", version, preset));
  std::optional<PresetRow> base;
  // Zero or a negative number asks for a whole preset, and "base" then stays empty.
  if (changesAgainst > 0) {
    base = ReadPresetRow(db, version, changesAgainst);
    if (!base) Fail(wxString::Format("version \"%s\" has no preset %ld", version, changesAgainst));
  }

  PresetFileContent content;
  content.version = version;
  content.preset = preset;
  content.changesAgainst = changesAgainst > 0 ? changesAgainst : 0;
  if (const std::optional<VersionBuild> build = ReadVersionBuild(db, version))
    content.build = build->fingerprint;
  for (int column = 0; column < row->ColumnCount(); ++column) {
    const wxString text = row->Text(column, wxEmptyString);
    if (!base) {
      content.values.emplace_back(row->Name(column), text);
      continue;
    }
    const wxString baseText =
        column < base->ColumnCount() ? base->Text(column, wxEmptyString) : wxString();
    // With 700 in the base and 900 in the preset, 900 goes to the values and 700 to "from"; equal
    // texts are skipped. A column the base row lacks is written even when it is empty.
    if (column < base->ColumnCount() && baseText == text) continue;
    content.values.emplace_back(row->Name(column), text);
    // Grows in step with the values, so one index means the same field in both lists. For a whole
    // preset it stays empty.
    content.from.push_back(baseText);
  }
  return content;
}

std::string PresetFileText(const PresetFileContent& content) {
  Json document;
  document[kFormatKey] = kPresetFileFormat;
  document[kFormatVersionKey] =
      content.ChangesOnly() ? kPresetFileFormatVersion : kWholePresetFormatVersion;
  document[kVersionKey] = Utf8(content.version);
  document[kPresetKey] = content.preset;
  if (content.ChangesOnly()) document[kChangesAgainstKey] = content.changesAgainst;
  if (content.build) {
    Json build = Json::object();
    build[kBuildSizeKey] = content.build->size;
    build[kBuildSha256Key] = content.build->sha256;
    if (content.build->pe) {
      char stamp[16];
      // Always ten characters, the most ReadBuild accepts, and with the closing zero they fit the
      // buffer.
      std::snprintf(stamp, sizeof stamp, "0x%08X", content.build->pe->timeDateStamp);
      build[kBuildStampKey] = stamp;
      build[kBuildImageKey] = content.build->pe->sizeOfImage;
    }
    document[kBuildKey] = std::move(build);
  }
  if (content.ChangesOnly()) {
    Json from = Json::object();
    // The two lists are paired by index, so the loop ends with the shorter one.
    for (std::size_t i = 0; i < content.values.size() && i < content.from.size(); ++i)
      from[Utf8(content.values[i].first)] = Utf8(content.from[i]);
    document[kFromKey] = std::move(from);
  }
  Json values = Json::object();
  for (const auto& [name, text] : content.values) values[Utf8(name)] = Utf8(text);
  document[kValuesKey] = std::move(values);
  return document.dump(2) + "\n";
}

wxString PresetFileContent::DescribeValues() const {
  auto count = [](std::size_t number, const char* one, const char* many) {
    return wxString::Format("%lu %s", static_cast<unsigned long>(number), number == 1 ? one : many);
  };
  if (ChangesOnly())
    return count(values.size(), "value", "values") +
           wxString::Format(" that differ from preset %ld", changesAgainst);
  // Only a whole preset is split into filled and empty fields; in a changes-only file an empty
  // text is a change like the others. With 941 values of which 41 are empty, the result is "900
  // values and 41 empty fields".
  std::size_t empty = 0;
  for (const auto& value : values)
    if (value.second.empty()) ++empty;
  wxString text = count(values.size() - empty, "value", "values");
  if (empty > 0) text += " and " + count(empty, "empty field", "empty fields");
  return text;
}

PresetFileContent ExportPresetFile(wxSQLite3Database& db, const wxString& version, long preset,
                                   const wxString& path, long changesAgainst) {
  // The preset is collected and rendered before the file is written, so a missing preset throws
  // while the path is still untouched.
  PresetFileContent content = CollectPreset(db, version, preset, changesAgainst);
  wxString error;
  if (!WriteWholeFile(path, PresetFileText(content), error)) Fail(error);
  return content;
}

// Keyed by UTF-8 text, the form in which the reader hands over a file's keys, so a lookup needs no
// conversion. If a name occurred twice, emplace would keep the first position.
PresetColumnIndex IndexPresetColumns(const std::vector<wxString>& names) {
  PresetColumnIndex positions;
  positions.reserve(names.size());
  for (int column = 0; column < static_cast<int>(names.size()); ++column)
    positions.emplace(Utf8(names[column]), column);
  return positions;
}

PresetFileCheck CheckPresetFileText(wxSQLite3Database& db, const wxString& version,
                                    const std::vector<wxString>& names, const std::string& text,
                                    const PresetColumnIndex* index) {
  PresetColumnIndex made;
  if (!index) made = IndexPresetColumns(names);
  // An index passed in must come from the same names, because the positions found in it are used
  // on "names" without a range check.
  const PresetColumnIndex& positions = index ? *index : made;

  // The values are checked as they are read; their problems count once the head is known good.
  std::vector<ColumnText> texts;
  std::vector<wxString> valueProblems;
  std::size_t unlistedProblems = 0;
  // A problem past the listed ones is only counted: its message is not even made.
  auto addProblem = [&](auto describe) {
    // The limit is shared by the problems of "values" and those of "from".
    if (valueProblems.size() < kMostListedProblems) valueProblems.push_back(describe());
    else ++unlistedProblems;
  };
  const PresetValueSink checkValue = [&](const std::string& key, const JsonScalar& value) {
    const auto position = positions.find(key);
    if (position == positions.end()) {
      addProblem([&] {
        return wxString::Format("%s is not a column of version \"%s\"",
                                QuotedInMessage(FromUtf8(key)), version);
      });
      return;
    }
    const wxString& name = names[position->second];
    if (!value.IsString()) {
      addProblem([&] {
        return wxString::Format("%s: the value is a %s, not a text", name, wxString(value.kind));
      });
      return;
    }
    const wxString textValue = FromUtf8(value.text);
    if (std::optional<wxString> problem = FieldProblem(name, textValue)) {
      addProblem([&] { return *problem; });
      return;
    }
    // Only a text that passed all tests gets here, with its position in "names" as the column.
    texts.push_back({position->second, textValue});
  };

  // What a changes-only file says its values replaced: texts of any length (they were the base
  // preset's), by known column; an entry of another kind is a problem like a value's.
  std::map<int, wxString> from;
  const PresetValueSink checkFrom = [&](const std::string& key, const JsonScalar& value) {
    const auto position = positions.find(key);
    if (position == positions.end()) {
      addProblem([&] {
        return wxString::Format("\"from\" names %s, which is not a column of version \"%s\"",
                                QuotedInMessage(FromUtf8(key)), version);
      });
      return;
    }
    if (!value.IsString()) {
      addProblem([&] {
        return wxString::Format("%s: what it replaced (\"from\") is a %s, not a text",
                                names[position->second], wxString(value.kind));
      });
      return;
    }
    from[position->second] = FromUtf8(value.text);
  };

  PresetFileCheck check;
  PresetFileHead head;
  // If the text cannot be read as JSON, whatever the callbacks had gathered by then is dropped:
  // none of it has reached "check" yet.
  if (std::optional<wxString> problem =
          ReadPresetFileJson(text, head, checkValue, checkFrom)) {
    check.problems.push_back(*problem);
    return check;
  }
  if (!head.isObject) {
    check.problems.push_back("it is not a Voraroz Patcher preset file (not a JSON object)");
    return check;
  }
  CheckHead(head, check);
  if (!check.problems.empty()) return check;
  // A problem with the build does not end the check, so the problems of the values are reported
  // along with it.
  check.build = ReadBuild(head, check);

  check.formatVersion = static_cast<int>(*head.formatVersion->whole);
  // The presence of this key, not the format version, makes a file changes-only, so a file of
  // format 1 can be one too.
  if (head.changesAgainst) {
    check.changesOnly = true;
    const std::optional<long> number = head.changesAgainst->whole;
    if (!number || *number < 1) {
      check.problems.push_back("its \"changesAgainstPreset\" is not a preset number");
    } else {
      check.base = *number;
      // The preset must exist because import copies it first and lays the file's values over the
      // copy.
      if (!HasPreset(db, version, check.base))
        check.problems.push_back(wxString::Format(
            "it holds changes against preset %ld, which version \"%s\" does not have", check.base,
            version));
    }
  }

  // Without values there is nothing to import, so problems met in "from" are not added either.
  if (head.valuesKind != std::string("object")) {
    check.problems.push_back("it holds no \"values\" object");
    return check;
  }
  check.problems.insert(check.problems.end(), valueProblems.begin(), valueProblems.end());
  // With 103 problems, 100 are listed and this line reports the other 3.
  if (unlistedProblems > 0)
    check.problems.push_back(wxString::Format("... and %s more problems like these",
                                              FormatCount(unlistedProblems)));
  if (head.fromKind && *head.fromKind != "object")
    check.problems.push_back("its \"from\" is not an object of texts");
  // Filled even when there are problems, and then without the refused values, so a caller has to
  // look at the problems before it uses the texts.
  check.texts = std::move(texts);
  // Format 1 knew no "from"; a whole preset replaces everything and has none to record.
  if (check.changesOnly && check.formatVersion >= 2) check.from = std::move(from);
  return check;
}

// Judges the head alone and needs no database; the callback ignores the values. Nothing returned
// means that the format and its version fit, but CheckPresetFileText may still refuse the file
// over its columns, values or build.
std::optional<wxString> NotAPresetFile(const std::string& text) {
  PresetFileHead head;
  if (std::optional<wxString> problem =
          ReadPresetFileJson(text, head, [](const std::string&, const JsonScalar&) {}))
    return "it is not a preset file: " + *problem;
  if (!head.isObject)
    return wxString("it is not a Voraroz Patcher preset file (not a JSON object)");
  PresetFileCheck check;
  CheckHead(head, check);
  if (!check.problems.empty()) return check.problems.front();
  return std::nullopt;
}

std::string ReadPresetFileText(const wxString& path) {
  std::string text;
  wxString error;
  if (!ReadUpTo(path, kLargestPresetFile, text, error)) Fail(error);
  // This test depends on ReadUpTo returning more than the limit for a larger file. If it stopped
  // exactly at the limit, a file cut short would pass as complete.
  if (text.size() > kLargestPresetFile)
    Fail(wxString::Format("\"%s\" is too large to be a preset file", path));
  return text;
}

std::string ReadPresetText(std::istream& in, const wxString& name) {
  std::string text;
  std::vector<char> chunk(64 * 1024);
  // Ends at most one chunk past the limit, which is enough to know the input is too large, so an
  // endless stream cannot fill the memory. The last, short read ends the stream, but gcount still
  // gives its bytes and they are appended before the loop tests the stream again.
  while (text.size() <= kLargestPresetFile && in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Tests bad() and not fail(), because reaching the end in the middle of a chunk sets the fail
  // bit as well.
  if (in.bad()) Fail(wxString::Format("cannot read %s", name));
  if (text.size() > kLargestPresetFile)
    Fail(wxString::Format("%s is too large to be a preset file", name));
  return text;
}

PresetImport ImportPresetFile(wxSQLite3Database& db, const wxString& version,
                              const wxString& path, bool acceptOtherBuild) {
  PresetFileColumns(db, version);  // a table no preset file can go into is named before the file
  return ImportPresetText(db, version, ReadPresetFileText(path), acceptOtherBuild);
}

PresetImport ImportPresetText(wxSQLite3Database& db, const wxString& version,
                              const std::string& text, bool acceptOtherBuild) {
  const std::vector<wxString> names = PresetFileColumns(db, version);
  PresetImport result;
  PresetFileCheck check = CheckPresetFileText(db, version, names, text);
  // Both refusals return before the transaction starts, so a refused file leaves the database as
  // it was.
  if (!check.problems.empty()) {
    result.problems = std::move(check.problems);
    return result;
  }
  if (std::optional<wxString> otherBuild = OtherBuildProblem(db, version, check.build)) {
    if (!acceptOtherBuild) {
      result.problems.push_back(std::move(*otherBuild));
      result.otherBuild = true;
      return result;
    }
    // Tells the caller that the preset was stored despite the mismatch, so that it can say so.
    result.otherBuildAccepted = true;
  }

  Transaction transaction(db);
  result.preset = AppendEmptyPreset(db, version, names);
  // The base must be copied before the file's values are written, or it would overwrite them. A
  // column the file does not list keeps the base preset's text.
  CopyColumns(db, version, names, check.base, result.preset, 0, static_cast<int>(names.size()));
  WriteColumns(db, version, names, result.preset, check.texts);
  transaction.Commit();
  return result;
}

}  // namespace voraroz
