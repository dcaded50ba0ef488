// bench_contributions_month: one month's contributions and year-to-date income tax of a whole
// workforce (default 5 000 employees, December 2016), on one fresh database:
//
// 1. set-based: the rate rows of everybody in one query over the per-year view and the earlier
//    months' ESN rows in one query per month; then the computation over those values. The time
//    of the reads and the time of the computing are printed apart.
// 2. employee by employee, as a window looks them up: one TYPE_STRAH query per employee and one
//    ESN query per employee and earlier month.
//
// Both must give the same totals, or the run fails. Only the two computations are timed, not
// creating the database or writing the workforce and its earlier months.
//
//   ninja -C build bench_contributions_month
//   build/bench/bench_contributions_month [--employees N] [--year 2010..2017] [--month 1..12]
#include "bench_database.h"
#include "bench_options.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "demo/people.h"
#include "demo/random.h"
#include "data/TDM.h"
#include "data/upgrade.h"
#include "data/year_view.h"
#include "taxes/income_tax.h"
#include "taxes/income_tax_store.h"
#include "personnel/employee_store.h"
#include "taxes/contributions_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <stdexcept>
#include <unordered_map>

namespace {

constexpr int kEmployer = 1;
constexpr int kTaxRegime = 1; // RABOTODAT.TYPE_NALOG of employer 1
constexpr int kEsnType = 1;   // RABOTODAT.IDN_ESN of employer 1
constexpr double kRate = 13;

struct Options {
    int employees = 5000;
    int year = 2016;
    int month = 12;
    bool ok = true;
};

Options parse(const QStringList& args) {
    Options o;
    o.ok = parseIntOptions(args, {{QStringLiteral("--employees"), &o.employees},
                                  {QStringLiteral("--year"), &o.year},
                                  {QStringLiteral("--month"), &o.month}});
    // The rate rows of the created and upgraded database cover 2010 … 2017.
    o.ok = o.ok && o.employees > 0 && o.year >= 2010 && o.year <= 2017 && o.month >= 1 && o.month <= 12;
    return o;
}

template <class Work> double timed(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// A month's pay of one employee: the contribution base, the part under a contract, the tax base.
struct MonthPay {
    Money base, contractPay, taxBase;
};

MonthPay payOf(synth::Random random) {
    MonthPay p;
    p.base = Money::fromUnits(qint64(random.uniform(150000, 9000000)) * 100); // 15 000 … 90 000
    if (random.chance(0.1))
        p.contractPay = Money::fromUnits(qint64(random.uniform(0, 500000)) * 100);
    p.taxBase = p.base - (random.chance(0.35) ? Money::fromRoubles(1400) : Money());
    return p;
}

// The workforce of the year in the per-year view, with ESN rows for the months before `month`.
void prepare(TDM& dm, const Options& o) {
    runSchemaUpgrade(dm);
    prepareEmployeeTables(dm, o.year, kEmployer);
    const std::vector<NewEmployee> people = synth::makePeople(1, o.employees, o.year);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (const NewEmployee& p : people)
            addEmployee(u, p, o.year, kEmployer);
    });
    session().CurrYear = QString::number(o.year);
    session().CurrOrg = kEmployer;
    session().CurrOrgCode = QString::number(kEmployer);
    CreateYearView(dm, kEmployer);

    const synth::Random root(42);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (int idn = 1; idn <= o.employees; ++idn) {
            for (int m = 1; m < o.month; ++m) {
                synth::Random r = root.fork(std::uint64_t(idn) * 16 + std::uint64_t(m));
                if (r.chance(0.05))
                    continue; // a month without a row
                const MonthPay pay = payOf(r);
                const Money deduction = pay.base - pay.taxBase;
                const Money withheld =
                    pay.taxBase.percent(kRate).rounded(Money::Step::Rouble, Money::Halves::ToEven);
                u.exec(QStringLiteral(
                           "insert into esn (idn, god, mes, rabotodat, vsego, pos15, pos3, rod, srok, "
                           "vihod, mat, death, travm, podoh, c103, c108, c109, c110, c111, c114, c115, "
                           "c116, c117, c118, c119, c120, c121, c122, c123, c124, c125) values (?, ?, ?, "
                           "?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, "
                           "0, 0, 0)"),
                       {idn, o.year, m, kEmployer, pay.base.toDouble(), withheld.toDouble(),
                        deduction.toDouble()});
            }
        }
    });
}

struct Result {
    Contributions c;
    Money tax;

    bool operator==(const Result& o) const {
        return c.S14 == o.c.S14 && c.S12 == o.c.S12 && c.N2 == o.c.N2 && c.S11 == o.c.S11 && c.N3 == o.c.N3 &&
               c.FED_B == o.c.FED_B && c.FFOMC == o.c.FFOMC && c.TFOMC == o.c.TFOMC && c.FCC == o.c.FCC &&
               c.FCC_NP == o.c.FCC_NP && tax == o.tax;
    }
};

