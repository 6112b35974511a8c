#pragma once
// The user's setting of how many history entries each version (and each custom patch table)
// keeps. It lives with the window's other settings, where the desktop keeps them; every write the
// window makes that keeps a history entry prunes to it.

namespace voraroz {

/// The fewest and the most entries the setting takes. At least one is always kept: a limit of
/// none would throw the whole history away at the next Save.
constexpr int kFewestHistoryEntries = 1;
constexpr int kMostHistoryEntries = 10000;

/// The number of entries to keep per version: the setting, or kDefaultHistoryLimit when it is
/// missing or out of range.
int HistoryLimitSetting();
/// Stores `limit` (brought into range) as the setting.
void SetHistoryLimitSetting(int limit);

}  // namespace voraroz
