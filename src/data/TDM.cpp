#include "data/TDM.h"

#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "data/fb/db_error.h"
#include "data/sql_names.h"

#include <optional>

namespace {
TDM* g_current = nullptr;
}

namespace {

// Whether a statement changes the database's objects (the kept statements must go first: they
// hold the objects they name in use, and would run on with the old definitions).
bool isDdl(const QString& sql) {
    static const QLatin1String kVerbs[] = {QLatin1String("create"), QLatin1String("alter"), QLatin1String("drop"),
                                           QLatin1String("recreate"), QLatin1String("comment"), QLatin1String("grant"),
                                           QLatin1String("revoke"), QLatin1String("declare")};
    const QString text = sql.trimmed();
    for (const QLatin1String& verb : kVerbs)
        if (text.startsWith(verb, Qt::CaseInsensitive) &&
            (text.size() == verb.size() || text.at(verb.size()).isSpace()))
            return true;
    return false;
}

} // namespace

UnitOfWork::UnitOfWork(fb::Attachment& attachment, fb::Transaction& transaction, fb::Query& writer,
                       KeptStatements* kept, std::function<void()> beforeDdl)
    : m_writer(writer), m_kept(kept), m_beforeDdl(std::move(beforeDdl)) {
    m_reader.bindTo(attachment, transaction);
}

void UnitOfWork::exec(const QString& sql, const fb::Params& params) {
    m_lastSql = sql;
    if (m_beforeDdl && isDdl(sql))
        m_beforeDdl();
    m_writer.execute(sql, params);
}

fb::Query& UnitOfWork::kept(const QString& sql) {
    m_lastSql = sql;
    return m_kept ? (*m_kept)(sql) : m_reader;
}

void UnitOfWork::execKept(const QString& sql, const fb::Params& params) {
    if (!m_kept)
        return exec(sql, params);
    kept(sql).execute(sql, params);
}

fb::Table UnitOfWork::selectKept(const QString& sql, const fb::Params& params) {
    return kept(sql).fetchAll(sql, params);
}

fb::Value UnitOfWork::scalarKept(const QString& sql, const fb::Params& params) {
    return kept(sql).scalar(sql, params);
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
    m_mainPath = path;
    m_mainCredentials = credentials;
    Database = fb::Attachment::open(path, credentials);
    m_mainOnServer = isServerPath(path);
    Trans1.start(Database, fb::TxMode::Browse);
    for (fb::Query* q : {&Temp, &Temp2, &Temp3})
        q->bindTo(Database, Trans1);
    Save_Upd.bindTo(Database, Trans2);
    m_keptReads.bindTo(Database, Trans1);
    m_keptWrites.bindTo(Database, Trans2);
}

bool TDM::reconnectMain() {
    if (m_mainPath.isEmpty())
        return false;
    try {
        openMain(m_mainPath, m_mainCredentials);
    } catch (const fb::DbError& e) {
        WriteErrorLog(QStringLiteral("повторное подключение не удалось: ") + e.message().simplified());
        closeMain();
        return false;
    }
    WriteErrorLog(QStringLiteral("подключение к ") + m_mainPath + QStringLiteral(" восстановлено"));
    if (onReconnected)
        onReconnected();
    return true;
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
    releaseKeptStatements();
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

fb::Table TDM::fetchKept(const QString& sql, const fb::Params& params) {
    return m_keptReads(sql).fetchAll(sql, params);
}

fb::Value TDM::scalarKept(const QString& sql, const fb::Params& params) {
    return m_keptReads(sql).scalar(sql, params);
}

void TDM::releaseKeptStatements() {
    m_keptReads.clear();
    m_keptWrites.clear();
}

void TDM::releaseScratchStatements() {
    releaseKeptStatements();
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
        const bool main = &db == &Database;
        unit.emplace(db, tx, writer, main ? &m_keptWrites : nullptr, [this] { releaseKeptStatements(); });
        work(*unit);
        writer.close();
        tx.commit();
        *ok = true;
        return;
    } catch (const std::exception& error) {
        writer.close();
        if (&db == &Database)
            m_keptWrites.closeCursors();
        tx.rollback();
        QString failed = unit ? unit->lastSql() : QString();
        const auto* dbError = dynamic_cast<const fb::DbError*>(&error);
        if (dbError && !dbError->sql().isEmpty())
            failed = dbError->sql();
        // The outcome is known now; the log is written after it and cannot change it (a log
        // that cannot be written is told once and the failure is still reported below).
        WriteErrorLog(failed.isEmpty() ? QString::fromUtf8(error.what()) : failed);
        if (!failed.isEmpty())
            WriteErrorLog(QString::fromUtf8(error.what()));
        // A lost server fails every later unit too until the module connects again: it does so
        // now, and the clerk learns which of the two it is rather than a plain rollback. The
        // unit's own statements belong to the old connection and go first.
        std::optional<bool> reconnected;
        if (&db == &Database && dbError && dbError->connectionLost()) {
            unit.reset();
            reconnected = reconnectMain();
        }
        if (quiet)
            throw;
        QString shown = !reconnected ? failureText : *reconnected ? kReconnectedText : kConnectionLostText;
        // A text the database cannot keep is the user's to mend: he learns which it is.
        if (!reconnected && dbError && !dbError->unstorableText().isEmpty())
            shown += QStringLiteral("\r\n") + dbError->unstorableText();
        Dialogs::current().message(shown);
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
