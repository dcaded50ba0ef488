// bench_salary_card: the salary card of one employee, opened, recomputed and posted as the
// window does it, on a database with a long history (default 5 000 employees × 5 years of monthly
// cards, social-tax rows, bank payments, income-tax rows and piece-rate output, 2012 … 2016).
// A sample of employees (default 500) gets the card of December of the last year; each card is
// timed from opening to the end of its posting. Prints the median and the 90th percentile and
// the number of requests sent to the engine per card (statements run, transactions started,
// committed or rolled back), beside a lower bound measured in the same run, card by card: one
// committed unit of one statement, since a posting is one unit. Building the history is not timed.
//
//   ninja -C build bench_salary_card
//   build/bench/bench_salary_card [--employees N] [--years 1..5] [--cards N]
#include "bench_database.h"
#include "bench_options.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "demo/people.h"
#include "data/TDM.h"
#include "data/fb/request_count.h"
#include "data/upgrade.h"
#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kEmployer = 1;
constexpr int kLastYear = 2016;

struct Options {
    int employees = 5000;
    int years = 5;
    int cards = 500;
    bool ok = true;
};

Options parse(const QStringList& args) {
    Options o;
    o.ok = parseIntOptions(args, {{QStringLiteral("--employees"), &o.employees},
                                  {QStringLiteral("--years"), &o.years},
                                  {QStringLiteral("--cards"), &o.cards}});
    o.ok = o.ok && o.employees > 0 && o.years >= 1 && o.years <= 5 && o.cards > 0 && o.cards <= o.employees;
    return o;
}

Money pay(int idn, int month) { return Money::fromRoubles(15000 + (idn * 37 + month * 101) % 30000); }

