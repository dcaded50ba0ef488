/*
 * Owns one engine transaction interface for its lifetime. Start builds a parameter block for the
 * mode. Commit and rollback end the transaction and clear the handle, and the destructor rolls
 * back whatever is still active. Each call that reaches the engine counts one request before it is
 * made, whether or not the call succeeds.
 */
#include "data/fb/transaction.h"

#include "data/fb/api.h"
#include "data/fb/attachment.h"
#include "data/fb/request_count.h"

namespace fb {

using namespace Firebird;
using detail::guarded;
using detail::util;

Transaction::~Transaction() { rollback(); }

Transaction::Transaction(Transaction&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }

Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        // The transaction being replaced is rolled back, not committed, before this object takes
        // over the other's handle.
        rollback();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

void Transaction::start(Attachment& attachment, TxMode mode, int lockTimeoutSeconds) {
    if (m_handle)
        throw DbError(QStringLiteral("transaction already started"));
    if (!attachment.isOpen())
        throw DbError(QStringLiteral("database is not open"));
    detail::countRequest();
    m_handle = guarded([&](ThrowStatusWrapper* st) {
        IXpbBuilder* tpb = util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        if (mode == TxMode::Browse) {
            tpb->insertTag(st, isc_tpb_read);
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
            tpb->insertTag(st, isc_tpb_nowait);
        } else {
            tpb->insertTag(st, isc_tpb_write);
            tpb->insertTag(st, isc_tpb_concurrency);
            // For example 10 seconds gives wait plus a lock timeout of 10, while 0 or a negative
            // value gives nowait. Browse ignores the timeout.
            if (lockTimeoutSeconds > 0) {
                tpb->insertTag(st, isc_tpb_wait);
                tpb->insertInt(st, isc_tpb_lock_timeout, lockTimeoutSeconds);
            } else {
                tpb->insertTag(st, isc_tpb_nowait);
            }
        }
        ITransaction* result = nullptr;
        // The builder is disposed on both the failing and the succeeding path.
        try {
            result = attachment.handle()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return result;
    });
}

void Transaction::commit() {
    if (!m_handle)
        throw DbError(QStringLiteral("no active transaction to commit"));
    detail::countRequest();
    // A failed commit throws before the handle is cleared, so the transaction stays active and the
    // destructor later rolls it back.
    guarded([&](ThrowStatusWrapper* st) { m_handle->commit(st); });
    m_handle = nullptr; // a successful commit releases the interface
}

void Transaction::rollback() {
    if (!m_handle)
        return;
    ITransaction* handle = m_handle;
    // Clearing the handle first leaves the object inactive even when the rollback fails; on that
    // failure the interface is released instead.
    m_handle = nullptr;
    detail::countRequest();
    try {
        guarded([&](ThrowStatusWrapper* st) { handle->rollback(st); });
    } catch (const DbError&) {
        handle->release();
    }
}

} // namespace fb
