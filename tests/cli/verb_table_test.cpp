// What the verb table decides for every verb, run as a process: an employer the database lacks is
// refused alike by every verb that takes --employer, before the verb runs; the exit status says
// 0 done, 1 failed or refused (a database or disk failure too), 2 wrong command line; a local
// database path may hold ':'.
#include "cli_process.h"
#include "core/db_settings.h"
#include "data/fb/attachment.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "reports/template_install.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

QStringList filesUnder(const QString& dir) {
    QStringList files;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        files << f.fileName();
    return files;
}

// The verbs whose synopsis in `veltron-cli --help` names --employer.
std::set<QString> verbsTakingEmployer() {
    const ProcessRun help = runCliProcess({QStringLiteral("--help")});
    std::set<QString> verbs;
    static const QRegularExpression line(QStringLiteral("^  ([a-z0-9-]+) (.*)$"));
    for (const QString& text : help.out.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch() && m.captured(2).contains(QStringLiteral("--employer")))
            verbs.insert(m.captured(1));
    }
    return verbs;
}

TEST(VerbTable, EveryVerbRefusesAnUnknownEmployerAlikeAndWritesNothing) {
    TempHome home;
    const QString db = freshMainDatabase(home.file(QStringLiteral("main.fdb"))); // employer 1 only
    const QString out = home.file(QStringLiteral("out"));
    QDir().mkpath(out);
    // Each verb with what else it needs on its command line; --employer 7 is unknown.
    const QStringList o{QStringLiteral("--main"), db};
    const QStringList forms{QStringLiteral("--forms"), out};
    const QStringList to{QStringLiteral("--out"), out};
    const std::vector<std::pair<QString, QStringList>> verbs = {
        {"birthdays", QStringList{"--year", "2012", "--month", "3"} + forms},
        {"piecework-recalc", {"--year", "2012", "--month", "3"}},
        {"piecework-report", QStringList{"--kind", "article", "--year", "2012", "--month", "3"} + forms + to},
        {"stock", QStringList{"--kind", "balance", "--date", "31.03.2012"} + forms + to},
        {"export-staj", QStringList{"--year", "2012", "--base", out} + to},
        {"export-pfr", QStringList{"--year", "2012", "--period", "h1", "--format", "2014"} + to},
        {"recalc-esn", {"--year", "2012", "--month", "3"}},
        {"esn-summary", QStringList{"--year", "2012", "--period", "март"} + forms + to},
        {"export-bank", QStringList{"--document", "2012 Март: аванс", "--order", "1", "--date", "31.03.2012"} + to},
        {"bank-register", QStringList{"--document", "2012 Март: аванс / 31.03.2012", "--order", "1", "--date",
                                      "31.03.2012"} + forms},
        {"export-accounts", QStringList{"--year", "2012"} + to},
        {"export-accounting", QStringList{"--year", "2012", "--month", "3"} + to},
        {"audit", {"--year", "2012"}},
        {"export-ndfl", QStringList{"--year", "2012"} + to},
        {"ndfl2", QStringList{"--year", "2012"} + forms},
        {"esn-card", QStringList{"--idn", "1", "--year", "2012"} + forms + to},
        {"esn-advance", QStringList{"--year", "2012", "--quarter", "1"} + forms + to},
        {"pfr-shares", QStringList{"--year", "2012"} + forms + to},
        {"sick-sheet", QStringList{"--idn", "1", "--date", "01.03.2012"} + forms},
        {"dismissal", QStringList{"--idn", "1", "--year", "2012", "--month", "3"} + forms},
        {"statement", QStringList{"--kind", "full", "--year", "2012", "--month", "3"} + forms + to},
    };
    std::set<QString> covered;
    for (const auto& [verb, args] : verbs)
        covered.insert(verb);
    EXPECT_EQ(covered, verbsTakingEmployer()) << "a verb taking --employer is missing from this table";

    const QString said = QStringLiteral("no employer 7 in the database %1 (its employers: 1)").arg(db);
    for (const auto& [verb, args] : verbs) {
        SCOPED_TRACE(verb.toStdString());
        const ProcessRun run =
            runCliProcess(QStringList{verb} + args + o + QStringList{QStringLiteral("--employer"), QStringLiteral("7")});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, QStringLiteral("veltron-cli: %1: %2\n").arg(verb, said));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(filesUnder(out).isEmpty()) << filesUnder(out).join(u' ').toStdString();
    }
    // The employer the database has passes the check (the verb then runs).
    const ProcessRun known = runCliProcess(QStringList{"audit", "--year", "2012", "--employer", "1"} + o);
    EXPECT_EQ(known.code, 0) << known.err.toStdString();
    EXPECT_FALSE(known.err.contains(QStringLiteral("no employer"))) << known.err.toStdString();
}

