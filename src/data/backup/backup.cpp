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
#include <QTemporaryDir>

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

// The backup holds every figure of the office; like the logs, it is readable by its owner only.
void makePrivate(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString freeName(const QString& dir, const QString& name) {
    const QFileInfo info(name);
    QString candidate = dir + u'/' + name;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo::exists(workingName(candidate)); ++n)
        candidate = dir + u'/' + info.completeBaseName() + u'_' + QString::number(n) + u'.' + info.suffix();
    return candidate;
}

// The restore that makes a new file: -c refuses a file that exists.
QStringList restoreArguments(const QString& backupFile, const QString& target) {
    return {QStringLiteral("-c"), QStringLiteral("-v"), backupFile, target};
}

} // namespace

QString databaseStem(const QString& database) {
    QString path = database;
    if (isServerPath(path))
        path = path.mid(path.indexOf(u':') + 1);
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

bool isServerPath(const QString& database) {
    // "host:path" or "host/port:path"; a path of this machine never holds a colon here.
    return database.contains(u':');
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
    if (request.outDir.isEmpty() || !QDir().mkpath(request.outDir)) {
        result.error = QStringLiteral("нет папки для резервных копий: ") + request.outDir;
        return result;
    }
    const QString finalPath =
        freeName(QDir(request.outDir).absolutePath(), backupFileName(request.database, request.at));
    const QString working = workingName(finalPath);
    auto fail = [&](const QString& why) {
        QFile::remove(working);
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

    // A backup is only worth keeping if it restores: restore it where nobody looks and open it.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("нет временной папки для проверки копии"));
    const QString trial = scratch.filePath(QStringLiteral("check.fdb"));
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
    auto fail = [&](const QString& why) {
        QFile::remove(working);
        result.error = why;
        return result;
    };
    if (QFileInfo::exists(working))
        return fail(QStringLiteral("восстановление в этот файл уже идет: ") + working);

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
