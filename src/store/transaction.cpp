#include "store/transaction.h"

#include <wx/wxsqlite3.h>

namespace voraroz {

Transaction::Transaction(wxSQLite3Database& db, Kind kind) : m_db(db) {
  m_db.Begin(kind == Kind::Immediate ? WXSQLITE_TRANSACTION_IMMEDIATE
                                     : WXSQLITE_TRANSACTION_DEFERRED);
  m_active = true;
}

Transaction::~Transaction() {
  if (m_active) RollBackQuietly();
}

void Transaction::Commit() {
  try {
    m_db.Commit();
    m_active = false;
  } catch (...) {
    RollBackQuietly();
    throw;
  }
}

void Transaction::RollBackQuietly() {
  m_active = false;
  try {
    // After some failures (a full disk, an I/O error) the engine has rolled back already.
    if (m_db.IsOpen() && !m_db.GetAutoCommit()) m_db.Rollback();
  } catch (...) {
    // The first failure is the one that counts.
  }
}

}  // namespace voraroz