// A copy of the demo database with tables the recalculations and the audit read dropped: every
// statement on them is a database failure.
QString brokenDatabase(const TempHome& home) {
    const QString path = home.file(QStringLiteral("broken.fdb"));
    copyDemoDatabase(path);
    fb::Attachment db = fb::Attachment::open(path, testCredentials());
    for (const char* table : {"TYPE_STRAH", "SDELNO"}) {
        fb::Transaction tx;
        tx.start(db, fb::TxMode::Write);
        fb::Query q;
        q.bindTo(db, tx);
        q.execute(QStringLiteral("drop table ") + QString::fromLatin1(table));
        q.close();
        tx.commit();
    }
    return path;
}

TEST(VerbTable, ExitStatusFollowsTheHelpForEveryVerb) {
    TempHome home;
    const QString good = home.file(QStringLiteral("good.fdb"));
    copyDemoDatabase(good);
    const QString broken = brokenDatabase(home);
    const QString forms = home.file(QStringLiteral("forms"));
    ASSERT_TRUE(installTemplates(shippedTemplatesDir(), forms).failed.isEmpty());
    // An output folder that cannot be made: a file stands where its parent should be.
    const QString blocked = home.file(QStringLiteral("blocked"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList month{QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--month"),
                            QStringLiteral("3"), QStringLiteral("--employer"), QStringLiteral("1")};
    struct Case {
        const char* what;
        QStringList args;
        int code;
    };
    const Case cases[] = {
        // Before: 2 for each of these, as if the command line were wrong.
        {"recalc-esn, database failure", QStringList{"recalc-esn"} + month + QStringList{"--main", broken}, 1},
        {"piecework-recalc, database failure", QStringList{"piecework-recalc"} + month + QStringList{"--main", broken},
         1},
        {"audit, database failure", {"audit", "--year", "2012", "--main", broken}, 1},
        {"audit, no database", {"audit", "--year", "2012", "--main", home.file(QStringLiteral("none.fdb"))}, 1},
        {"esn-summary, folder cannot be made",
         {"esn-summary", "--year", "2012", "--period", "март", "--employer", "1", "--forms", forms, "--out",
          blocked + QStringLiteral("/sub"), "--main", good},
         1},
        {"piecework-report, database failure",
         {"piecework-report", "--kind", "article", "--year", "2012", "--month", "3", "--employer", "1", "--forms",
          forms, "--out", home.file(QStringLiteral("pr")), "--main", broken},
         1},
        // Done.
        {"recalc-esn, done", QStringList{"recalc-esn"} + month + QStringList{"--main", good}, 0},
        // The command line itself is wrong: 2, whatever the database.
        {"recalc-esn, no month", {"recalc-esn", "--year", "2012", "--employer", "1", "--main", broken}, 2},
        {"audit, unknown option", {"audit", "--year", "2012", "--bogus", "1", "--main", broken}, 2},
        {"esn-summary, no period", {"esn-summary", "--year", "2012", "--employer", "1", "--main", good}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessRun run = runCliProcess(c.args);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        if (c.code == 1) {
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("veltron-cli: "))) << run.err.toStdString();
        }
        EXPECT_EQ(run.err.contains(QStringLiteral("Usage:")), c.code == 2) << run.err.toStdString();
    }
    // Every verb's help says the same.
    for (const char* verb : {"recalc-esn", "piecework-recalc", "audit", "esn-summary", "backup"}) {
        const ProcessRun help = runCliProcess({QString::fromLatin1(verb), QStringLiteral("--help")});
        EXPECT_EQ(help.code, 0);
        EXPECT_TRUE(help.out.contains(QStringLiteral("1 finished with failures or refusals (printed), a database or "
                                                     "disk failure included; 2 wrong command line")))
            << verb << help.out.toStdString();
    }
}

TEST(DatabaseLocations, OnlyAHostBeforeTheFirstColonMakesAServerPath) {
    struct Case {
        const char* location;
        bool server;
        const char* file;
    } cases[] = {
        {"/data/a:b.fdb", false, "/data/a:b.fdb"},
        {"/data/x:/b.fdb", false, "/data/x:/b.fdb"},
        {"data/a:b.fdb", false, "data/a:b.fdb"},
        {"./a:b.fdb", false, "./a:b.fdb"},
        {"/data/dalver.fdb", false, "/data/dalver.fdb"},
        {"dalver.fdb", false, "dalver.fdb"},
        {"c:\\database\\dalver.gdb", false, "c:\\database\\dalver.gdb"},
        {"c:/database/dalver.gdb", false, "c:/database/dalver.gdb"},
        {":/data/a.fdb", false, ":/data/a.fdb"},
        {"localhost:/data/a.fdb", true, "/data/a.fdb"},
        {"localhost:/data/a:b.fdb", true, "/data/a:b.fdb"},
        {"db-server.office.local:/srv/dalver.fdb", true, "/srv/dalver.fdb"},
        {"192.168.0.5:/srv/dalver.fdb", true, "/srv/dalver.fdb"},
        {"localhost/3051:/data/a.fdb", true, "/data/a.fdb"},
        {"[::1]/3050:/data/a.fdb", true, "/data/a.fdb"},
        {"server:c:\\database\\dalver.gdb", true, "c:\\database\\dalver.gdb"},
        {"localhost/port:/data/a.fdb", false, "localhost/port:/data/a.fdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(isServerPath(QString::fromUtf8(c.location)), c.server);
        EXPECT_EQ(databaseFilePart(QString::fromUtf8(c.location)), QString::fromUtf8(c.file));
    }
}

// A local file whose path holds ':' is treated as a file of this machine: a missing one is said to
// be missing, an existing one is refused in words that name the cause (Firebird itself would look
// for a host named after the folder). Before: the verbs skipped their check and Firebird answered
// "Unable to complete network request to host".
TEST(DatabaseLocations, ALocalPathWithAColonIsAFile) {
    TempHome home;
    QDir().mkpath(home.file(QStringLiteral("a:b")));
    const QString missing = home.file(QStringLiteral("a:b/none.fdb"));
    const QString present = home.file(QStringLiteral("a:b/main.fdb"));
    freshMainDatabase(home.file(QStringLiteral("plain.fdb")));
    ASSERT_TRUE(QFile::copy(home.file(QStringLiteral("plain.fdb")), present));

    const ProcessRun gone = runCliProcess(
        {"recalc-esn", "--year", "2012", "--month", "3", "--employer", "1", "--main", missing});
    EXPECT_EQ(gone.code, 1);
    EXPECT_EQ(gone.err, QStringLiteral("veltron-cli: recalc-esn: database %1 does not exist\n").arg(missing));

    for (const QStringList& args :
         {QStringList{"upgrade", "--main", present}, QStringList{"audit", "--year", "2012", "--main", present}}) {
        const ProcessRun run = runCliProcess(args);
        EXPECT_EQ(run.code, 1) << args.first().toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("its path holds ':'"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("host"))) << run.err.toStdString();
    }
    // Before: refused as a server's database ("база на сервере восстанавливается на самом сервере").
    const ProcessRun restored = runCliProcess({"restore", home.file(QStringLiteral("plain.fdb")), "--to",
                                               home.file(QStringLiteral("a:b/restored.fdb"))});
    EXPECT_EQ(restored.code, 1);
    EXPECT_TRUE(restored.err.contains(QStringLiteral("двоеточием"))) << restored.err.toStdString();
    EXPECT_FALSE(restored.err.contains(QStringLiteral("на сервере"))) << restored.err.toStdString();

    const ProcessRun created = runCliProcess({"create-db", "--main", home.file(QStringLiteral("a:b/new.fdb"))});
    EXPECT_EQ(created.code, 1);
    EXPECT_TRUE(created.err.contains(QStringLiteral("its path holds ':'"))) << created.err.toStdString();
}

} // namespace