// The workforce in every year, and for every month before December of the last year a card, its
// social-tax row, two bank payments, the income row and, for every second employee, piece-rate
// output. December of the last year has its output and payments but no card yet.
void writeHistory(TDM& dm, const Options& o, QTextStream& out) {
    runSchemaUpgrade(dm);
    const int firstYear = kLastYear - o.years + 1;
    for (int year = firstYear; year <= kLastYear; ++year)
        prepareEmployeeTables(dm, year, kEmployer);
    const std::vector<NewEmployee> people = synth::makePeople(1, o.employees, firstYear);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (const NewEmployee& p : people)
            addEmployee(u, p, firstYear, kEmployer);
        u.exec(QStringLiteral("insert into spr_artikul (idn, naim, norma, tp) values (1, 'шов', 90, 1)"));
        u.exec(QStringLiteral("insert into spr_type_artikul (id, naim, proc, date_begin, date_end) values "
                              "(1, 'основная', 10, '01-JAN-2000', '31-DEC-2030')"));
    });
    for (int year = firstYear; year <= kLastYear; ++year) {
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            for (int idn = 1; idn <= o.employees; ++idn) {
                if (year > firstYear) {
                    u.exec(QStringLiteral("insert into tabel_rab (idn, god, rab1) values (?, ?, '111111111111')"),
                           {idn, year});
                    u.exec(QStringLiteral("insert into pers_ext (idn, god, is_invalid, upr_nalog, ijdiv) values "
                                          "(?, ?, '000000000000', '000000000000', '000000000000')"),
                           {idn, year});
                }
                for (int month = 1; month <= 12; ++month) {
                    const Money gross = pay(idn, month);
                    const QDate day(year, month, 15);
                    const QString payment = QStringLiteral(
                        "insert into sberbank (idn, data, summa, rabotodat, opisanie) values (?, ?, ?, 1, ?)");
                    u.exec(payment, {idn, day, gross.percent(40).toDouble(), QStringLiteral("Аванс")});
                    u.exec(payment, {idn, day.addDays(10), gross.percent(47).toDouble(), QStringLiteral("Зарплата")});
                    if (idn % 2 == 0)
                        u.exec(QStringLiteral("insert into sdelno (idn, god, mes, art, vsego, zp, rab) values "
                                              "(?, ?, ?, 1, 400, ?, 1)"),
                               {idn, year, month, gross.toDouble()});
                    if (year == kLastYear && month == 12)
                        continue;
                    u.exec(QStringLiteral("insert into zp_karta (idn, god, mes, rabotodat, povrem, vsego_doh, "
                                          "ost_perenos) values (?, ?, ?, 1, ?, ?, 0)"),
                           {idn, year, month, gross.toDouble(), gross.toDouble()});
                    u.exec(QStringLiteral(
                               "insert into esn (idn, god, mes, rabotodat, vsego, boln, pos15, pos3, rod, srok, "
                               "komp, vihod, mat, death, pens, travm, podoh, c103, c108, c109, c110, c111, c114, "
                               "c115, c116, c117, c118, c119, c120, c121, c122, c123, c124, c125) values (?, ?, ?, "
                               "1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                               "0, 0, 0, 0)"),
                           {idn, year, month, gross.toDouble(), gross.percent(13).toDouble()});
                    u.exec(QStringLiteral("insert into nd_doxn (idn, god, mes, kodnac, sumnac, nalud, ud_real, "
                                          "rabotodat) values (?, ?, ?, 'ОПЛ', ?, ?, ?, 1)"),
                           {idn, year, month, gross.toDouble(), gross.percent(13).toDouble(),
                            gross.percent(13).toDouble()});
                }
            }
        });
        out << "  history of " << year << " written\n";
        out.flush();
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const Options o = parse(app.arguments().mid(1));
    if (!o.ok) {
        QTextStream(stderr) << "Usage: bench_salary_card [--employees N] [--years 1..5] [--cards N]\n";
        return 2;
    }
    ConsoleDialogs console;
    Dialogs::install(&console);
    try {
        BenchDatabase db;
        TDM& dm = db.dm;
        out << "bench_salary_card: " << o.employees << " employees, " << o.years << " years of history\n";
        writeHistory(dm, o, out);
        session().CurrYear = QString::number(kLastYear);
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QString::number(kEmployer);
        session().CurrMonth = 12;

        // Each card is timed beside its lower bound: one committed unit of one statement on the
        // card's row, the least a posting can cost. Taking them in turns keeps a change in the
        // machine's load from favouring either.
        std::vector<double> ms, floor;
        std::uint64_t requests = 0;
        const int step = o.employees / o.cards;
        for (int i = 0; i < o.cards; ++i) {
            const CardKey key{1 + i * step, kLastYear, 12, kEmployer};
            const std::uint64_t requestsBefore = fb::requestCount();
            QElapsedTimer timer;
            timer.start();
            OpenedCard opened = openSalaryCard(dm, key);
            opened.card.Povrem = Money::fromRoubles(20000);
            opened.card.Prem_Proch = Money::fromRoubles(1500);
            opened.card.Podoh = Money::fromRoubles(2800);
            opened.card.Rounded = true;
            const CardPreview preview = card::recompute(opened.card, opened.sources);
            if (postSalaryCard(dm, key, opened.card, preview) != MonthWrite::Written)
                throw std::runtime_error("a card could not be posted");
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            requests += fb::requestCount() - requestsBefore;

            timer.restart();
            dm.runUnitOrThrow([&](UnitOfWork& u) {
                u.exec(QStringLiteral("update zp_karta set dolg=0 where idn=? and god=? and mes=? and rabotodat=?"),
                       {key.idn, key.year, key.month, key.employer});
            });
            floor.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::sort(floor.begin(), floor.end());
        const double median = ms[ms.size() / 2], floorMedian = floor[floor.size() / 2];
        out << "  cards: " << o.cards << ", median " << QString::number(median, 'f', 2) << " ms, 90th "
            << QString::number(ms[ms.size() * 9 / 10], 'f', 2) << " ms, requests per card "
            << QString::number(double(requests) / o.cards, 'f', 1) << "\n";
        out << "  lower bound (one committed unit of one statement): median " << QString::number(floorMedian, 'f', 2)
            << " ms; ratio " << QString::number(median / floorMedian, 'f', 1) << "\n";
        return 0;
    } catch (const fb::DbError& e) {
        QTextStream(stderr) << "bench_salary_card failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_salary_card failed: " << e.what() << "\n";
    }
    return 1;
}
