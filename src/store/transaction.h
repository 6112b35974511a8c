#pragma once
// One database transaction that reports the first failure. The wrapper's own transaction class
// rolls back when its commit fails and lets the rollback's complaint ("cannot rollback - no
// transaction is active") replace the reason, or, when the rollback succeeds, hides the failure
// altogether. This one keeps the commit's own error and never lets a rollback speak over it.

class wxSQLite3Database;

namespace voraroz {

class Transaction final {
 public:
  enum class Kind {
    Deferred,   ///< takes locks as statements need them
    Immediate,  ///< takes the write lock at once: what is read inside stays true until commit
  };

  /// Begins the transaction; throws when it cannot.
  explicit Transaction(wxSQLite3Database& db, Kind kind = Kind::Deferred);
  /// Rolls back when not committed; a rollback that fails is ignored (the engine has ended the
  /// transaction itself).
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// Commits. On failure the transaction is rolled back (when the engine has not done so) and the
  /// commit's own error is thrown.
  void Commit();

 private:
  void RollBackQuietly();

  wxSQLite3Database& m_db;
  bool m_active = false;
};

}  // namespace voraroz
