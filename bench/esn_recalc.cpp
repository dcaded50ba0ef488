// The month's social-tax recalculation of one employer (default 5 000 employees, March 2012):
// through the recalculation engine (the employer's attributes, the rates of everybody in one
// query, the month's rows in one query, one prepared update per row, one transaction) against
// two isql-fb scripts on copies of the same database: the same values written by one UPDATE per
// row, and the set-based lower bound (one MERGE that computes the contributions in SQL). See
// README.md.
#include "bench_database.h"
#include "bench_options.h"
#include "core/session.h"
#include "data/year_view.h"
#include "demo/people.h"
#include "demo/random.h"
#include "personnel/employee_store.h"
#include "taxes/esn_recalc/esn_recalc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// The year, month and employer are shared by fill, both scripts and totals, so the engine, the
// per-row script, the set-based MERGE and the sums all touch exactly the same ESN rows.
constexpr int kYear = 2012;
constexpr int kMonth = 3;
constexpr int kEmployer = 1;
// The ten contribution columns in a fixed order. perRowScript and totals split this text on ", "
// exactly, so the separator must stay comma plus space; perRowScript pairs names[i] with row value
// i + 1 because idn is selected first.
const QString kColumns = QStringLiteral("s14, s12, n2, s11, n3, fed_b, ffomc, tfomc, fcc, fcc_np");

// Runs the work once and returns wall-clock seconds from the nanosecond counter: 1 500 000 000 ns
// gives 1.5.
template <class F> double timed(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// The employees of the year and one ESN row each for the month, without contributions; a tenth
// are disabled in March, a twentieth on the simplified regime, a tenth have contract pay.
void fill(TDM& dm, int employees) {
    // The session's year and employer are set before any of the calls below, all of which work for
    // this employer and year.
    session().CurrYear = QString::number(kYear);
    session().CurrOrg = kEmployer;
    session().CurrOrgCode = QString::number(kEmployer);
    prepareEmployeeTables(dm, kYear, kEmployer);
    // People come from a generator seeded with 7 and their flags from a root seeded with 11,
    // forked by the person's index, so a run with the same count fills the same database.
    std::vector<NewEmployee> people = synth::makePeople(7, employees, kYear);
    const synth::Random root(11);
    for (size_t i = 0; i < people.size(); ++i) {
        synth::Random r = root.fork(i);
        // Each chance is drawn on its own, so a person can be both flagged as disabled and on the
        // simplified regime.
        if (r.chance(0.1))
            people[i].isInvalid = QStringLiteral("001000000000");
        if (r.chance(0.05))
            people[i].uprNalog = QStringLiteral("001000000000");
    }
    // All employees are added in one unit of work; the year view is built only after they exist.
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (const NewEmployee& p : people)
            addEmployee(u, p, kYear, kEmployer);
    });
    CreateYearView(dm, kEmployer);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        // The month's draws fork from 100000 + idn, so for up to 100 000 employees they never
        // share a stream with the people's flags, which fork from 0 … N−1.
        for (int idn = 1; idn <= employees; ++idn) {
            synth::Random r = root.fork(100000 + std::uint64_t(idn));
            // The total pay spans 15 000.00 to 90 000.00; sick pay appears on about a fifth of
            // rows (up to 5 000.00) and contract pay on about a tenth (up to 3 000.00).
            const double vsego = r.uniform(1500000, 9000000) / 100.0;
            const double boln = r.chance(0.2) ? r.uniform(0, 500000) / 100.0 : 0;
            const double dogovor = r.chance(0.1) ? r.uniform(0, 300000) / 100.0 : 0;
            // Every other deduction column is written as 0, so the set-based base b reduces to
            // vsego − boln for these rows.
            u.execKept(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, boln, boln2day, dogovor, pos15,"
                                      " pos3, rod, srok, komp, vihod, mat, death, pens, travm, dopvih) values (?, ?, ?,"
                                      " ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                       {idn, kYear, kMonth, kEmployer, vsego, boln, dogovor});
        }
    });
}

// In SQL dialect 1, double quotes delimit string literals, which is why the MERGE writes "0", "1"
// and "Ж" with them. With BAIL ON, isql stops at the first failing statement.
QString header(const QString& path) {
    return QStringLiteral("SET SQL DIALECT 1;\nSET NAMES UTF8;\nSET BAIL ON;\nCONNECT '%1' USER 'SYSDBA';\n").arg(path);
}

