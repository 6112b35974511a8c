/*
 * Reads and writes one number in the application's configuration. Reading turns a missing or
 * out-of-range value into the default, while writing moves it to the nearest bound, so 0 is stored
 * as 1.
 */
#include "window/history_setting.h"

#include "store/history_tables.h"

#include <wx/config.h>

#include <algorithm>

namespace voraroz {
namespace {

const char kHistoryLimitKey[] = "/History/EntriesPerVersion";

}  // namespace

int HistoryLimitSetting() {
  long limit = kDefaultHistoryLimit;
  if (!wxConfigBase::Get()->Read(kHistoryLimitKey, &limit)) return kDefaultHistoryLimit;
  // Not clamped as on writing: a stored 20000 gives the default, not 10000.
  if (limit < kFewestHistoryEntries || limit > kMostHistoryEntries) return kDefaultHistoryLimit;
  return static_cast<int>(limit);
}

void SetHistoryLimitSetting(int limit) {
  wxConfigBase::Get()->Write(kHistoryLimitKey,
                             std::clamp(limit, kFewestHistoryEntries, kMostHistoryEntries));
}

}  // namespace voraroz