// Sums over everybody, to see that both ways computed the same.
QString checksum(const std::unordered_map<int, Result>& results) {
    Money pension, social, tax;
    for (const auto& [idn, r] : results) {
        pension += r.c.S14 + r.c.S12 + r.c.N2 + r.c.S11 + r.c.N3;
        social += r.c.FED_B + r.c.FFOMC + r.c.TFOMC + r.c.FCC + r.c.FCC_NP;
        tax += r.tax;
    }
    return QStringLiteral("pension %1, social %2, income tax %3")
        .arg(pension.toString(4), social.toString(4), tax.toString(0));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const Options o = parse(app.arguments().mid(1));
    if (!o.ok) {
        QTextStream(stderr)
            << "Usage: bench_contributions_month [--employees N] [--year 2010..2017] [--month 1..12]\n";
        return 2;
    }
    ConsoleDialogs console;
    Dialogs::install(&console);
    try {
        BenchDatabase db;
        TDM& dm = db.dm;
        prepare(dm, o);

        // The month's pay of everybody: what the windows would have on screen.
        const synth::Random root(42);
        std::unordered_map<int, MonthPay> pay;
        for (int idn = 1; idn <= o.employees; ++idn)
            pay[idn] = payOf(root.fork(std::uint64_t(idn) * 16 + std::uint64_t(o.month)));

        // Set-based: the rates of everybody in one query, the earlier months in one query each.
        std::vector<EmployeeRates> rates;
        std::unordered_map<int, EarlierMonths> earlier;
        const double reads = timed([&] {
            rates = readRatesOfYearView(dm, o.year, kEmployer, kTaxRegime);
            earlier = readEarlierMonthsOfAll(dm, o.year, o.month, kEmployer);
        });
        std::unordered_map<int, Result> setBased;
        const double compute = timed([&] {
            for (const EmployeeRates& e : rates) {
                const MonthPay& p = pay.at(e.idn);
                const auto before = earlier.find(e.idn);
                setBased[e.idn] =
                    Result{ComputeContributions(e.rates, o.month, p.base, p.contractPay, kEsnType),
                           yearToDateTax(before == earlier.end() ? EarlierMonths{} : before->second, kRate,
                                         p.taxBase)};
            }
        });

        // Employee by employee, as each window looks them up: one rate query per employee and one
        // ESN query per employee and earlier month. The employee rows come from the grid's query.
        const fb::Table people = dm.Temp.fetchAll(
            QStringLiteral(
                "select idn, pol, date_roj, is_invalid, upr_nalog from personal_%1_%2 order by idn")
                .arg(o.year)
                .arg(kEmployer));
        std::unordered_map<int, Result> oneByOne;
        const double perEmployee = timed([&] {
            for (const fb::Row& row : people.rows) {
                const int idn = int(row[0].toInt());
                const EmployeeForRates e{row[1].toString(), row[2].toDate(), row[3].toString(),
                                         row[4].toString()};
                const MonthPay& p = pay.at(idn);
                const ContributionRates r = FindContributionRates(dm, e, o.year, kTaxRegime);
                oneByOne[idn] =
                    Result{ComputeContributions(r, o.month, p.base, p.contractPay, kEsnType),
                           YearToDateIncomeTax(dm, idn, o.year, o.month, kRate, p.taxBase, kEmployer)};
            }
        });

        if (setBased.size() != size_t(o.employees) || oneByOne != setBased)
            throw std::runtime_error("the set-based and the per-employee computations differ");
        const QString sums = checksum(setBased);

        const int queries = 1 + (o.month - 1);
        const auto line = [&](const QString& what, double seconds) {
            out << QStringLiteral("  %1 %2 s  (%3 ms per employee)\n")
                       .arg(what, -58)
                       .arg(seconds, 7, 'f', 3)
                       .arg(seconds * 1000 / o.employees, 0, 'f', 4);
        };
        out << "bench_contributions_month: " << o.employees << " employees, " << o.month << "." << o.year
            << ", " << o.month - 1 << " earlier months with ESN rows\n";
        out << "  totals: " << sums << " (every employee the same both ways)\n";
        line(QStringLiteral("database reads, %1 set-based queries:").arg(queries), reads);
        line(QStringLiteral("computing contributions and year-to-date tax:"), compute);
        line(QStringLiteral("set-based, reads and computing:"), reads + compute);
        line(QStringLiteral("employee by employee, %1 queries:").arg(o.employees * queries), perEmployee);
        out << QStringLiteral("  employee by employee takes %1 x the set-based time\n")
                   .arg(perEmployee / (reads + compute), 0, 'f', 1);
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_contributions_month: " << e.what() << "\n";
        return 1;
    }
}
