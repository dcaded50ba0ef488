// The month's piece-work recalculation of one employer (N workers × M articles of output):
// through the recalculation store (one unit of work, set-based updates) against the same two
// updates as one isql-fb script, each on its own copy of the same database. See README.md.
#include "bench_database.h"
#include "bench_options.h"
#include "piecework/output_store.h"
#include "piecework/recalc_store.h"
#include "data/TDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// The month, year and employer recalculated; the store call and both statements of the script
// filter on these same three values, so changing one changes both sides of the comparison.
constexpr int kYear = 2012;
constexpr int kMonth = 3;
constexpr int kEmployer = 1;
// The parent row of every filled article; the closing update of the fill raises the rates of this
// group only.
constexpr int kGroup = 550;

// Runs f once and returns the wall-clock seconds it took; an exception from f leaves without a
// time.
template <class F> double timed(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// Articles, output rows and salary cards: deterministic pieces, rates changed afterwards so that
// every row is really repriced.
void fill(TDM& dm, int workers, int articles) {
    // The whole fill runs as one unit, and its time is reported but not compared.
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(?, ?, 1)"), {kGroup, QStringLiteral("Группа")});
        for (int a = 1; a <= articles; ++a)
            u.exec(QStringLiteral("insert into spr_artikul(idn, naim, norma, rasc, data_start, data_end, parent)"
                                  " values(?, ?, ?, ?, ?, ?, ?)"),
                   {a, QStringLiteral("Артикул %1").arg(a), 30.0 + a, 1.0 + a * 0.1234, QDate(2012, 1, 1),
                    QDate(2030, 12, 31), kGroup});
        for (int w = 1; w <= workers; ++w) {
            u.execKept(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat) values(?, ?, ?, ?)"),
                       {w, kYear, kMonth, kEmployer});
            for (int a = 1; a <= articles; ++a) {
                piecework::DayPieces days{};
                // Twenty-two days per row; for worker 1, article 1, day 0 the value is ((7 + 13) %
                // 40) * 500 = 10000, which is 10 pieces on the scale of the comment below.
                for (int d = 0; d < 22; ++d)
                    days[size_t(d)] = ((w * 7 + a * 13 + d * 3) % 40) * 500; // 0 … 19.5 pieces
                // Each row is priced at rate 1 here, so its stored pay no longer matches the
                // article's rate once the update at the end of the fill runs.
                piecework::writeOutputRow(u, {w, kYear, kMonth, kEmployer, a},
                                          piecework::pricedCard(days, Money::fromText(QStringLiteral("1"))));
            }
        }
        // Multiplying every rate by 1.1 after the output rows were priced leaves each row with a
        // stale price, so both sides must reprice every row rather than find nothing to change.
        u.exec(QStringLiteral("update spr_artikul set rasc = rasc * 1.1 where parent=?"), {kGroup});
    });
}

QString script(const QString& path) {
    const QString where = QStringLiteral(" where s.god=%1 and s.mes=%2 and s.rab=%3").arg(kYear).arg(kMonth).arg(kEmployer);
    // SET BAIL ON makes isql-fb stop at the first failing statement, which the exit-code and
    // stderr check after the run then catches.
    return QStringLiteral("SET SQL DIALECT 1;\nSET NAMES UTF8;\nSET BAIL ON;\nCONNECT '%1' USER 'SYSDBA';\n").arg(path) +
           QStringLiteral("update sdelno s set art_rasc = (select a.rasc from spr_artikul a where a.idn=s.art),"
                          " zp = sign(sign(s.vsego) * floor(abs(s.vsego) + 0.5) * floor(coalesce((select a.rasc from"
                          " spr_artikul a where a.idn=s.art), 0) * 10000 + 0.5)) * floor((abs(sign(s.vsego) *"
                          " floor(abs(s.vsego) + 0.5) * floor(coalesce((select a.rasc from spr_artikul a where"
                          " a.idn=s.art), 0) * 10000 + 0.5)) + 50) / 100) / 100") +
           where + QStringLiteral(";\n") +
           QStringLiteral("merge into zp_karta k using (select idn, sum(zp) as pay from sdelno where god=%1 and"
                          " mes=%2 and rab=%3 group by idn) s on k.idn=s.idn and k.god=%1 and k.mes=%2 and"
                          " k.rabotodat=%3 when matched then update set sdelno=s.pay;\nCOMMIT;\n")
               .arg(kYear)
               .arg(kMonth)
               .arg(kEmployer);
}

