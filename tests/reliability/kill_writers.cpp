// A batch writer killed at a random moment leaves a sound database of whole units of work.
//
// Each trial starts a real writer as a child process, in turn `veltron-cli demo` on a newly
// created database and `veltron-cli piecework-recalc` on a demo whose article rates were raised,
// kills it with SIGKILL after a random delay and checks the database: `gfix -v -full` reports no
// error (its warnings, orphan pages a killed process leaves, are counted apart), and every unit of
// work is whole (a salary card with its log row and its social-tax row; an employee with the
// year's PERS_EXT and TABEL_RAB rows, the address and the passport; no income-register row
// without the month's social-tax row; the month's output repriced all or not at all, each card
// holding its sum). The writer is then started again; it must finish, or refuse with its message,
// and the checks must still hold.
//
//   kill_writers --cli PATH [--trials N] [--seed S] [--employees N]
//
// The moments of killing come from the seed, as shares of a whole run's time, so a run is
// reproduced by its seed. Prints trials / broken units / validation errors and exits 1 when any
// unit is broken or gfix finds any error.
#include "data/TDM.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <random>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

struct Options {
    QString cli;
    int trials = 10;
    quint32 seed = 1;
    int employees = 30;
};

// A unit of work is whole when none of these finds a row.
struct UnitCheck {
    const char* name;
    const char* sql; // counts the rows whose unit is cut
};
const UnitCheck kUnitChecks[] = {
    {"salary card without its log row",
     "select count(*) from zp_karta k where not exists (select 1 from zp_karta_log l where l.idn=k.idn"
     " and l.god=k.god and l.mes=k.mes and l.rabotodat=k.rabotodat)"},
    {"salary card without its social-tax row",
     "select count(*) from zp_karta k where not exists (select 1 from esn e where e.idn=k.idn"
     " and e.god=k.god and e.mes=k.mes and e.rabotodat=k.rabotodat)"},
    {"employee without PERS_EXT",
     "select count(*) from personal p where not exists (select 1 from pers_ext x where x.idn=p.idn)"},
    {"employee without TABEL_RAB",
     "select count(*) from personal p where not exists (select 1 from tabel_rab x where x.idn=p.idn)"},
    {"employee without ADRESSES",
     "select count(*) from personal p where not exists (select 1 from adresses x where x.idn=p.idn)"},
    {"employee without PASP", "select count(*) from personal p where not exists (select 1 from pasp x where x.idn=p.idn)"},
    {"income-register row without its month",
     "select count(*) from nd_doxn d where not exists (select 1 from esn e where e.idn=d.idn"
     " and e.god=d.god and e.mes=d.mes and e.rabotodat=d.rabotodat)"},
};

// The cut units found, each said; -1 when the database could not be read at all.
int brokenUnits(const QString& db, const QString& when) {
    try {
        TDM dm;
        dm.openMain(db, testCredentials());
        int broken = 0;
        for (const UnitCheck& c : kUnitChecks) {
            const int n = int(dm.Temp.scalar(QString::fromLatin1(c.sql)).toInt());
            if (n > 0)
                out() << "  " << when << ": " << n << " x " << c.name << "\n";
            broken += n;
        }
        return broken;
    } catch (const std::exception& e) {
        out() << "  " << when << ": the database cannot be read: " << e.what() << "\n";
        return 1;
    }
}

// What `gfix -v -full` reported of one database.
struct Validation {
    int errors = 0;
    int warnings = 0;
};

// Runs `gfix -v -full` on the file. Its summary counts errors and warnings by kind ("Number of
// record level errors : 1"); a warning (an orphan page a killed process had allocated, which the
// next sweep frees) is counted apart, and any other word from gfix is an error.
Validation validate(const QString& gfix, const QString& db, const QString& when) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), db});
    Validation v;
    if (!p.waitForFinished(120000)) {
        out() << "  " << when << ": gfix did not finish\n";
        v.errors = 1;
        return v;
    }
    const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
    for (const QString& raw : said.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("Summary of validation errors"))
            continue;
        const qsizetype colon = line.lastIndexOf(u':');
        bool number = false;
        const int n = colon > 0 ? line.mid(colon + 1).trimmed().toInt(&number) : 0;
        if (number && line.startsWith(QLatin1String("Number of")) && line.contains(QLatin1String("warnings")))
            v.warnings += n;
        else if (number && line.startsWith(QLatin1String("Number of")) && line.contains(QLatin1String("errors")))
            v.errors += n;
        else
            v.errors += 1;
    }
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && v.errors == 0))
        v.errors += 1;
    if (v.errors > 0 || v.warnings > 0)
        out() << "  " << when << ": gfix: " << said.simplified() << "\n";
    return v;
}

