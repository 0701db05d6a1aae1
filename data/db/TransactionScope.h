#pragma once

class TCorvanaDB;

// Keeps a unit of work in one transaction. Begins one unless the connection is already in
// a transaction (then the work joins the caller's, which the caller commits or rolls back).
// A transaction this scope began and did not commit is rolled back when the scope ends;
// the error that ended the work is the one that propagates, so a failed rollback is not
// reported.
class TransactionScope {
public:
    explicit TransactionScope(TCorvanaDB &db);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    // Commits the transaction this scope began; a joined one is left to its owner.
    void commit();

private:
    void rollBack() noexcept;

    TCorvanaDB &m_db;
    bool m_own;
    bool m_committed = false;
};
