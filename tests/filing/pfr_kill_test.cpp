// Reliability: `veltron-cli export-pfr` killed while it writes the tables leaves the previous set
// of the report in the export folder, every table as it was.
#include "pfr_fixture.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

// Enough employees that writing their tables takes a good part of a second.
constexpr int kEmployees = 3000;

// Fills one unit of work with kEmployees persons of 2014 for employer 1, each with an address, all
// twelve month flags set, a PERS_EXT row and six ESN months. Pay is 20000 plus the IDN, so every
// person's amounts differ. The insurance number's third group is the IDN modulo 1000, zero-padded
// to three digits, so IDN 1 and IDN 1001 both get "112-233-001 95".
void fillMany(TDM& dm) {
    pfrfix::setEmployerCodes(dm);
    dm.runUnitOrThrow([](UnitOfWork& u) {
        for (int i = 1; i <= kEmployees; ++i) {
            u.exec(
                QStringLiteral(
                    "insert into PERSONAL (IDN, FAM, IMA, OTCH, STR_NOMER, POL) values (?, ?, ?, ?, ?, ?)"),
                {i, QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                 QStringLiteral("112-233-%1 95").arg(i % 1000, 3, 10, QLatin1Char('0')),
                 QStringLiteral("Ж")});
            u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_PFR) values (?, ?)"),
                   {i, pfrfix::addressOf(i)});
            u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
                   {i, QStringLiteral("2014"), QStringLiteral("111111111111")});
            u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {i, 2014});
            // Only January through June, the months the export's h1 period covers.
            for (int m = 1; m <= 6; ++m)
                u.exec(QStringLiteral(
                           "insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, S12, N2, OBLAG_PFR2011) "
                           "values (?, 2014, ?, 1, ?, ?, ?, ?)"),
                       {i, m, 20000.0 + i, 3200.0, 1200.0, 20000.0 + i});
        }
    });
}

// Maps each file name to its bytes. Without QDir::Hidden, names starting with a dot are left out
// on Unix, so the ".~*" temporaries of a running export never enter the comparison.
std::map<QString, QByteArray> visibleFiles(const QString& dir) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        files[name] = dbfread::bytesOf(QDir(dir).filePath(name));
    return files;
}

// Unlike visibleFiles, this asks for hidden files too, because a ".~*" name marks an export that
// has begun writing its tables.
bool hasTemporary(const QString& dir) {
    return !QDir(dir).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden).isEmpty();
}

// The first run writes a complete format-5 set. The second run, in another format, targets the
// same folder and is killed mid-write. The visible files must then be exactly the first set, by
// name and by content.
TEST(PfrKill, AKilledExportLeavesThePreviousSet) {
    TempHome home;
    const QString db = freshMainDatabase(home.file(QStringLiteral("main.fdb")));
    {
        // dm lives only in this block, so it is gone before the command-line processes open the
        // same database file.
        TDM dm;
        dm.openMain(testDatabase(db), testCredentials());
        fillMany(dm);
    }
    const QString out = home.file(QStringLiteral("1"));
    // Only the format differs between the two runs. Year, period, employer, database and the
    // output folder are shared, so the second run would replace the first run's files if it
    // finished.
    const auto args = [&](const char* format) {
        return QStringList{QStringLiteral("export-pfr"),
                           QStringLiteral("--year"),
                           QStringLiteral("2014"),
                           QStringLiteral("--period"),
                           QStringLiteral("h1"),
                           QStringLiteral("--format"),
                           QString::fromLatin1(format),
                           QStringLiteral("--employer"),
                           QStringLiteral("1"),
                           QStringLiteral("--out"),
                           out,
                           QStringLiteral("--main"),
                           testDatabase(db)};
    };
    QProcess first;
    first.start(QStringLiteral(VELTRON_CLI_PATH), args("5"));
    // Allows two minutes for the 3000 employees to be written.
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    // Format 5 leaves five tables, as pfr_layout_test lists them; these names and bytes are the
    // state the killed run must not disturb.
    const auto before = visibleFiles(out);
    ASSERT_EQ(before.size(), 5u);

    // Another format, killed once its tables are being written.
    QProcess second;
    // Format "2014" writes сзв-6-4.dbf where format 5 writes сзв.dbf, so even a new name appearing
    // would fail the final check.
    second.start(QStringLiteral(VELTRON_CLI_PATH), args("2014"));
    ASSERT_TRUE(second.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Polls every 500 microseconds until a temporary shows up, the process ends on its own, or 60
    // seconds pass.
    while (!hasTemporary(out) && second.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::usleep(500);
    // Without this, an export that finished before the kill would make the test pass without
    // testing anything.
    ASSERT_EQ(second.state(), QProcess::Running) << "the export ended before it could be killed";
    second.kill();
    second.waitForFinished();

    // Compares the whole map, so an extra, missing or changed file fails alike.
    EXPECT_EQ(visibleFiles(out), before);
}

} // namespace
