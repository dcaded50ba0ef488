#include "data/backup/backup.h"

#include "data/backup/gbak_run.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/sql_names.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLockFile>

#include <memory>

namespace backup {

namespace {

// Counts the tables of gbak's verbose output: first it names each table ("writing table X",
// "restoring table X"), then it moves the rows table by table ("writing data for table X",
// "restoring data for table X").
class ProgressReader {
public:
    ProgressReader(const QString& stage, const ProgressHandler& handler) : m_handler(handler) {
        m_progress.stage = stage;
    }

    void operator()(const QString& line) {
        if (!m_handler)
            return;
        static const QRegularExpression tableLine(QStringLiteral("^(writing|restoring) table (\\S+)"));
        static const QRegularExpression dataLine(
            QStringLiteral("^(writing|restoring) data for table (\\S+)"));
        if (const auto m = dataLine.match(line); m.hasMatch()) {
            // The table in hand is done when the next one starts.
            if (!m_progress.table.isEmpty())
                ++m_progress.tablesDone;
            m_progress.table = m.captured(2);
        } else if (const auto t = tableLine.match(line); t.hasMatch() && m_progress.table.isEmpty()) {
            // The list is counted until the rows begin; a relation named later (a view) would only
            // move the bar back.
            ++m_progress.tables;
        }
        m_handler(m_progress);
    }

