// A batch writer killed at a random moment leaves a sound database of whole units of work.
//
// Each trial starts a real writer (`veltron-cli demo` on a newly created database) as a child
// process, kills it with SIGKILL after a random delay, and checks the database: `gfix -v -full`
// reports no error (its warnings, orphan pages a killed process leaves, are counted apart), and every unit of work is whole (a salary card with its log row and its
// social-tax row; an employee with the year's PERS_EXT and TABEL_RAB rows, the address and the
// passport; no income-register row without the month's social-tax row). The writer is then
// started again; it must finish, or refuse with its message, and the checks must still hold.
//
//   kill_writers --cli PATH [--trials N] [--seed S] [--employees N]
//
// The moments of killing come from the seed, as shares of a whole run's time, so a run is
// reproduced by its seed. Prints trials / broken units
// / validation errors and exits 1 when any unit is broken or gfix finds any error.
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

QStringList demoArgs(const Options& o, const QString& db) {
    return {QStringLiteral("demo"), QStringLiteral("--main"), db, QStringLiteral("--employees"),
            QString::number(o.employees), QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--seed"),
            QString::number(o.seed)};
}

// The demo run to its end on a new database: how long a whole run takes, in milliseconds.
qint64 wholeRun(const Options& o, const QString& db) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(o.cli, demoArgs(o, db));
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        throw std::runtime_error("the demo does not run to its end: " + p.readAllStandardError().toStdString());
    return t.elapsed();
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
        qint64 span = 0;
        {
            const QString db = freshMainDatabase(home.file(QStringLiteral("whole.fdb")));
            span = wholeRun(o, db);
            const Validation v = validate(gfix, db, QStringLiteral("whole run"));
            if (brokenUnits(db, QStringLiteral("whole run")) != 0 || v.errors != 0 || v.warnings != 0)
                throw std::runtime_error("a whole run of the demo already fails the checks");
        }
        out() << "demo of " << o.employees << " employees: a whole run takes " << span << " ms; seed " << o.seed << "\n";
        out().flush();

        std::mt19937 random(o.seed);
        int broken = 0, invalid = 0, warned = 0, killedRunning = 0, restartsRefused = 0;
        for (int trial = 1; trial <= o.trials; ++trial) {
            // The seed fixes the moment as a share of a whole run, the same share on any machine.
            const int permille = int(random() % 1000);
            const int delay = int(span * permille / 1000);
            const QString db = freshMainDatabase(home.file(QStringLiteral("trial%1.fdb").arg(trial)));
            QProcess writer;
            writer.start(o.cli, demoArgs(o, db));
            if (!writer.waitForStarted())
                throw std::runtime_error("the writer does not start");
            QThread::msleep(delay);
            if (writer.state() == QProcess::Running) {
                ++killedRunning;
                writer.kill(); // SIGKILL
            }
            writer.waitForFinished();

            const QString when = QStringLiteral("trial %1 (killed after %2 ms, %3‰ of a whole run)").arg(trial).arg(delay).arg(permille);
            broken += brokenUnits(db, when);
            const Validation killed = validate(gfix, db, when);
            invalid += killed.errors;
            warned += killed.warnings;

            // Started again: it finishes, or refuses a database that already holds employees.
            QProcess again;
            again.start(o.cli, demoArgs(o, db));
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
            broken += brokenUnits(db, when + QStringLiteral(", started again"));
            const Validation restarted = validate(gfix, db, when + QStringLiteral(", started again"));
            invalid += restarted.errors;
            warned += restarted.warnings;
            QFile::remove(db);
            out().flush();
        }
        out() << "trials: " << o.trials << " (killed while running: " << killedRunning
              << ", started again and refused: " << restartsRefused << ")\n";
        out() << "broken units: " << broken << "\n";
        out() << "validation errors: " << invalid << " (warnings: " << warned << ")\n";
        return broken == 0 && invalid == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "kill_writers: " << e.what() << "\n";
        return 2;
    }
}
