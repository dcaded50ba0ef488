#pragma once

#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/kept_statements.h"

#include <QString>

#include <functional>

class TDM;

// The message every failed write shows.
inline const QString kRollbackMessage =
    QStringLiteral("При выполнении проводки произошла непредвиденная ошибка!\r\nСовершен откат");

// What a write that lost the server says, instead of its own failure text: the connection was
// made again (the action can be repeated at once: what was typed is still in the window), or the
// server does not answer yet.
inline const QString kReconnectedText = QStringLiteral(
    "Связь с сервером базы данных прерывалась и восстановлена. Действие не выполнено; введённое "
    "осталось в окне - повторите его.");
inline const QString kConnectionLostText = QStringLiteral(
    "Нет связи с сервером базы данных. Действие не выполнено; введённое осталось в окне - "
    "повторите его, когда сервер снова будет доступен.");

// The statements of one unit of work: everything runs in one write transaction that is
// committed at the end, or rolled back as a whole when any statement fails.
class UnitOfWork {
public:
    // `kept` holds the statements the unit keeps prepared for later units (none: every statement
    // is prepared afresh); `beforeDdl` runs before a DDL statement (it drops kept statements).
    UnitOfWork(fb::Attachment& attachment, fb::Transaction& transaction, fb::Query& writer,
               KeptStatements* kept = nullptr, std::function<void()> beforeDdl = {});

    // INSERT, UPDATE, DELETE or DDL through the unit's write statement.
    void exec(const QString& sql, const fb::Params& params = {});
    // Reads inside the unit (they see what the unit wrote so far).
    fb::Table select(const QString& sql, const fb::Params& params = {});
    fb::Value scalar(const QString& sql, const fb::Params& params = {});
    // The same through statements kept prepared from one unit to the next, for the statements a
    // frequent write runs every time. Only permanent tables, values as parameters (see
    // KeptStatements).
    void execKept(const QString& sql, const fb::Params& params = {});
    fb::Table selectKept(const QString& sql, const fb::Params& params = {});
    fb::Value scalarKept(const QString& sql, const fb::Params& params = {});
    // A new key: the largest key of the table plus 1 (1 for an empty table), read inside the
    // unit so that the insert that uses it commits or fails together with the read.
    int nextKey(const QString& table, const QString& column = QStringLiteral("IDN"));

    // The text of the statement that ran last (the one that failed, when the unit fails).
    QString lastSql() const { return m_lastSql; }

private:
    fb::Query& m_writer;
    fb::Query m_reader;
    KeptStatements* m_kept;
    std::function<void()> m_beforeDdl;
    QString m_lastSql;

    fb::Query& kept(const QString& sql);
};

// The data module: the one owner of the two databases, their transactions and the scratch
// statements every window borrows. Browsing runs in Trans1 (read committed, kept open for the
// whole run); every write is a unit of work in Trans2.
class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // The module of the running program (null before the first connection).
    static TDM* current();
    static void setCurrent(TDM* dm);

    void openMain(const QString& path, const fb::Credentials& credentials);
    void openKladr(const QString& path, const fb::Credentials& credentials);
    void closeMain();
    void closeKladr();

    // Seconds a unit of work waits for a row that another workstation is changing before it fails.
    // 0: a unit that meets such a row fails at once.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    int lockTimeout() const { return m_lockTimeout; }

    // Whether the main database is reached through a Firebird server ("host:path"), so that other
    // workstations may be connected to it at the same time.
    bool mainOnServer() const { return m_mainOnServer; }

    using Work = std::function<void(UnitOfWork&)>;
    // Runs `work` as one unit of work on the main database. On any error: rolls back, shows
    // `failureText` and writes the failed statement to the error log. Returns whether it committed.
    bool runUnit(const Work& work, const QString& failureText = kRollbackMessage);
    // The same on the classifier database (Trans_Kladr, S_Kladr).
    bool runKladrUnit(const Work& work, const QString& failureText = kRollbackMessage);
    // As runUnit, but for callers that report failures themselves: rolls back, writes the error
    // log and rethrows the error without showing anything.
    void runUnitOrThrow(const Work& work);

    // Frees the prepared statements of the scratch queries and restarts the browse transaction,
    // so that DDL on the objects they referred to (dropping a per-year view) does not find them
    // in use. Queries the caller owns over such objects must be closed by the caller.
    void releaseScratchStatements();

    // After a failure that lost the connection (the server stopped, restarted or became
    // unreachable): opens the main database again with the path and account it was last opened
    // with, every statement and transaction of the module bound afresh. True when it answers
    // again; then `onReconnected` runs (the main window reads its lists again). The session's
    // employer, year and month are the program's and stay as they are.
    bool reconnectMain();
    std::function<void()> onReconnected;

    fb::Attachment Database;
    fb::Attachment Kladr;

    fb::Transaction Trans1;      // Database: browse and lookups
    fb::Transaction Trans2;      // Database: one unit of work at a time
    fb::Transaction Tr_Kladr;    // Kladr: browse
    fb::Transaction Trans_Kladr; // Kladr: writes and lookups

    fb::Query Temp, Temp2, Temp3; // Database/Trans1 lookups
    fb::Query Save_Upd;           // Database/Trans2 writes
    fb::Query Temp_Kladr;         // Kladr/Trans_Kladr lookups
    fb::Query S_Kladr;            // Kladr/Trans_Kladr writes

    // Lookups in Trans1 (as through Temp) through statements kept prepared, for the reads a
    // frequent operation runs every time. Only permanent tables, values as parameters (see
    // KeptStatements).
    fb::Table fetchKept(const QString& sql, const fb::Params& params = {});
    fb::Value scalarKept(const QString& sql, const fb::Params& params = {});

private:
    int m_lockTimeout = 10;
    QString m_mainPath;
    fb::Credentials m_mainCredentials;
    bool m_mainOnServer = false;
    KeptStatements m_keptReads;  // Database/Trans1
    KeptStatements m_keptWrites; // Database/Trans2: what units keep prepared

    void releaseKeptStatements();

    void runOn(fb::Attachment& db, fb::Transaction& tx, fb::Query& writer, const Work& work, bool quiet,
               const QString& failureText, bool* ok);
};
