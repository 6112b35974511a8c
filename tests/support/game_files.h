#pragma once
// Stand-ins for the game executable, built by the tests: a few KB with an MZ and PE header, a
// pattern of bytes that differs from build to build, and a small version whose fields lie in
// the first KB, so that builds, patches and checks run on real files in a moment.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxSQLite3Database;

namespace voraroz::testing {

/// Where the small version's fields begin, and the size of a stand-in game.
constexpr std::uint32_t kSmallFieldsAt = 0x400;
constexpr std::size_t kStandInSize = 8192;

/// `size` bytes of a pattern chosen by `seed`, beginning with the headers of a 32-bit PE file
/// whose COFF TimeDateStamp is `stamp` and whose SizeOfImage is `size` rounded up to 4 KB.
std::string StandInPe(std::size_t size, std::uint32_t stamp, std::uint32_t seed);

/// A game of the right build for the built-in version, as far as the program can tell: `size`
/// zero bytes with the built-in data set's default values at their default offsets.
std::string BuiltinGame(std::size_t size);

/// `bytes` with preset `preset` of `version` written in, as a patch run would write it.
std::string WithPreset(wxSQLite3Database& db, const wxString& version, long preset,
                       std::string bytes);

/// Makes version `name` from the built-in data set, with offsets for 25 of its fields (14 of
/// them texts: a moth, an item, random and pilot names) laid one after another from
/// kSmallFieldsAt on, and no offset for the others.
void CreateSmallVersion(wxSQLite3Database& db, const wxString& name);

/// The small version's number of text fields.
constexpr std::size_t kSmallTextFields = 14;

}  // namespace voraroz::testing