    void finish() {
        if (!m_handler)
            return;
        m_progress.tablesDone = m_progress.tables;
        m_handler(m_progress);
    }

private:
    const ProgressHandler& m_handler;
    Progress m_progress;
};

GbakRun gbak(const QStringList& arguments, const DbCredentials& credentials, const QString& stage,
             const ProgressHandler& progress) {
    ProgressReader reader(stage, progress);
    GbakRun run = runGbak(arguments, credentials, [&](const QString& line) { reader(line); });
    if (run.ok)
        reader.finish();
    return run;
}

// A name for work in progress in the folder of the finished file: hidden, and renamed to the
// finished name only when complete.
QString workingName(const QString& finalPath) {
    const QFileInfo info(finalPath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// The trial restore of a backup, beside its working file, so that a run killed while checking
// leaves it where the next run clears it.
QString trialName(const QString& working) { return working + QStringLiteral(".check.fdb"); }

// The claim on a working file: a lock file beside it that names the process writing it. Only the
// holder of the claim writes, renames or removes the working file and its trial restore; a
// claim whose process is gone (killed) is taken over, and what it left is cleared first.
class WorkClaim {
public:
    explicit WorkClaim(const QString& working) : m_working(working), m_lock(working + QStringLiteral(".lock")) {
        m_lock.setStaleLockTime(0); // stale only when its process is gone, however long it works
    }
    // False when a live run holds the working file; nothing is touched then.
    bool take() {
        if (!m_lock.tryLock(0))
            return false;
        clearLeftovers(); // a working file found now is a dead run's
        return true;
    }
    void clearLeftovers() const {
        QFile::remove(m_working);
        QFile::remove(trialName(m_working));
    }

private:
    QString m_working;
    QLockFile m_lock;
};

// Working files of backups in the folder whose writer is gone (a killed run): removed, with their
// trial restores and locks. A live run's claim keeps its files.
void clearDeadBackups(const QString& dir) {
    QStringList working;
    for (const QString& name :
         QDir(dir).entryList({QStringLiteral(".*.fbk.part"), QStringLiteral(".*.fbk.part.lock"),
                              QStringLiteral(".*.fbk.part.check.fdb")},
                             QDir::Files | QDir::Hidden)) {
        const QString part = name.left(name.indexOf(QStringLiteral(".fbk.part")) + 9);
        if (!working.contains(part))
            working << part;
    }
    for (const QString& part : working) {
        WorkClaim claim(QDir(dir).filePath(part));
        claim.take(); // released (its lock removed) as it goes out of scope
    }
}

// The backup's name in the folder and the claim on its working file: the first name that is
// neither a finished backup nor another live run's work.
QString claimFreeName(const QString& dir, const QString& name, std::unique_ptr<WorkClaim>& claim) {
    const QFileInfo info(name);
    for (int n = 1;; ++n) {
        const QString candidate =
            n == 1 ? dir + u'/' + name
                   : dir + u'/' + info.completeBaseName() + u'_' + QString::number(n) + u'.' + info.suffix();
        if (QFileInfo::exists(candidate))
            continue;
        auto taken = std::make_unique<WorkClaim>(workingName(candidate));
        if (!taken->take())
            continue;
        if (QFileInfo::exists(candidate)) // finished by another run meanwhile
            continue;
        claim = std::move(taken);
        return candidate;
    }
}

// The backup holds every figure of the office; like the logs, it is readable by its owner only.
void makePrivate(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Firebird reads a ':' in a location as the end of a host's name, gbak too: a file of this
// machine whose path holds one cannot be backed up or restored into.
const QString kColonInPath =
    QStringLiteral("Firebird принимает путь с двоеточием за адрес сервера; переименуйте файл или папку: ");

// The restore that makes a new file: -c refuses a file that exists.
QStringList restoreArguments(const QString& backupFile, const QString& target) {
    return {QStringLiteral("-c"), QStringLiteral("-v"), backupFile, target};
}

} // namespace

QString databaseStem(const QString& database) {
    QString path = database;
    if (isServerPath(path))
        path = databaseFilePart(path);
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString file = path.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString stem = dot > 0 ? file.left(dot) : file;
    return stem.isEmpty() ? QStringLiteral("database") : stem;
}

QString backupFileName(const QString& database, const QDateTime& at) {
    return databaseStem(database) + u'_' + at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
           QStringLiteral(".fbk");
}

DatabaseCheck checkDatabase(const QString& database, const DbCredentials& credentials) {
    fb::Attachment attachment = fb::Attachment::open(database, credentials);
    fb::Transaction transaction;
    transaction.start(attachment, fb::TxMode::Browse);
    fb::Query query;
    query.bindTo(attachment, transaction);
    const fb::Table tables = query.fetchAll(QStringLiteral(
        "select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
        "and rdb$view_blr is null order by 1"));
    DatabaseCheck check;
    QStringList names;
    for (const fb::Row& row : tables.rows)
        names << row[0].toString().toUpper();
    check.tables = int(names.size());
    for (const QString& name : names)
        check.rows += query.scalar(QStringLiteral("select count(*) from ") + checkedName(name)).toInt();
    if (names.contains(QStringLiteral("SPR_UNIVER")) && names.contains(QStringLiteral("PERSONAL"))) {
        check.kind = DatabaseKind::Main;
        check.schemaVersion =
            query.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString().trimmed();
    } else if (names.contains(QStringLiteral("KLADR_FULL")) && names.contains(QStringLiteral("STREET"))) {
        check.kind = DatabaseKind::Classifier;
    }
    query.close();
    transaction.commit();
    return check;
}

BackupResult backupDatabase(const BackupRequest& request, const ProgressHandler& progress) {
    BackupResult result;
    if (!isServerPath(request.database) && request.database.contains(u':')) {
        result.error = kColonInPath + request.database;
        return result;
    }
    if (request.outDir.isEmpty() || !QDir().mkpath(request.outDir)) {
        result.error = QStringLiteral("нет папки для резервных копий: ") + request.outDir;
        return result;
    }
    const QString dir = QDir(request.outDir).absolutePath();
    clearDeadBackups(dir);
    std::unique_ptr<WorkClaim> claim;
    const QString finalPath = claimFreeName(dir, backupFileName(request.database, request.at), claim);
    const QString working = workingName(finalPath);
    auto fail = [&](const QString& why) {
        claim->clearLeftovers();
        result.error = why;
        return result;
    };

    QElapsedTimer timer;
    timer.start();
    const GbakRun written = gbak({QStringLiteral("-b"), QStringLiteral("-v"), request.database, working},
                                 request.credentials, QStringLiteral("Копирование"), progress);
    if (!written.ok)
        return fail(QStringLiteral("копия не создана: ") + written.error);
    makePrivate(working);
    result.backupMs = timer.restart();

    // A backup is only worth keeping if it restores: restore it beside itself, hidden, and open it.
    const QString trial = trialName(working);
    const GbakRun restored = gbak(restoreArguments(working, trial), request.credentials,
                                  QStringLiteral("Проверка копии"), progress);
    if (!restored.ok)
        return fail(QStringLiteral("копия не восстанавливается: ") + restored.error);
    try {
        result.check = checkDatabase(trial, request.credentials);
    } catch (const fb::DbError& e) {
        return fail(QStringLiteral("восстановленная из копии база не открывается: ") + e.message());
    }
    result.verifyMs = timer.elapsed();
    QFile::remove(trial);

    if (!QFile::rename(working, finalPath))
        return fail(QStringLiteral("копия не переименована в ") + finalPath);
    result.file = finalPath;
    result.size = QFileInfo(finalPath).size();
    return result;
}

RestoreResult restoreDatabase(const RestoreRequest& request, const ProgressHandler& progress) {
    RestoreResult result;
    if (isServerPath(request.target)) {
        result.error =
            QStringLiteral("база на сервере восстанавливается на самом сервере: ") + request.target;
        return result;
    }
    if (request.target.contains(u':')) {
        result.error = kColonInPath + request.target;
        return result;
    }
    if (!QFileInfo(request.backupFile).isFile()) {
        result.error = QStringLiteral("нет файла резервной копии: ") + request.backupFile;
        return result;
    }
    const QFileInfo target(request.target);
    if (target.exists()) {
        result.error =
            QStringLiteral("файл уже существует, восстановление в него не выполняется: ") + request.target;
        return result;
    }
    if (!QDir().mkpath(target.absolutePath())) {
        result.error = QStringLiteral("нет папки ") + target.absolutePath();
        return result;
    }
    const QString finalPath = target.absoluteFilePath();
    const QString working = workingName(finalPath);
    // A refusal touches nothing: the working file is another run's until the claim is ours.
    WorkClaim claim(working);
    if (!claim.take()) {
        result.error = QStringLiteral("восстановление в этот файл уже идет: ") + working;
        return result;
    }
    auto fail = [&](const QString& why) {
        claim.clearLeftovers();
        result.error = why;
        return result;
    };
    if (QFileInfo::exists(finalPath))
        return fail(QStringLiteral("файл уже существует, восстановление в него не выполняется: ") + request.target);

    QElapsedTimer timer;
    timer.start();
    const GbakRun run = gbak(restoreArguments(request.backupFile, working), request.credentials,
                             QStringLiteral("Восстановление"), progress);
    if (!run.ok)
        return fail(QStringLiteral("резервная копия не восстанавливается: ") + run.error);
    try {
        result.check = checkDatabase(working, request.credentials);
    } catch (const fb::DbError& e) {
        return fail(QStringLiteral("восстановленная база не открывается: ") + e.message());
    }
    if (result.check.kind == DatabaseKind::Unknown)
        return fail(QStringLiteral("в копии нет ни основной базы, ни базы КЛАДР"));
    // The name is taken only now; a target that appeared meanwhile is not replaced.
    if (QFileInfo::exists(finalPath) || !QFile::rename(working, finalPath))
        return fail(QStringLiteral("восстановленная база не переименована в ") + finalPath);
    result.restoreMs = timer.elapsed();
    result.target = finalPath;
    return result;
}

} // namespace backup