// One UPDATE per row with the values the engine wrote into `done`.
QString perRowScript(const QString& done, const QString& target) {
    // Reads the values the engine stored in its own copy, so this script replays the engine's
    // results instead of computing them.
    TDM dm;
    dm.openMain(done, fb::Credentials{});
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select idn, ") + kColumns +
                                         QStringLiteral(" from esn where god=? and mes=? and rabotodat=?"),
                                         {kYear, kMonth, kEmployer});
    QString s = header(target);
    const QStringList names = kColumns.split(QStringLiteral(", "));
    for (const fb::Row& r : t.rows) {
        s += QStringLiteral("update esn set ");
        for (int i = 0; i < names.size(); ++i)
            s += names[i] + u'=' + QString::number(r[i + 1].toDouble(), 'f', 2) + (i + 1 < names.size() ? u',' : u' ');
        s += QStringLiteral("where idn=%1 and god=%2 and mes=%3 and rabotodat=%4;\n")
                 .arg(r[0].toInt())
                 .arg(kYear)
                 .arg(kMonth)
                 .arg(kEmployer);
    }
    // A single COMMIT at the end keeps every UPDATE in one transaction, as the engine does.
    return s + QStringLiteral("COMMIT;\n");
}

// The least the month can cost: one statement that joins the rows, the persons and the rates and
// computes the ten columns in SQL (regime 1, ESN type 1 of the created database's employer).
QString setBasedScript(const QString& target) {
    const QString month = QString::number(kMonth);
    // A person counts as insured this month when the character at the month's position (the third
    // for March) of is_invalid is "0" and that of upr_nalog is not "1".
    const QString social = QStringLiteral("substring(c.is_invalid from %1 for 1) = \"0\" and"
                                          " substring(c.upr_nalog from %1 for 1) <> \"1\"")
                               .arg(month);
    // Applies a rate only when the person's rate row id equals the group, rounding base × rate /
    // 100 to cents: b = 30 000 with strah 22 gives 6600.00.
    const auto part = [&](const QString& group, const QString& rate) {
        return QStringLiteral("iif(c.grp = \"%1\", round(c.b * c.%2 / 100, 2), 0)").arg(group, rate);
    };
    // Like part, but gated by the monthly insured test rather than by the group; fcc and fcc_np
    // pass c.b − c.dogovor as their base.
    const auto insured = [&](const QString& base, const QString& rate) {
        return QStringLiteral("iif(%1, round((%2) * c.%3 / 100, 2), 0)").arg(social, base, rate);
    };
    // The source row joins each ESN row to its person in personal_<year>_<employer> and to the
    // type_strah row whose birth-date range, sex code, year and type_nalog 1 match. Sex "Ж" maps
    // to "2" and anything else to "1".
    return header(target) +
           QStringLiteral(
               "merge into esn e using (select x.idn, x.vsego - x.boln - x.pos15 - x.pos3 - x.rod - x.srok - x.vihod -"
               " x.mat - x.death - x.pens - x.travm - x.dopvih - x.boln2day as b, x.dogovor, p.is_invalid,"
               " p.upr_nalog, t.idn as grp, t.strah, t.nakop, t.fed_b, t.fomc, t.tomc, t.fcc, t.fcc_np from esn x"
               " join personal_%1_%3 p on p.idn = x.idn join type_strah t on p.date_roj between t.date_start and"
               " t.date_end and t.pol = iif(p.pol = \"Ж\", \"2\", \"1\") and t.god = \"%1\" and t.type_nalog = 1"
               " where x.god = %1 and x.mes = %2 and x.rabotodat = %3) c on e.idn = c.idn and e.god = %1 and"
               " e.mes = %2 and e.rabotodat = %3 when matched then update set ")
               .arg(kYear)
               .arg(kMonth)
               .arg(kEmployer) +
           QStringLiteral("s14 = ") + part(QStringLiteral("1"), QStringLiteral("strah")) +
           QStringLiteral(", s12 = ") + part(QStringLiteral("2"), QStringLiteral("strah")) +
           QStringLiteral(", n2 = ") + part(QStringLiteral("2"), QStringLiteral("nakop")) +
           QStringLiteral(", s11 = ") + part(QStringLiteral("3"), QStringLiteral("strah")) +
           QStringLiteral(", n3 = ") + part(QStringLiteral("3"), QStringLiteral("nakop")) +
           QStringLiteral(", fed_b = ") + insured(QStringLiteral("c.b"), QStringLiteral("fed_b")) +
           QStringLiteral(", ffomc = ") + insured(QStringLiteral("c.b"), QStringLiteral("fomc")) +
           QStringLiteral(", tfomc = ") + insured(QStringLiteral("c.b"), QStringLiteral("tomc")) +
           QStringLiteral(", fcc = ") + insured(QStringLiteral("c.b - c.dogovor"), QStringLiteral("fcc")) +
           QStringLiteral(", fcc_np = ") + insured(QStringLiteral("c.b - c.dogovor"), QStringLiteral("fcc_np")) +
           QStringLiteral(";\nCOMMIT;\n");
}

