#include "data/TDM.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "data/fb/db_error.h"
#include "data/sql_names.h"

#include <optional>

namespace {
TDM* g_current = nullptr;
}

UnitOfWork::UnitOfWork(fb::Attachment& attachment, fb::Transaction& transaction, fb::Query& writer)
    : m_writer(writer) {
    m_reader.bindTo(attachment, transaction);
}

void UnitOfWork::exec(const QString& sql, const fb::Params& params) {
    m_lastSql = sql;
    m_writer.execute(sql, params);
}

fb::Table UnitOfWork::select(const QString& sql, const fb::Params& params) {
    m_lastSql = sql;
    return m_reader.fetchAll(sql, params);
}

fb::Value UnitOfWork::scalar(const QString& sql, const fb::Params& params) {
    m_lastSql = sql;
    return m_reader.scalar(sql, params);
}

int UnitOfWork::nextKey(const QString& table, const QString& column) {
    const QString sql = QStringLiteral("select max(%1) from %2").arg(checkedName(column), checkedName(table));
    return int(scalar(sql).toInt()) + 1; // max of an empty table is NULL, read as 0
}

TDM::TDM() = default;

TDM::~TDM() {
    if (g_current == this)
        g_current = nullptr;
    closeKladr();
    closeMain();
}

TDM* TDM::current() { return g_current; }
void TDM::setCurrent(TDM* dm) { g_current = dm; }

void TDM::openMain(const QString& path, const fb::Credentials& credentials) {
    closeMain();
    Database = fb::Attachment::open(path, credentials);
    Trans1.start(Database, fb::TxMode::Browse);
    for (fb::Query* q : {&Temp, &Temp2, &Temp3})
        q->bindTo(Database, Trans1);
    Save_Upd.bindTo(Database, Trans2);
}

void TDM::openKladr(const QString& path, const fb::Credentials& credentials) {
    closeKladr();
    Kladr = fb::Attachment::open(path, credentials);
    Tr_Kladr.start(Kladr, fb::TxMode::Browse);
    Temp_Kladr.bindTo(Kladr, Trans_Kladr);
    S_Kladr.bindTo(Kladr, Trans_Kladr);
}

void TDM::closeMain() {
    // Statements go first: they belong to the attachment.
    for (fb::Query* q : {&Temp, &Temp2, &Temp3, &Save_Upd})
        *q = fb::Query();
    Trans2.rollback();
    Trans1.rollback();
    Database.close();
}

void TDM::closeKladr() {
    for (fb::Query* q : {&Temp_Kladr, &S_Kladr})
        *q = fb::Query();
    Trans_Kladr.rollback();
    Tr_Kladr.rollback();
    Kladr.close();
}

void TDM::releaseScratchStatements() {
    for (fb::Query* q : {&Temp, &Temp2, &Temp3})
        q->bindTo(Database, Trans1);
    // The browse transaction keeps every object its statements touched in use until it ends; it
    // is read-only, so ending it loses nothing.
    if (Database.isOpen()) {
        Trans1.rollback();
        Trans1.start(Database, fb::TxMode::Browse);
    }
}

void TDM::runOn(fb::Attachment& db, fb::Transaction& tx, fb::Query& writer, const Work& work, bool quiet,
                const QString& failureText, bool* ok) {
    *ok = false;
    if (tx.isActive())
        throw fb::DbError(QStringLiteral("a unit of work is already running"));
    std::optional<UnitOfWork> unit;
    try {
        tx.start(db, fb::TxMode::Write, m_lockTimeout);
        writer.bindTo(db, tx);
        unit.emplace(db, tx, writer);
        work(*unit);
        writer.close();
        tx.commit();
        *ok = true;
        return;
    } catch (const std::exception& error) {
        writer.close();
        tx.rollback();
        QString failed = unit ? unit->lastSql() : QString();
        if (auto dbError = dynamic_cast<const fb::DbError*>(&error); dbError && !dbError->sql().isEmpty())
            failed = dbError->sql();
        // The outcome is known now; the log is written after it and cannot change it (a log
        // that cannot be written is told once and the failure is still reported below).
        WriteErrorLog(failed.isEmpty() ? QString::fromUtf8(error.what()) : failed);
        if (!failed.isEmpty())
            WriteErrorLog(QString::fromUtf8(error.what()));
        if (quiet)
            throw;
        Dialogs::current().message(failureText);
    }
}

bool TDM::runUnit(const Work& work, const QString& failureText) {
    bool ok = false;
    runOn(Database, Trans2, Save_Upd, work, false, failureText, &ok);
    return ok;
}

bool TDM::runKladrUnit(const Work& work, const QString& failureText) {
    bool ok = false;
    runOn(Kladr, Trans_Kladr, S_Kladr, work, false, failureText, &ok);
    return ok;
}

void TDM::runUnitOrThrow(const Work& work) {
    bool ok = false;
    runOn(Database, Trans2, Save_Upd, work, true, kRollbackMessage, &ok);
}
