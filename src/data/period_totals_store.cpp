/*
 * Reads one employer's social-tax figures month by month and hands them to totalPeriod. Each month
 * takes three queries on dm.Temp: a year-dependent aggregate of ESN columns, a per-employee join
 * for the age-group bases, and the ZP_KARTA income-tax sum. Aggregate columns land in PeriodTotals
 * by position through kAggregateColumns, so the SELECT order and that table must stay in step.
 */
#include "data/period_totals_store.h"

#include "core/dialogs.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"

#include <QStringList>

namespace {

// The columns of the aggregate query in order. The sum of the pension base (nullptr) is not
// kept: the age-group bases give `Baza`. Columns a year's query does not have stay 0.
// clang-format off
constexpr Money PeriodTotals::*kAggregateColumns[] = {
    &PeriodTotals::Zp, &PeriodTotals::Boln, &PeriodTotals::Pos15, &PeriodTotals::Pos3, &PeriodTotals::Rod,
    &PeriodTotals::Srok, &PeriodTotals::Komp, &PeriodTotals::Vihod, &PeriodTotals::Mat, &PeriodTotals::Death,
    &PeriodTotals::Pens, &PeriodTotals::s14, &PeriodTotals::s12, &PeriodTotals::nak2, &PeriodTotals::s11,
    &PeriodTotals::nak3, &PeriodTotals::fed14, &PeriodTotals::FFOMC, &PeriodTotals::TFOMC, &PeriodTotals::FCC,
    &PeriodTotals::Travm, nullptr, &PeriodTotals::Boln2day, &PeriodTotals::DopVih, &PeriodTotals::FCC_NPiPS,
};
// clang-format on

Money money(const fb::Value& v) {
    return Money::fromDouble(v.toDouble());
}

// The aggregate of a month, or nothing when an early year's month has no table.
std::optional<QString> aggregateSql(TDM& dm, int year, int month, int employer) {
    // These three lines give the first 18 columns, common to every year; the branches below append
    // the rest and the FROM clause.
    QStringList lines{
        QStringLiteral("select sum(vsego), sum(boln), sum(pos15),sum(pos3),"),
        QStringLiteral("sum(rod), sum(srok),sum(komp), sum(vihod), sum(mat), sum(death), sum(pens),"),
        QStringLiteral("sum(s14), sum(s12),sum(n2), sum(s11), sum(n3), sum(fed_b), sum(ffomc),"),
    };
    const QString period = QStringLiteral(" from esn where god=%1 and mes=%2 and rabotodat=%3")
                               .arg(year)
                               .arg(month)
                               .arg(employer);
    // Up to 2005 each month has its own table, e.g. year 2004, month 3, employer 1 reads
    // esn2004_3_1 (looked up upper-cased). Its name is checked before it enters the SQL, and a
    // missing table makes the aggregate part of the month zero.
    if (year <= 2005) {
        const QString table = checkedName(QStringLiteral("esn%1_%2_%3").arg(year).arg(month).arg(employer));
        if (!schema::tableExists(dm, table))
            return std::nullopt;
        // Sick pay for the first two days at the employer's cost began in 2005; 2004 reads like
        // the years before it.
        lines << QStringLiteral("sum(tfomc), sum(fcc),sum(travm),sum(oblag_pfr)") +
                     (year == 2005 ? QStringLiteral(", sum(boln2day)") : QString()) +
                     QStringLiteral(" from ") + table;
    } else if (year <= 2009) {
        // 2006-2009 read ESN itself with 24 columns, so FCC_NPiPS stays 0.
        lines << QStringLiteral(
                     "sum(tfomc), sum(fcc),sum(travm),sum(oblag_pfr), sum(boln2day), sum(dopvih)") +
                     period;
    } else {
        // From 2010 all 25 columns; the pension base is oblag_pfr2010 for 2010 and oblag_pfr2011
        // for any later year, though its sum is not kept.
        lines << QStringLiteral(
                     "sum(tfomc), sum(fcc),sum(travm),sum(%1), sum(boln2day), sum(dopvih), sum(fcc_np)")
                         .arg(year == 2010 ? QStringLiteral("oblag_pfr2010")
                                           : QStringLiteral("oblag_pfr2011")) +
                     period;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Columns 0-4 are type, pension base, total and the two flag strings; 5-7 are the deduction parts,
// which readMonthFigures adds into one. Komp enters v1 only when asked.
QString ageGroupSql(int year, int month, int employer, KompInDeductions komp) {
    return QStringLiteral(
               "select p.type_nalog, %1, e.vsego, x.is_invalid, x.upr_nalog, "
               "e.boln+e.boln2day+e.pos15+e.pos3+e.rod+e.srok+%2e.vihod+e.mat as v1, "
               "e.death+e.pens+e.travm+e.dopvih as v2, "
               "e.boln_fomc+e.boln_budget+e.boln_plat_usl+e.boln_dd as v3"
               " from esn e, personal p, pers_ext x where e.idn=p.idn and e.idn=x.idn and x.god=%3 and "
               "e.god=%3 and e.mes=%4 and e.rabotodat=%5")
        .arg(year > 2010 ? QStringLiteral("e.oblag_pfr2011") : QStringLiteral("e.oblag_pfr2010"),
             komp == KompInDeductions::Yes ? QStringLiteral("e.komp+") : QString(), QString::number(year),
             QString::number(month), QString::number(employer));
}

} // namespace

MonthFigures readMonthFigures(TDM& dm, int year, int month, int employer, KompInDeductions komp) {
    MonthFigures figures;
    if (const std::optional<QString> sql = aggregateSql(dm, year, month, employer)) {
        const fb::Table sums = dm.Temp.fetchAll(*sql);
        if (!sums.rows.empty()) {
            const fb::Row& row = sums.rows[0];
            // Both bounds matter: a year with fewer columns leaves the rest at 0, and the nullptr
            // slot (the pension base sum) is skipped.
            for (size_t i = 0; i < row.size() && i < std::size(kAggregateColumns); ++i) {
                if (kAggregateColumns[i])
                    figures.sums.*kAggregateColumns[i] = money(row[i]);
            }
        }
    }
    for (const fb::Row& row : dm.Temp.fetchAll(ageGroupSql(year, month, employer, komp)).rows) {
        // Field order follows AgeGroupRow: row[1] is the pension base, row[2] vsego, and the
        // deductions are v1+v2+v3 from columns 5-7.
        figures.people.push_back(AgeGroupRow{row[0].toString(), money(row[1]), money(row[2]),
                                             money(row[5]) + money(row[6]) + money(row[7]), row[3].toString(),
                                             row[4].toString()});
    }
    // Podoh is read for every month, even when the aggregate gave nothing.
    figures.sums.Podoh =
        money(dm.Temp.scalar(QStringLiteral("select sum(podoh) from zp_karta where god=%1 and mes=%2 "
                                            "and rabotodat=%3")
                                 .arg(year)
                                 .arg(month)
                                 .arg(employer)));
    return figures;
}

PeriodTotals periodTotals(TDM& dm, int year, int employer, const ReportPeriod& period) {
    // Each month is read on its own and totalPeriod adds them, e.g. months 1-3 make three reads.
    const KompInDeductions komp = period.range ? KompInDeductions::Yes : KompInDeductions::No;
    std::vector<MonthFigures> months;
    for (int m = period.firstMonth; m <= period.lastMonth; ++m)
        months.push_back(readMonthFigures(dm, year, m, employer, komp));
    return totalPeriod(months, year);
}

std::optional<PeriodTotals> periodTotalsForEntry(TDM& dm, const QString& entry, int year, int employer) {
    // The arbitrary entry shows its message and yields nothing; an entry reportPeriodFor does not
    // know yields nothing silently.
    if (entry == kArbitraryPeriodEntry) {
        Dialogs::current().message(kArbitraryPeriodMessage);
        return std::nullopt;
    }
    const std::optional<ReportPeriod> period = reportPeriodFor(entry);
    if (!period)
        return std::nullopt;
    return periodTotals(dm, year, employer, *period);
}
