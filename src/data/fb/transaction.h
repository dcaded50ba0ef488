#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Attachment;

// The two kinds of transaction the program uses.
enum class TxMode {
    // Browse and lookups: read committed, record versions, no waiting, read only (so that a
    // transaction kept open for the whole run holds back no garbage collection).
    Browse,
    // One unit of work: write, snapshot isolation, waiting at most the lock timeout for a row
    // another workstation holds; a conflicting change then fails the unit.
    Write,
};

class Transaction {
public:
    Transaction() = default;
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A write transaction waits up to `lockTimeoutSeconds` for a row another connection holds;
    // 0 means it does not wait at all.
    void start(Attachment& attachment, TxMode mode, int lockTimeoutSeconds = 10);
    void commit();
    void rollback(); // never throws: a failed rollback leaves the work to the server
    bool isActive() const { return m_handle != nullptr; }

    Firebird::ITransaction* handle() const { return m_handle; }

private:
    Firebird::ITransaction* m_handle = nullptr;
};

} // namespace fb
