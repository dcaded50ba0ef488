// Backup and restore of a demo enterprise's main database: the sizes of the database and of its
// backup, and the times of the backup (with its check by a test restore) and of a restore, beside
// gbak run bare on the same files (no check, no counting) and a plain copy of the database file.
#include "bench_options.h"
#include "cli/cli.h"
#include "core/registry.h"
#include "data/backup/backup.h"
#include "data/backup/gbak_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Converts milliseconds to seconds; for example, 1500 gives 1.5.
double seconds(qint64 ms) {
    return double(ms) / 1000;
}

QString megabytes(qint64 bytes) {
    // Divides by 1 048 576 and keeps one decimal; for example, 5 242 880 bytes prints 5.0 MiB.
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MiB");
}

// Runs work, stores its success in *ok and returns the elapsed milliseconds. ok must point to a
// bool.
qint64 timed(const std::function<bool()>& work, bool* ok) {
    QElapsedTimer timer;
    timer.start();
    *ok = work();
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int employees = 5000, year = 2012;
    QStringList args = app.arguments().mid(1);
    // --database PATH: a demo database made before (the making takes most of a run); it is only read.
    QString given;
    // --database and its value are removed before parseIntOptions, which would reject the unknown
    // name. A --database with no value after it stays in args and therefore leads to the usage
    // message.
    if (const qsizetype at = args.indexOf(QStringLiteral("--database")); at >= 0 && at + 1 < args.size()) {
        given = args.at(at + 1);
        args.remove(at, 2);
    }
    if (!parseIntOptions(args,
                         {{QStringLiteral("--employees"), &employees}, {QStringLiteral("--year"), &year}})) {
        std::fprintf(stderr, "usage: bench_backup_restore [--employees N] [--year Y] [--database PATH]\n");
        return 2;
    }
    QTemporaryDir dir;
    // Settings and logs go into the temporary directory, which is removed when dir is destroyed at
    // the end of main.
    qputenv("VELTRON_HOME", dir.path().toUtf8());
    Registry registry;
    writeRegistryDefaults(registry);
    QTextStream out(stdout);
    QString noise;
    QTextStream quiet(&noise);
    const QString database = given.isEmpty() ? dir.filePath(QStringLiteral("dalver.fdb")) : given;
    QElapsedTimer timer;
    timer.start();
    // With a given database, nothing is created and the employee and year options go unused.
    // Otherwise demo runs only if create-db returned 0, and the output of both goes into noise,
    // which is printed only on failure.
    if (!given.isEmpty()) {
        out << "demo database given: " << database << ", " << megabytes(QFileInfo(database).size()) << "\n";
    } else if (runCli({QStringLiteral("create-db"), QStringLiteral("--main"), database}, quiet, quiet) != 0 ||
               runCli({QStringLiteral("demo"), QStringLiteral("--main"), database,
                       QStringLiteral("--employees"), QString::number(employees), QStringLiteral("--year"),
                       QString::number(year)},
                      quiet, quiet) != 0) {
        out << "the demo database could not be made:\n" << noise << "\n";
        return 1;
    } else {
        out << "demo enterprise: " << employees << " employees, year " << year << ", made in "
            << QString::number(seconds(timer.elapsed()), 'f', 1) << " s; database "
            << megabytes(QFileInfo(database).size()) << "\n";
    }
    out.flush();

    backup::BackupRequest request;
    request.database = database;
    request.outDir = dir.filePath(QStringLiteral("Backup"));
    timer.restart();
    const backup::BackupResult result = backup::backupDatabase(request);
    // backupTotal includes the check by a test restore, whose own time result.verifyMs reports on
    // a separate line.
    const qint64 backupTotal = timer.elapsed();
    if (!result.ok()) {
        out << "backup failed: " << result.error << "\n";
        return 1;
    }
    timer.restart();
    // Restores the backup just made into restored.fdb, timing it separately from the backup.
    const backup::RestoreResult restored =
        backup::restoreDatabase({result.file, dir.filePath(QStringLiteral("restored.fdb")), {}});
    const qint64 restoreTotal = timer.elapsed();
    if (!restored.ok()) {
        out << "restore failed: " << restored.error << "\n";
        return 1;
    }

    // Lower bounds in the same run: gbak alone, and copying the file.
    bool ok = false;
    // The lower bounds run after the full operations, on the same database. The bare restore reads
    // the bare backup, not result.file.
    const QString bare = dir.filePath(QStringLiteral("bare.fbk"));
    const qint64 bareBackup = timed(
        [&] {
            return backup::runGbak({QStringLiteral("-b"), database, bare}, {}).ok;
        },
        &ok);
    const qint64 bareRestore = timed(
        [&] {
            return backup::runGbak({QStringLiteral("-c"), bare, dir.filePath(QStringLiteral("bare.fdb"))}, {})
                .ok;
        },
        &ok);
    const qint64 copy =
        timed([&] { return QFile::copy(database, dir.filePath(QStringLiteral("copy.fdb"))); }, &ok);

    // The ratio is ms divided by bound, and 0 when bound is 0; for example, 6.00 s against 2.00 s
    // prints 3.00.
    auto line = [&](const char* what, qint64 ms, qint64 bound) {
        out << QString::fromLatin1(what).leftJustified(34)
            << QString::number(seconds(ms), 'f', 2).rightJustified(8) << " s   lower bound "
            << QString::number(seconds(bound), 'f', 2).rightJustified(7) << " s   ratio "
            << QString::number(bound > 0 ? double(ms) / double(bound) : 0, 'f', 2) << "\n";
    };
    out << "database " << megabytes(QFileInfo(database).size()) << ", backup " << megabytes(result.size)
        << " (" << result.size << " bytes), " << result.check.tables << " tables, " << result.check.rows
        << " rows\n";
    line("backup (gbak -b, then checked):", backupTotal, bareBackup);
    line("  of which the check restore:", result.verifyMs, bareRestore);
    line("restore (gbak -c, then counted):", restoreTotal, bareRestore);
    // The copy is its own bound, so its ratio prints 1.00, or 0.00 when it took under a
    // millisecond.
    line("copy of the database file:", copy, copy);
    return 0;
}