// The piece-work repricing of month 3 of employer 1 is one unit: after it the month's output rows
// all carry the articles' current rates and each card holds their sum, or none of them carries
// those rates. The rates were raised before the writer started, so no row had them.
constexpr int kRecalcMonth = 3;

// With `done`, the repricing must have run: the month has output rows and all carry the new rates.
int brokenRepricing(const QString& db, const QString& when, bool done = false) {
    try {
        TDM dm;
        dm.openMain(db, testCredentials());
        const fb::Params period{2012, kRecalcMonth, 1};
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select count(*), sum(case when s.art_rasc = a.rasc then 1 else 0 end) from sdelno s"
                           " join spr_artikul a on a.idn=s.art where s.god=? and s.mes=? and s.rab=?"),
            period);
        const qint64 rows = t.rows.at(0)[0].toInt(), repriced = t.rows.at(0)[1].toInt();
        if (done && (rows == 0 || repriced != rows)) {
            out() << "  " << when << ": the repricing did not run: " << repriced << " of " << rows << " output rows\n";
            return 1;
        }
        if (repriced != 0 && repriced != rows) {
            out() << "  " << when << ": " << repriced << " of " << rows << " output rows repriced\n";
            return 1;
        }
        if (repriced == 0)
            return 0;
        const int cards = int(dm.Temp
                                  .scalar(QStringLiteral(
                                              "select count(*) from zp_karta k where k.god=? and k.mes=? and k.rabotodat=?"
                                              " and abs(coalesce(k.sdelno,0) - (select sum(s.zp) from sdelno s where"
                                              " s.idn=k.idn and s.god=k.god and s.mes=k.mes and s.rab=k.rabotodat)) > 0.005"),
                                          period)
                                  .toInt());
        if (cards > 0)
            out() << "  " << when << ": " << cards << " x salary card without the sum of its repriced output\n";
        return cards;
    } catch (const std::exception& e) {
        out() << "  " << when << ": the database cannot be read: " << e.what() << "\n";
        return 1;
    }
}

// Raises every article's rate, so that the repricing changes every output row of the month.
void raiseRates(const QString& db) {
    TDM dm;
    dm.openMain(db, testCredentials());
    dm.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("update spr_artikul set rasc = rasc + 1.2345")); });
}

QStringList recalcArgs(const QString& db) {
    return {QStringLiteral("piecework-recalc"), QStringLiteral("--year"), QStringLiteral("2012"),
            QStringLiteral("--month"), QString::number(kRecalcMonth), QStringLiteral("--employer"),
            QStringLiteral("1"), QStringLiteral("--what"), QStringLiteral("pay"), QStringLiteral("--main"), db};
}

QStringList demoArgs(const Options& o, const QString& db) {
    return {QStringLiteral("demo"), QStringLiteral("--main"), db, QStringLiteral("--employees"),
            QString::number(o.employees), QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--seed"),
            QString::number(o.seed)};
}

