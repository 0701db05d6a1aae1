/*
 * Ties a transaction to a C++ scope, with ownership decided once, at construction.
 */
#include "db/TransactionScope.h"

#include "db/TCorvanaDB.h"

TransactionScope::TransactionScope(TCorvanaDB &db)
    : m_db(db), m_own(!db.InTransaction())
{
    if (!m_own)
        return;
    try {
        m_db.BeginTrans();
    } catch (...) {
        // The transaction may have begun before a begin handler failed.
        rollBack();
        throw;
    }
}

TransactionScope::~TransactionScope()
{
    if (m_own && !m_committed)
        rollBack();
}

void TransactionScope::commit()
{
    if (m_own)
        m_db.CommitTrans();
    // Reached only if CommitTrans did not throw; otherwise the destructor still tries to roll
    // back.
    m_committed = true;
}

void TransactionScope::rollBack() noexcept
{
    // BeginTrans may have failed before opening anything.
    if (!m_db.InTransaction())
        return;
    try {
        m_db.RollbackTrans();
    } catch (...) {
    }
}