// The month's sums of the ten columns, to compare the databases.
QString totals(const QString& path) {
    TDM dm;
    dm.openMain(path, fb::Credentials{});
    // This builds "select sum(s14),sum(s12),…,"; the trailing comma is then chopped off.
    QString sql = QStringLiteral("select ");
    for (const QString& c : kColumns.split(QStringLiteral(", ")))
        sql += QStringLiteral("sum(%1),").arg(c);
    sql.chop(1);
    // An aggregate with no GROUP BY yields exactly one row, so at(0) is the month's sums.
    const fb::Row r = dm.Temp.fetchAll(sql + QStringLiteral(" from esn where god=? and mes=? and rabotodat=?"),
                                       {kYear, kMonth, kEmployer})
                          .rows.at(0);
    // The sums are compared as strings in main, so two values count as equal when they agree to
    // two decimals.
    QStringList sums;
    for (const fb::Value& v : r)
        sums << QString::number(v.toDouble(), 'f', 2);
    return sums.join(u' ');
}

double runScript(const QString& scriptPath) {
    QProcess isql;
    const double seconds = timed([&] {
        // The timing includes starting isql-fb, connecting and committing, not just the
        // statements.
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
        // An argument of −1 waits with no timeout; false means the process never ran to
        // completion.
        if (!isql.waitForFinished(-1))
            throw std::runtime_error("isql-fb did not run");
    });
    // A non-zero exit code, or any text on stderr, counts as failure.
    if (isql.exitCode() != 0 || !isql.readAllStandardError().trimmed().isEmpty())
        throw std::runtime_error("isql-fb failed");
    return seconds;
}

// The scripts are written as UTF-8 to match the SET NAMES UTF8 in their header.
void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int employees = 5000;
    // A count below 1 or an option that does not parse prints the usage and exits with 2.
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--employees"), &employees}}) || employees < 1) {
        QTextStream(stderr) << "usage: bench_esn_recalc [--employees N]\n";
        return 2;
    }
    try {
        BenchDatabase b;
        const QString base = b.dir.filePath(QStringLiteral("main.fdb"));
        const double filling = timed([&] { fill(b.dm, employees); });
        // The filled database is closed before copying, so that no connection is open on the file
        // while its three copies are taken.
        b.dm.closeMain();
        const QString ours = b.dir.filePath(QStringLiteral("ours.fdb"));
        const QString perRow = b.dir.filePath(QStringLiteral("per_row.fdb"));
        const QString setBased = b.dir.filePath(QStringLiteral("set_based.fdb"));
        // QFile::copy fails if the target already exists, which aborts the run.
        for (const QString& copy : {ours, perRow, setBased})
            if (!QFile::copy(base, copy))
                throw std::runtime_error("cannot copy the database");

        esnrecalc::Result result;
        double project = 0;
        {
            // The engine's connection lives in this block and closes before perRowScript opens
            // ours again.
            TDM dm;
            dm.openMain(ours, fb::Credentials{});
            project = timed([&] { result = esnrecalc::recalculateMonth(dm, {kYear, kMonth, kEmployer}); });
        }
        // Any status other than Done stops the benchmark before the scripts are written.
        if (result.status != esnrecalc::Result::Status::Done)
            throw std::runtime_error("the recalculation failed: " + result.message.toStdString());

        const QString perRowPath = b.dir.filePath(QStringLiteral("per_row.sql"));
        const QString setBasedPath = b.dir.filePath(QStringLiteral("set_based.sql"));
        // The per-row script must be generated after the engine has run, because it reads the
        // values from ours.
        writeFile(perRowPath, perRowScript(ours, perRow));
        writeFile(setBasedPath, setBasedScript(setBased));
        const double perRowSeconds = runScript(perRowPath);
        const double setBasedSeconds = runScript(setBasedPath);

        // Only the per-row script must match the engine. The set-based sums are reported and may
        // differ where SQL rounds on its own.
        const QString a = totals(ours), p = totals(perRow), s = totals(setBased);
        if (a != p)
            throw std::runtime_error(("the per-row script wrote other values: " + a + " vs " + p).toStdString());

        out << "bench_esn_recalc: " << result.rows << " ESN rows of " << kMonth << "." << kYear << " (filled in "
            << QString::number(filling, 'f', 1) << " s)\n";
        out << "  sums of the ten columns: " << a << "\n";
        out << "  set-based script's sums: " << s << (s == a ? " (the same)" : " (SQL rounds on its own)") << "\n";
        out << QStringLiteral("  recalculation engine, one unit:        %1 s\n").arg(project, 7, 'f', 2);
        // The ratio is engine time over per-row time: 3.00 s against 2.00 s prints 1.50, within
        // the goal of 2.
        out << QStringLiteral("  isql-fb, one UPDATE per row:          %1 s  (ratio %2 x, goal <= 2)\n")
                   .arg(perRowSeconds, 7, 'f', 2)
                   .arg(project / perRowSeconds, 0, 'f', 2);
        out << QStringLiteral("  isql-fb, one set-based MERGE (bound): %1 s  (ratio %2 x)\n")
                   .arg(setBasedSeconds, 7, 'f', 2)
                   .arg(project / setBasedSeconds, 0, 'f', 2);
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_esn_recalc: " << e.what() << "\n";
        return 1;
    }
}