// Opens the file afresh and formats the three sums to fixed decimals, so the two databases agree
// when their sums match to 2, 4 and 2 places.
QString totals(const QString& path) {
    TDM dm;
    dm.openMain(path, fb::Credentials{});
    const fb::Row r = dm.Temp.fetchAll(QStringLiteral("select (select sum(cast(zp as double precision)) from sdelno), (select sum(cast(art_rasc as double precision)) from sdelno),"
                                                      " (select sum(sdelno) from zp_karta) from rdb$database"))
                          .rows.at(0);
    return QStringLiteral("%1 / %2 / %3").arg(r[0].toDouble(), 0, 'f', 2).arg(r[1].toDouble(), 0, 'f', 4).arg(r[2].toDouble(), 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int workers = 5000, articles = 20;
    // Counts below one are refused with the usage text, as is any option the parser does not
    // accept.
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--workers"), &workers},
                                                  {QStringLiteral("--articles"), &articles}}) ||
        workers < 1 || articles < 1) {
        QTextStream(stderr) << "usage: bench_piecework_recalc [--workers N] [--articles M]\n";
        return 2;
    }
    try {
        BenchDatabase b;
        const QString base = b.dir.filePath(QStringLiteral("main.fdb"));
        const double filling = timed([&] { fill(b.dm, workers, articles); });
        // The main connection is closed before copying, so both copies are taken from the same
        // finished file.
        b.dm.closeMain();
        const QString ours = b.dir.filePath(QStringLiteral("ours.fdb"));
        const QString scripted = b.dir.filePath(QStringLiteral("script.fdb"));
        // Two copies of one filled database give the store and the script identical starting data.
        if (!QFile::copy(base, ours) || !QFile::copy(base, scripted))
            throw std::runtime_error("cannot copy the database");
        const QString scriptPath = b.dir.filePath(QStringLiteral("recalc.sql"));
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(script(scripted).toUtf8()) < 0)
            throw std::runtime_error("cannot write the script");
        file.close();

        piecework::RecalcResult result;
        double project = 0;
        {
            // A connection of its own in a block, closed before the file is reopened for the
            // totals.
            TDM dm;
            dm.openMain(ours, fb::Credentials{});
            // The cards here are bare rows of no real employee: in place of the salary card's
            // posting (which the program hands in) each takes its piece-rate pay alone, the
            // figure the script's merge writes, so that both sides do the same work.
            piecework::CardRules pieceRateOnly;
            // Returns Written for every card; the flag and the error-text arguments are ignored.
            pieceRateOnly.repostCard = [](TDM&, UnitOfWork& u, int idn, int year, int month, int employer, bool,
                                          QString&) {
                u.execKept(QStringLiteral("update zp_karta set sdelno=(select sum(zp) from sdelno where idn=? and"
                                          " god=? and mes=? and rab=?) where idn=? and god=? and mes=? and rabotodat=?"),
                           {idn, year, month, employer, idn, year, month, employer});
                return piecework::CardRepost::Written;
            };
            project = timed([&] { result = piecework::recalcPieceRates(dm, kYear, kMonth, kEmployer, pieceRateOnly); });
        }
        // Any status other than Done ends the run with the store's error text.
        if (result.status != piecework::RecalcResult::Status::Done)
            throw std::runtime_error("the recalculation failed: " + result.error.toStdString());

        QProcess isql;
        // The script's time includes starting isql-fb and connecting; waitForFinished(-1) waits
        // with no timeout.
        const double lowerBound = timed([&] {
            isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
            if (!isql.waitForFinished(-1))
                throw std::runtime_error("isql-fb did not run");
        });
        // A nonzero exit code or any text on stderr counts as failure, even when the process
        // finished.
        if (isql.exitCode() != 0 || !isql.readAllStandardError().trimmed().isEmpty())
            throw std::runtime_error("isql-fb failed");
        // Both sides must give identical formatted totals, or the timings are not printed.
        const QString a = totals(ours), s = totals(scripted);
        if (a != s)
            throw std::runtime_error(("different results: " + a + " vs " + s).toStdString());

        out << "bench_piecework_recalc: " << workers << " piece-workers x " << articles << " articles = " << result.rows
            << " output rows (filled in " << QString::number(filling, 'f', 1) << " s)\n";
        out << "  totals (pay / rates / cards): " << a << " (the same in both databases)\n";
        out << QStringLiteral("  recalculation store, one unit:  %1 s\n").arg(project, 7, 'f', 2);
        out << QStringLiteral("  isql-fb script (lower bound):   %1 s\n").arg(lowerBound, 7, 'f', 2);
        // The store's time over the script's; e.g. 3.0 s against 1.5 s prints 2.00.
        out << QStringLiteral("  ratio: %1 x (goal <= 2)\n").arg(project / lowerBound, 0, 'f', 2);
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_piecework_recalc: " << e.what() << "\n";
        return 1;
    }
}
