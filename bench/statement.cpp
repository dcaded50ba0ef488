// bench_statement: the full payroll statement of N employees of one brigade (cards with their
// social-tax rows), read from the database, filled from the template and saved; against the same
// cells filled and saved by the engine from cards already in memory (no SQL). See README.md.
#include "bench_database.h"
#include "bench_options.h"
#include "core/money.h"
#include "payroll/statements/statement_forms.h"
#include "payroll/statements/statement_store.h"
#include "personnel/employee_store.h"
#include "reports/template_install.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

// Builds employees of brigade 1 with March 2012 cards and social-tax rows, reads the cards once,
// then times the statement from the database against the statement from those cards.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int employees = 5000;
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--employees"), &employees}}) || employees < 1) {
        std::fprintf(stderr, "usage: bench_statement [--employees N]\n");
        return 2;
    }
    BenchDatabase db;
    // The employee tables are prepared for 2012 and employer 1 before any employee is added.
    prepareEmployeeTables(db.dm, 2012, 1);
    db.dm.runUnitOrThrow([&](UnitOfWork& u) {
        // All employees are put into this brigade through brigada1=1, so a statement for brigade 1
        // covers every one of them.
        u.exec(QStringLiteral("insert into spr_brig(idn, nomer, naim, rabotodat) values(1, 1, ?, 1)"),
               {QStringLiteral("Швейная")});
        for (int k = 1; k <= employees; ++k) {
            NewEmployee p;
            // The surname is k padded to five digits; for example, k = 7 gives "Работник00007".
            p.fam = QStringLiteral("Работник%1").arg(k, 5, 10, QChar(u'0'));
            p.ima = QStringLiteral("Анна");
            p.otch = QStringLiteral("Петровна");
            p.pol = QStringLiteral("Ж");
            p.dateRoj = QDate(1970, 1, 1);
            p.typeNalog = QStringLiteral("1");
            const int idn = addEmployee(u, p, 2012, 1);
            u.execKept(QStringLiteral("update personal set brigada1=1 where idn=?"), {idn});
            // The card values vary with k; for example, k = 5 gives ostproshmes 5, sdelno 10005,
            // povrem 505, sumprem 1005, noch 100, otp_tek 3000 (k % 5 == 0) and podoh 1305.
            u.execKept(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, rab_days, ostproshmes, sdelno,"
                                      " povrem, hours, sumprem, noch, otp_tek, dop_prem, pol_tek, avans, podoh, prof,"
                                      " ost_perenos) values(?, 2012, 3, 1, 21, ?, ?, ?, 168, ?, ?, ?, 100, ?, 2000, ?, ?, 0)"),
                       {idn, double(k % 7), 10000.0 + k, 500.0 + k % 11, 1000.0 + k % 13, 50.0 * (k % 3),
                        k % 5 == 0 ? 3000.0 : 0.0, 1500.0, 1300.0 + k % 17, 100.0});
            // Every ninth employee (k % 9 == 0) gets pos15 250, and the others get 0.
            u.execKept(QStringLiteral("insert into esn(idn, god, mes, rabotodat, vsego, pos15, mat) values(?, 2012, 3, 1, ?, ?, 0)"),
                       {idn, 12000.0 + k, k % 9 == 0 ? 250.0 : 0.0});
        }
    });

    statements::StatementRequest r;
    r.kind = statements::StatementKind::Full;
    r.year = 2012;
    r.month = 3;
    r.employer = 1;
    r.brigade = 1;
    r.formsDir = shippedTemplatesDir();
    r.outDir = db.dir.filePath(QStringLiteral("out"));
    r.periodText = QStringLiteral("март 2012 год");

    // Each measured three times, alternating, the best kept: the machine's other work and the
    // first run's warm-up fall on neither side.
    std::vector<statements::StatementCard> cards;
    qint64 readMs = 0;
    QElapsedTimer timer;
    timer.start();
    // The cards are read once, outside the rounds, and their read time is reported on its own.
    cards = statements::readStatementCards(db.dm, 2012, 3, 1, 1);
    readMs = timer.elapsed();
    qint64 wholeMs = -1, memoryMs = -1;
    for (int round = 0; round < 3; ++round) {
        // The two sides write to separate folders so that neither overwrites the other's files.
        r.outDir = db.dir.filePath(QStringLiteral("memory"));
        timer.restart();
        const ReportResult memory =
            statements::saveFullStatement(cards, {QStringLiteral("ООО"), QStringLiteral("Швейная"), false, {}}, r);
        const qint64 m = timer.elapsed();
        r.outDir = db.dir.filePath(QStringLiteral("out"));
        timer.restart();
        const ReportResult whole = statements::writeStatement(db.dm, r);
        const qint64 w = timer.elapsed();
        if (!whole.ok() || !memory.ok()) {
            std::fprintf(stderr, "statement failed: %s%s\n", whole.error.toUtf8().constData(),
                         memory.error.toUtf8().constData());
            return 1;
        }
        // The -1 start lets the first round set both minima; later rounds keep the smaller time.
        memoryMs = memoryMs < 0 ? m : std::min(memoryMs, m);
        wholeMs = wholeMs < 0 ? w : std::min(wholeMs, w);
    }
    std::printf("the month's cards read: %lld ms\n", static_cast<long long>(readMs));
    // If the memory time rounds down to 0 ms, 0.0 is printed as the ratio instead of dividing by
    // zero.
    std::printf("full statement of %d employees: %lld ms (read, fill, save); from memory: %lld ms; ratio %.2f\n",
                employees, static_cast<long long>(wholeMs), static_cast<long long>(memoryMs),
                memoryMs > 0 ? double(wholeMs) / double(memoryMs) : 0.0);
    return 0;
}
