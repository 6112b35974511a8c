/*
 * Tells whether a game file's bytes are the build recorded for a version, or at least look like
 * it, and keeps the fingerprints such answers rest on. CheckGameBuild turns the version's offsets
 * row into field ranges, fingerprints the bytes with them and settles on a verdict; the methods of
 * the finding then only read it. The recording functions store a fingerprint together with the
 * ranges it was taken with, since later checks need both. Identify asks the opposite question,
 * which recorded builds a file matches, and serves both the refusal messages and the lookups by
 * bytes or by path.
 */
#include "patch/build_check.h"

#include "presets/preset_rows.h"
#include "store/companion_file.h"
#include "store/database_busy.h"
#include "store/field_catalog.h"
#include "store/message_text.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace voraroz {
namespace {

// The offsets row of a version, or nothing when it cannot be read (the plan names why). The row
// is read straight away; only a read that fails looks whether the table is there.
std::optional<std::vector<wxString>> ReadOffsets(wxSQLite3Database& db, PresetRowReader* reader,
                                                 const wxString& version) {
  const wxString offsetsTable = version + kOffsetsSuffix;
  std::optional<PresetRow> row;
  try {
    row = reader ? reader->Read(offsetsTable, 1) : ReadFirstRow(db, offsetsTable);
  } catch (const wxSQLite3Exception&) {
    // A missing table is an ordinary answer and falls through to nothing. With the table in place
    // the failure has another cause, such as a locked database, and must reach the caller instead
    // of passing for a version without offsets.
    if (TableExists(db, offsetsTable)) throw;
  }
  if (!row) return std::nullopt;
  return row->values;
}

// Looks at the last range only, so the ranges must be sorted with the furthest one last. The end
// is one past the last byte: a range ending at 100 fits a file of 100 bytes.
std::uint64_t ReachOf(const std::vector<FieldRange>& ranges) {
  return ranges.empty() ? 0 : ranges.back().end;
}

// What differs between the game and the recorded build, in words a player can act on: longer
// or shorter, another build stamp, or the same size changed outside the fields. The figures are
// Details()'.
wxString Differences(const BuildFingerprint& game, const BuildFingerprint& build) {
  // At least one part is always added: sizes that differ give the first, stamps that differ the
  // second, and when both agree the last branch speaks.
  std::vector<wxString> parts;
  if (game.size != build.size) {
    // The sizes are unsigned, so the smaller is taken from the larger; the other way round would
    // wrap to a huge number.
    const std::uint64_t by = game.size > build.size ? game.size - build.size : build.size - game.size;
    parts.push_back(wxString::Format("it is %s %s %s", FormatCount(by), by == 1 ? "byte" : "bytes",
                                     game.size > build.size ? "longer" : "shorter"));
  }
  // These are optionals: two missing stamps compare equal, and one missing stamp differs from any
  // present one. The last of the inner branches is therefore reached only when the game has no
  // stamp and the build has one.
  if (game.pe != build.pe) {
    if (game.pe && build.pe)
      parts.push_back("it has another build stamp");
    else if (game.pe)
      parts.push_back("it has a build stamp where the build has none");
    else
      parts.push_back("it has no build stamp (it is no program file)");
  } else if (game.size == build.size) {
    // The same size and stamp: this build, with bytes changed outside the version's fields.
    parts.push_back(game.pe ? "it is the same size, changed outside the fields by another tool"
                            : "it is the same size, with other bytes outside the fields");
  }
  // "it is 2,048 bytes longer and has another build stamp"
  wxString text;
  for (const wxString& part : parts)
    text += text.empty() ? part : " and " + (part.StartsWith("it ") ? part.Mid(3) : part);
  return text;
}

// The figures behind Differences(): sizes, fingerprints and build stamps, each where it differs.
wxString DifferenceDetails(const BuildFingerprint& game, const BuildFingerprint& build) {
  std::vector<wxString> parts;
  if (game.size != build.size)
    parts.push_back(wxString::Format("size %s bytes where the build has %s",
                                     FormatCount(game.size), FormatCount(build.size)));
  if (game.sha256 != build.sha256) {
    // Two fingerprints that begin alike are written whole: shortened, they would read the same.
    const bool alike = game.sha256.compare(0, 16, build.sha256, 0, 16) == 0;
    auto shown = [alike](const std::string& sha256) {
      return alike ? wxString::FromUTF8(sha256.c_str()) : ShortSha256(sha256);
    };
    parts.push_back(wxString::Format("fingerprint %s where the build has %s", shown(game.sha256),
                                     shown(build.sha256)));
  }
  if (game.pe != build.pe)
    parts.push_back(wxString::Format("build stamp %s where the build has %s",
                                     game.pe ? DescribePeStamp(*game.pe) : wxString("none"),
                                     build.pe ? DescribePeStamp(*build.pe) : wxString("none")));
  wxString text;
  for (const wxString& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

bool SameName(const wxString& a, const wxString& b) { return a.CmpNoCase(b) == 0; }

// The digests of the game for each set of field ranges, in their order.
using HashRanges =
    std::function<std::vector<std::string>(const std::vector<std::vector<FieldRange>>&)>;

// Declared ahead because CheckGameBuild calls it, while its body stands further down with the
// queries it uses.
GameIdentity Identify(wxSQLite3Database& db, std::uint64_t size, std::optional<PeStamp> pe,
                      const HashRanges& hashRanges, bool everyFingerprint);

// The digests of `bytes` for each set of ranges; `known` is one set whose digest is known already.
std::vector<std::string> HashEach(const std::string& bytes,
                                  const std::vector<std::vector<FieldRange>>& rangeSets,
                                  const std::vector<FieldRange>* known = nullptr,
                                  const std::string& knownDigest = std::string()) {
  // Each set adds exactly one digest, known or computed, because Identify pairs digests and sets
  // by index.
  std::vector<std::string> digests;
  for (const std::vector<FieldRange>& ranges : rangeSets) {
    // Sets are compared by value, so a set decoded from the database still finds the digest that
    // was computed for the version's own ranges, and one pass over the whole game is saved.
    if (known && ranges == *known) {
      digests.push_back(knownDigest);
      continue;
    }
    MaskedHash hash(bytes.size(), ranges);
    hash.Feed(0, bytes.data(), bytes.size());
    digests.push_back(hash.Finish());
  }
  return digests;
}

}  // namespace

// Unchecked allows writing because it stands for a version without readable offsets or ranges,
// where there is nothing to hold the game against. TooSmall, Differs and Implausible refuse.
bool BuildFinding::AllowsWriting() const {
  return verdict == BuildVerdict::Matches || verdict == BuildVerdict::Plausible ||
         verdict == BuildVerdict::Unchecked;
}

// Plausible means no build is recorded yet. A match with moved fields means the stored ranges are
// older than the version's offsets; recording again replaces them with the present ranges and the
// fingerprint taken with those.
bool BuildFinding::RecordIsDue() const {
  return verdict == BuildVerdict::Plausible || (verdict == BuildVerdict::Matches && fieldsMoved);
}

// The verdicts that allow writing return from inside the switch, Unchecked with an empty text.
// Those that refuse break out of it, so that the builds the game does belong to can be added at
// the end.
wxString BuildFinding::Summary() const {
  wxString text;
  switch (verdict) {
    case BuildVerdict::Unchecked:
      return text;
    case BuildVerdict::Matches:
      return wxString::Format("%s is the build of %s", fileName, version);
    case BuildVerdict::Plausible:
      return wxString::Format("%s looks like the build of %s: %s of %s text fields hold text (no "
                              "build of %s is recorded yet)",
                              fileName, version, FormatCount(texts.holdingText),
                              FormatCount(texts.textFields), version);
    case BuildVerdict::TooSmall:
      text = wxString::Format("%s (%s) is not the build of %s: it is too small for the "
                              "version's fields, which reach to byte %s",
                              fileName, FormatBytes(game.size), version, FormatCount(fieldsReach));
      break;
    case BuildVerdict::Differs:
      // CheckGameBuild sets Differs only where a recorded build was found, so `recorded` holds a
      // value here. A finding put together in another way must keep to this.
      text = wxString::Format("%s is not the build of %s: %s", fileName, version,
                              Differences(game, recorded->fingerprint));
      break;
    case BuildVerdict::Implausible:
      text = wxString::Format("Only %s of %s text fields of %s hold text in %s: it looks like "
                              "another build of the game",
                              FormatCount(texts.holdingText), FormatCount(texts.textFields),
                              version, fileName);
      break;
  }
  if (!otherBuilds.empty())
    text += wxString::Format(". It is the build of %s", JoinNames(otherBuilds));
  return text;
}

wxString BuildFinding::Details() const {
  if (verdict != BuildVerdict::Differs || !recorded) return wxString();
  const wxString details = DifferenceDetails(game, recorded->fingerprint);
  return details.empty() ? details : "Details: " + details;
}

wxString BuildFinding::SummaryWithDetails() const {
  const wxString details = Details();
  return details.empty() ? Summary() : Summary() + ".\n" + details;
}

// Without a row reader, ReadOffsets takes the first row of the offsets table directly.
BuildFinding CheckGameBuild(wxSQLite3Database& db, const wxString& version,
                            const wxString& fileName, const std::string& bytes) {
  return CheckGameBuild(db, nullptr, version, fileName, bytes);
}

BuildFinding CheckGameBuild(wxSQLite3Database& db, PresetRowReader* offsetRows,
                            const wxString& version, const wxString& fileName,
                            const std::string& bytes) {
  // The two early returns below hand back the finding with its initial verdict and only the names
  // filled in: no offsets row, or a row that yields no field ranges.
  BuildFinding finding;
  finding.version = version;
  finding.fileName = fileName;
  const std::optional<std::vector<wxString>> offsets = ReadOffsets(db, offsetRows, version);
  if (!offsets) return finding;
  const std::vector<FieldRange> ranges = FieldRangesOf(*offsets);
  if (ranges.empty()) return finding;

  // Kept in encoded form for two uses: the comparison with the ranges stored beside the recorded
  // build, and the record that RecordBuildIfDue may write from this finding.
  finding.fieldRanges = EncodeFieldRanges(ranges);
  finding.fieldsReach = ReachOf(ranges);
  finding.recorded = ReadVersionBuild(db, version);
  finding.game = FingerprintOf(bytes, ranges);

  // Tested before the rest, because a field lying past the end of the file rules the version out
  // whatever is recorded, and the text fields are counted only once the bytes are known to reach
  // that far. A file that ends exactly where the last field does passes.
  if (finding.fieldsReach > bytes.size()) {
    finding.verdict = BuildVerdict::TooSmall;
  } else if (finding.recorded) {
    if (finding.game == finding.recorded->fingerprint) {
      finding.verdict = BuildVerdict::Matches;
    } else if (finding.recorded->fieldRanges != finding.fieldRanges) {
      // The offsets changed since the build was recorded: the game is told by the fields the
      // build was taken with.
      const std::optional<std::vector<FieldRange>> old =
          DecodeFieldRanges(finding.recorded->fieldRanges);
      // Stored ranges that cannot be decoded leave `old` empty, and the game then counts as
      // different. When the old ranges do give the recorded fingerprint, only the offsets have
      // moved: the verdict is a match, and `fieldsMoved` makes a new record due.
      const bool same = old && FingerprintOf(bytes, *old) == finding.recorded->fingerprint;
      finding.verdict = same ? BuildVerdict::Matches : BuildVerdict::Differs;
      finding.fieldsMoved = same;
    } else {
      finding.verdict = BuildVerdict::Differs;
    }
  } else {
    // Counting text is weaker evidence than a fingerprint, so it decides only while no build is
    // recorded for the version.
    finding.texts = CountTextFields(*offsets, bytes);
    finding.verdict =
        finding.texts.Plausible() ? BuildVerdict::Plausible : BuildVerdict::Implausible;
  }

  if (!finding.AllowsWriting()) {
    // The game is hashed once more only for other sets of fields than the version's.
    const GameIdentity identity = Identify(
        db, bytes.size(), finding.game.pe,
        [&](const std::vector<std::vector<FieldRange>>& rangeSets) {
          // The digest of the version's own ranges is handed over, since FingerprintOf has
          // computed it already. The lambda's references hold because Identify calls it before
          // returning.
          return HashEach(bytes, rangeSets, &ranges, finding.game.sha256);
        },
        false);
    // The version just refused is left out, compared without regard to case, so that the summary
    // cannot deny a build and name it in the next sentence.
    for (const wxString& other : identity.versions)
      if (!SameName(other, version)) finding.otherBuilds.push_back(other);
  }
  return finding;
}

namespace {

// `game` must have been taken with the ranges encoded in `fieldRanges`: a later check whose
// offsets have changed decodes these ranges and expects the same fingerprint from them. Returns
// the sentence to show, or an empty text when nothing was written.
wxString Record(wxSQLite3Database& db, const wxString& version, const BuildFingerprint& game,
                const std::string& fieldRanges, const wxString& fileName) {
  VersionBuild build;
  build.version = version;
  build.fingerprint = game;
  build.fieldRanges = fieldRanges;
  build.fileName = fileName;
  // Without a usable companion file the builds are off, which the program has said already.
  if (!WriteVersionBuild(db, build)) return wxString();
  return wxString::Format("Recorded %s (%s) as the build of %s", fileName,
                          FormatBytes(game.size), version);
}

}  // namespace

// An empty text means that nothing was due or nothing could be written. Database errors pass
// through to the caller; RecordBuildIfDueOrWarn is the variant that turns them into a message.
wxString RecordBuildIfDue(wxSQLite3Database& db, const BuildFinding& finding) {
  if (!finding.RecordIsDue()) return wxString();
  return Record(db, finding.version, finding.game, finding.fieldRanges, finding.fileName);
}

// For callers whose main work must not fail over the record: a database error becomes a warning
// text. Only wxSQLite3Exception is caught, so other exceptions still pass through.
wxString RecordBuildIfDueOrWarn(wxSQLite3Database& db, const BuildFinding& finding) {
  try {
    return RecordBuildIfDue(db, finding);
  } catch (const wxSQLite3Exception& error) {
    const wxString database = wxFileName(db.GetDatabaseFilename("main")).GetFullName();
    const wxString reason = IsDatabaseBusy(error)
                                ? DatabaseBusyReason(database)
                                : wxString::Format("\"%s\": %s", database, error.GetMessage());
    return wxString::Format("Warning: the build of %s was not recorded: %s", finding.version,
                            reason);
  }
}

// Records on request, without asking for a verdict: a game that CheckGameBuild finds different or
// implausible is taken too, and only the conditions below stop it. Unlike the functions above it
// throws for each of them, so that a request does not end in silence.
wxString RecordGameAsBuild(wxSQLite3Database& db, const wxString& version,
                           const wxString& fileName, const std::string& bytes) {
  if (!CompanionAttached(db))
    throw std::runtime_error(
        wxString::Format("no build was recorded: the recorded builds are off, because \"%s\" "
                         "cannot be used",
                         wxFileName(CompanionPath(db.GetDatabaseFilename("main"))).GetFullName())
            .utf8_str()
            .data());
  const std::optional<std::vector<wxString>> offsets = ReadOffsets(db, nullptr, version);
  // A missing offsets row and a row without usable ranges both end as an empty list, so the one
  // test below covers the two.
  const std::vector<FieldRange> ranges = offsets ? FieldRangesOf(*offsets) : std::vector<FieldRange>();
  if (ranges.empty())
    throw std::runtime_error(
        wxString::Format("no build was recorded: the offsets of %s cannot be read", version)
            .utf8_str()
            .data());
  if (ReachOf(ranges) > bytes.size())
    throw std::runtime_error(
        wxString::Format("no build was recorded: %s (%s) is too small for the fields of %s, "
                         "which reach to byte %s",
                         fileName, FormatBytes(bytes.size()), version, FormatCount(ReachOf(ranges)))
            .utf8_str()
            .data());
  return Record(db, version, FingerprintOf(bytes, ranges), EncodeFieldRanges(ranges), fileName);
}

// With one build recorded the text ends in "(1 build recorded)"; with none or several it uses the
// plural.
wxString GameIdentity::Summary(const wxString& fileName) const {
  if (!versions.empty())
    return wxString::Format("%s is the build of %s", fileName, JoinNames(versions));
  return wxString::Format("%s is the build of no version (%s build%s recorded)", fileName,
                          FormatCount(recordedBuilds), recordedBuilds == 1 ? "" : "s");
}

namespace {

// Runs a statement whose parameters are already bound and collects its first column.
std::vector<wxString> VersionsOf(wxSQLite3Statement& statement) {
  std::vector<wxString> versions;
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  while (rows.NextRow()) versions.push_back(rows.GetAsString(0));
  // SQLite refuses new bindings on a statement that has been stepped and not reset, and the loop
  // in Identify binds the same statement again for the next set of ranges.
  statement.Reset();
  return versions;
}

// SQLite integers are signed 64-bit, so the unsigned sizes and stamps are cast before they are
// bound.
wxLongLong Sql(std::uint64_t number) { return wxLongLong(static_cast<wxLongLong_t>(number)); }

}  // namespace

namespace {

// `everyFingerprint` widens the search to the ranges of all recorded builds, so that the result
// lists a digest for each set; the versions named as matches must have the file's size either way.
// Without an attached companion file the result holds only the size and the stamp, with no builds
// counted.
GameIdentity Identify(wxSQLite3Database& db, std::uint64_t size, std::optional<PeStamp> pe,
                      const HashRanges& hashRanges, bool everyFingerprint) {
  GameIdentity identity;
  identity.size = size;
  identity.pe = pe;

  // The database sorts the builds out, so that 240 of them cost a few statements: the distinct
  // sets of field ranges among the builds of the file's size (only those can match), one hash
  // for each, and the versions whose build has that hash.
  if (!CompanionAttached(db)) return identity;
  {
    // Counts the builds of all sizes, as the message for an unmatched file reports them. The
    // enclosing block ends the result set before the next query starts.
    wxSQLite3ResultSet count =
        db.ExecuteQuery("SELECT count(*) FROM " + QuoteOwn(kVersionBuildsTable) + ";");
    identity.recordedBuilds =
        count.NextRow() ? static_cast<std::size_t>(count.GetInt64(0).GetValue()) : 0;
  }
  std::vector<wxString> rangeTexts;
  std::vector<std::vector<FieldRange>> rangeSets;
  {
    // The placeholder is in the text only when the size restricts the query, and the binding below
    // follows the same condition: binding a parameter that does not exist would fail.
    wxSQLite3Statement distinct = db.PrepareStatement(
        "SELECT DISTINCT FieldRanges FROM " + QuoteOwn(kVersionBuildsTable) +
        (everyFingerprint ? "" : " WHERE Size = ?") + " ORDER BY FieldRanges;");
    if (!everyFingerprint) distinct.Bind(1, Sql(size));
    wxSQLite3ResultSet rows = distinct.ExecuteQuery();
    while (rows.NextRow()) {
      const wxString text = rows.GetAsString(0);
      // Ranges that cannot be decoded are skipped in both lists, which keeps text and set at the
      // same index. The stored text is kept because the later queries compare FieldRanges as text.
      if (std::optional<std::vector<FieldRange>> ranges =
              DecodeFieldRanges(std::string(text.utf8_str().data()))) {
        rangeTexts.push_back(text);
        rangeSets.push_back(std::move(*ranges));
      }
    }
  }
  // No build of this size: nothing of the file needs to be read.
  if (rangeSets.empty()) return identity;
  // All sets go over in a single call, and the digest at each index must belong to the set at that
  // index.
  const std::vector<std::string> digests = hashRanges(rangeSets);

  // Lists all versions that share a set of ranges, whatever the size of their builds, so a name
  // here is no match yet.
  wxSQLite3Statement members = db.PrepareStatement(
      "SELECT Version FROM " + QuoteOwn(kVersionBuildsTable) +
      " WHERE FieldRanges = ? ORDER BY Version;");
  // The stamps are compared with IS because in SQL "= NULL" is never true. With IS, a file without
  // a stamp, bound as NULL, finds the builds that were stored without one.
  wxSQLite3Statement matching = db.PrepareStatement(
      "SELECT Version FROM " + QuoteOwn(kVersionBuildsTable) +
      " WHERE FieldRanges = ?1 AND Size = ?2 AND "
      "Sha256 = ?3 AND PeTimeDateStamp IS ?4 AND PeSizeOfImage IS ?5 ORDER BY Version;");
  for (std::size_t index = 0; index < rangeSets.size(); ++index) {
    GameIdentity::Fingerprint computed;
    computed.sha256 = digests[index];
    members.Bind(1, rangeTexts[index]);
    computed.versions = VersionsOf(members);
    identity.fingerprints.push_back(std::move(computed));

    matching.Bind(1, rangeTexts[index]);
    matching.Bind(2, Sql(size));
    matching.Bind(3, wxString::FromUTF8(digests[index].c_str()));
    if (pe) {
      matching.Bind(4, Sql(pe->timeDateStamp));
      matching.Bind(5, Sql(pe->sizeOfImage));
    } else {
      matching.BindNull(4);
      matching.BindNull(5);
    }
    for (wxString& version : VersionsOf(matching)) identity.versions.push_back(std::move(version));
  }
  // Each query sorts only within its own set of ranges, so the joined list needs a sort of its
  // own: one set giving "B" and the next "a" ends as "a", "B".
  std::sort(identity.versions.begin(), identity.versions.end(),
            [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
  return identity;
}

}  // namespace

// Works on a game already in memory. With nothing recorded for its size, and `everyFingerprint`
// off, no hash is computed at all.
GameIdentity IdentifyGame(wxSQLite3Database& db, const std::string& bytes, bool everyFingerprint) {
  return Identify(
      db, bytes.size(), ReadPeStamp(bytes),
      [&bytes](const std::vector<std::vector<FieldRange>>& rangeSets) {
        return HashEach(bytes, rangeSets);
      },
      everyFingerprint);
}

// Hashes through the open reader instead of loading the game first. A file that cannot be opened
// throws with the reader's own message.
GameIdentity IdentifyGameFile(wxSQLite3Database& db, const wxString& path,
                              bool everyFingerprint) {
  FileReader file;
  wxString error;
  if (!file.Open(path, error)) throw std::runtime_error(error.utf8_str().data());
  return Identify(
      db, file.Size(), ReadPeStamp(file, error),
      [&file](const std::vector<std::vector<FieldRange>>& rangeSets) {
        return HashFile(file, rangeSets);
      },
      everyFingerprint);
}

// Without a recorded build or readable offsets there are no grounds for comparing, and the restore
// runs without the extra test. The recorded fingerprint itself is not used: backup and game are
// compared with each other.
RestoreOutcome RestoreOriginalBuild(wxSQLite3Database& db, const wxString& version,
                                    const wxString& path) {
  const std::optional<VersionBuild> recorded = ReadVersionBuild(db, version);
  const std::optional<std::vector<wxString>> offsets = ReadOffsets(db, nullptr, version);
  if (!recorded || !offsets) return RestoreOriginal(path);
  const std::vector<FieldRange> ranges = FieldRangesOf(*offsets);
  // The callback answers with nothing when the backup passes as the game's original, and otherwise
  // with a text saying how they differ. It refers to the local `ranges`, so it must not be kept
  // beyond this call.
  return RestoreOriginal(path, [&ranges](const std::string& backup, const std::string& game) {
    const BuildFingerprint backupPrint = FingerprintOf(backup, ranges);
    const BuildFingerprint gamePrint = FingerprintOf(game, ranges);
    if (backupPrint == gamePrint) return std::optional<wxString>();
    // A game changed by another tool keeps its build stamp: the backup is still its original.
    if (backupPrint.pe && backupPrint.pe == gamePrint.pe) return std::optional<wxString>();
    // Reached when the fingerprints differ and no shared stamp vouches for the backup; two files
    // that both lack a stamp come here too, since that proves nothing. Differing stamps are the
    // clearer reason and go first, with the fingerprints as the fallback.
    if (std::optional<wxString> stamps = DifferentPeStamps(backup, game)) return stamps;
    return std::optional<wxString>(wxString::Format("its fingerprint is %s, the game's %s",
                                                    ShortSha256(backupPrint.sha256),
                                                    ShortSha256(gamePrint.sha256)));
  });
}

}  // namespace voraroz