bool parse(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return false;
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--cli"))
            o.cli = v;
        else if (a == QLatin1String("--trials"))
            o.trials = v.toInt(&ok);
        else if (a == QLatin1String("--seed"))
            o.seed = v.toUInt(&ok);
        else if (a == QLatin1String("--employees"))
            o.employees = v.toInt(&ok);
        else
            return false;
        if (!ok)
            return false;
    }
    return !o.cli.isEmpty() && o.trials > 0 && o.employees > 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments(), o)) {
        QTextStream(stderr) << "usage: kill_writers --cli PATH [--trials N] [--seed S] [--employees N]\n";
        return 2;
    }
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"),
                                                        {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                                                         QStringLiteral("/opt/firebird/bin")});
    if (gfix.isEmpty()) {
        QTextStream(stderr) << "kill_writers: gfix is not installed\n";
        return 2;
    }
    try {
        TempHome home; // settings and logs of the children go here too
        const QString whole = freshMainDatabase(home.file(QStringLiteral("whole.fdb")));
        const auto timedRun = [&](const QStringList& args) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(o.cli, args);
            if (!p.waitForFinished(600000) || p.exitCode() != 0)
                throw std::runtime_error("veltron-cli " + args.first().toStdString() + " does not run to its end: " +
                                         p.readAllStandardError().toStdString());
            return std::max<qint64>(t.elapsed(), 1);
        };
        const auto soundAfterWholeRun = [&](const QString& db) {
            const Validation v = validate(gfix, db, QStringLiteral("whole run"));
            if (brokenUnits(db, QStringLiteral("whole run")) != 0 || brokenRepricing(db, QStringLiteral("whole run")) != 0 ||
                v.errors != 0 || v.warnings != 0)
                throw std::runtime_error("a whole run already fails the checks");
        };
        const qint64 demoSpan = timedRun(demoArgs(o, whole));
        soundAfterWholeRun(whole);
        const QString recalcWhole = home.file(QStringLiteral("recalc-whole.fdb"));
        QFile::copy(whole, recalcWhole);
        raiseRates(recalcWhole);
        const qint64 recalcSpan = timedRun(recalcArgs(recalcWhole));
        soundAfterWholeRun(recalcWhole);
        if (brokenRepricing(recalcWhole, QStringLiteral("whole run"), true) != 0)
            throw std::runtime_error("the whole piecework-recalc run repriced nothing");
        out() << "demo of " << o.employees << " employees: a whole run takes " << demoSpan
              << " ms; piecework-recalc of month " << kRecalcMonth << ": " << recalcSpan << " ms; seed " << o.seed << "\n";
        out().flush();

        std::mt19937 random(o.seed);
        int trials = 0, broken = 0, invalid = 0, warned = 0, killedRunning = 0, restartsRefused = 0;
        // One trial of a writer on `db`: killed at the seed's moment, checked, started again, checked.
        const auto trial = [&](const QString& name, const QStringList& args, qint64 span, const QString& db,
                               bool repricing) {
            ++trials;
            // The seed fixes the moment as a share of a whole run, the same share on any machine.
            const int permille = int(random() % 1000);
            const int delay = int(span * permille / 1000);
            QProcess writer;
            writer.start(o.cli, args);
            if (!writer.waitForStarted())
                throw std::runtime_error("the writer does not start");
            QThread::msleep(delay);
            if (writer.state() == QProcess::Running) {
                ++killedRunning;
                writer.kill(); // SIGKILL
            }
            writer.waitForFinished();

            const QString when =
                QStringLiteral("%1 trial %2 (killed after %3 ms, %4‰ of a whole run)").arg(name).arg(trials).arg(delay).arg(permille);
            const auto check = [&](const QString& moment) {
                broken += brokenUnits(db, moment) + brokenRepricing(db, moment);
                const Validation v = validate(gfix, db, moment);
                invalid += v.errors;
                warned += v.warnings;
            };
            check(when);

            // Started again: it finishes, or refuses with its message (the demo refuses a
            // database that already holds employees).
            QProcess again;
            again.start(o.cli, args);
            if (!again.waitForFinished(600000))
                throw std::runtime_error("the writer started again does not finish");
            const QString said = QString::fromLocal8Bit(again.readAllStandardError());
            if (again.exitCode() != 0) {
                if (!said.contains(QLatin1String("already holds employees"))) {
                    out() << "  " << when << ": started again, it failed without a clear refusal: " << said << "\n";
                    ++broken;
                }
                ++restartsRefused;
            }
            check(when + QStringLiteral(", started again"));
            if (repricing)
                broken += brokenRepricing(db, when + QStringLiteral(", started again"), true);
            QFile::remove(db);
            out().flush();
        };
        for (int i = 1; i <= o.trials; ++i) {
            if (i % 2 == 1) {
                const QString db = freshMainDatabase(home.file(QStringLiteral("trial%1.fdb").arg(i)));
                trial(QStringLiteral("demo"), demoArgs(o, db), demoSpan, db, false);
            } else {
                const QString db = home.file(QStringLiteral("trial%1.fdb").arg(i));
                QFile::copy(whole, db);
                raiseRates(db);
                trial(QStringLiteral("piecework-recalc"), recalcArgs(db), recalcSpan, db, true);
            }
        }
        out() << "trials: " << trials << " (demo and piecework-recalc in turn; killed while running: " << killedRunning
              << ", started again and refused: " << restartsRefused << ")\n";
        out() << "broken units: " << broken << "\n";
        out() << "validation errors: " << invalid << " (warnings: " << warned << ")\n";
        return broken == 0 && invalid == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "kill_writers: " << e.what() << "\n";
        return 2;
    }
}
