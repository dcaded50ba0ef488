/*
 * Reads one employee's monthly social-tax rows for the salary card and the monthly window. Up to
 * 2005 it reads the per-month tables; from 2006 it reads the single ESN table. The column lists
 * are kept as strings, and amountsFrom, deductionsFrom and addYearToDate index each fetched row by
 * the same positions, so the lists and the readers must change together. readEsnMonthContext gives
 * what the four separate reads give, but from 2006 it fetches the month, the earlier months and
 * the previous month in one query.
 */
#include "taxes/esn_month_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "taxes/income_tax_store.h"

namespace {

// Years up to this one keep their monthly rows in per-month tables.
constexpr int kLastYearOfMonthTables = 2005;

// 21 columns, read by amountsFrom at offsets 0..20; the deduction columns follow them at offset
// 21.
const QString kAmountColumns = QStringLiteral(
    "vsego,boln,pos15,pos3,rod,srok,komp,vihod,mat,pens,death,travm,daysboln,daysnozp,d_b,s_b,d_o,s_o,"
    "dogovor,boln2day,dopvih");
// 17 columns, read by deductionsFrom in this order from its first index.
const QString kDeductionColumns =
    QStringLiteral("c103,c108,c109,c110,c111,c114,c115,c116,c117,c118,c119,c120,c121,c122,c123,c124,c125");
// Thirteen sums, in the order of the pointer list in addYearToDate.
const QString kYearToDateSums = QStringLiteral(
    "sum(vsego),sum(boln),sum(pos15),sum(pos3),sum(rod),sum(srok),sum(komp),sum(vihod),sum(mat),sum(pens),"
    "sum(death),sum(travm),sum(boln2day)");

Money money(const fb::Value& v) { return Money::fromDouble(v.toDouble()); }

// For example, year 2005, month 3, employer 7 gives "ESN2005_3_7".
QString monthTable(int year, int month, int employer) {
    return QStringLiteral("ESN%1_%2_%3").arg(year).arg(month).arg(employer);
}

DeductionAmounts deductionsFrom(const fb::Row& row, size_t first) {
    DeductionAmounts d{};
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = money(row[first + i]);
    return d;
}

// `first` lets the same reader take rows that begin with other columns, such as god and mes at
// offset 2 in readEsnMonthContext.
EsnMonthAmounts amountsFrom(const fb::Row& row, size_t first = 0) {
    const auto r = [&](size_t i) -> const fb::Value& { return row[first + i]; };
    EsnMonthAmounts a;
    a.Vsego = money(r(0));
    a.Boln = money(r(1));
    a.Pos15 = money(r(2));
    a.Pos3 = money(r(3));
    a.Rod = money(r(4));
    a.Srok = money(r(5));
    a.Komp = money(r(6));
    a.Vihod = money(r(7));
    a.Mat = money(r(8));
    a.Pens = money(r(9));
    a.Death = money(r(10));
    a.Travm = money(r(11));
    a.DaysBoln = int(r(12).toInt());
    a.DaysNoZp = int(r(13).toInt());
    a.D_B = int(r(14).toInt());
    a.S_B = money(r(15));
    a.D_O = int(r(16).toInt());
    a.S_O = money(r(17));
    a.Dogovor = money(r(18));
    a.Boln2day = money(r(19));
    a.DopVih = money(r(20));
    return a;
}

// Adds a row of the thirteen year-to-date columns (in kYearToDateSums order) to the sums.
void addYearToDate(EsnYearToDate& s, const fb::Row& r) {
    Money* const fields[] = {&s.Vsego, &s.Boln, &s.Pos15, &s.Pos3,  &s.Rod,   &s.Srok,    &s.Komp,
                             &s.Vihod, &s.Mat,  &s.Pens,  &s.Death, &s.Travm, &s.Boln2day};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] += money(r[i]);
}

void addMonth(EsnYearToDate& s, const EsnMonthAmounts& a) {
    s.Vsego += a.Vsego;
    s.Boln += a.Boln;
    s.Pos15 += a.Pos15;
    s.Pos3 += a.Pos3;
    s.Rod += a.Rod;
    s.Srok += a.Srok;
    s.Komp += a.Komp;
    s.Vihod += a.Vihod;
    s.Mat += a.Mat;
    s.Pens += a.Pens;
    s.Death += a.Death;
    s.Travm += a.Travm;
    s.Boln2day += a.Boln2day;
}

} // namespace

std::optional<EsnMonthAmounts> readEsnMonth(TDM& dm, int idn, int year, int month, int employer) {
    // Up to 2005 a table that was never created counts as no row; the deductions stay zero.
    if (year <= kLastYearOfMonthTables) {
        const QString table = monthTable(year, month, employer);
        if (!schema::tableExists(dm, table))
            return std::nullopt;
        const fb::Table rows =
            dm.Temp.fetchAll(QStringLiteral("select ") + kAmountColumns + QStringLiteral(" from ") + table +
                                 QStringLiteral(" where idn=?"),
                             {idn});
        if (rows.rows.empty())
            return std::nullopt;
        return amountsFrom(rows.rows[0]);
    }
    const fb::Table rows = dm.Temp.fetchAll(QStringLiteral("select ") + kAmountColumns + u',' + kDeductionColumns +
                                                QStringLiteral(" from esn where idn=? and god=? and mes=? and rabotodat=?"),
                                            {idn, year, month, employer});
    if (rows.rows.empty())
        return std::nullopt;
    EsnMonthAmounts a = amountsFrom(rows.rows[0]);
    // 21 is the number of amount columns; the deduction columns start right after them.
    a.deductions = deductionsFrom(rows.rows[0], 21);
    return a;
}

EsnYearToDate readEsnEarlierMonths(TDM& dm, int idn, int year, int month, int employer) {
    EsnYearToDate sums;
    // January (or a month of 0 or less) has no earlier months: zero sums, with no query.
    if (month <= 1)
        return sums;
    if (year <= kLastYearOfMonthTables) {
        // Months 1 … month − 1; a missing table is skipped, and any row it returns is added.
        for (int m = 1; m < month; ++m) {
            const QString table = monthTable(year, m, employer);
            if (!schema::tableExists(dm, table))
                continue;
            for (const fb::Row& r : dm.Temp
                                        .fetchAll(QStringLiteral("select ") + kYearToDateSums + QStringLiteral(" from ") +
                                                      table + QStringLiteral(" where idn=?"),
                                                  {idn})
                                        .rows)
                addYearToDate(sums, r);
        }
        return sums;
    }
    // One query for all earlier months: the sums are the same as adding month by month.
    for (const fb::Row& r :
         dm.Temp
             .fetchAll(QStringLiteral("select ") + kYearToDateSums +
                           QStringLiteral(" from esn where idn=? and god=? and mes>=1 and mes<? and rabotodat=?"),
                       {idn, year, month, employer})
             .rows)
        addYearToDate(sums, r);
    return sums;
}

DeductionAmounts readPreviousMonthDeductions(TDM& dm, int idn, int year, int month, int employer) {
    // January looks at December of the year before: (2007, 1) gives (2006, 12).
    const int prevYear = month == 1 ? year - 1 : year;
    const int prevMonth = month == 1 ? 12 : month - 1;
    const fb::Table rows =
        dm.Temp.fetchAll(QStringLiteral("select ") + kDeductionColumns +
                             QStringLiteral(" from esn where idn=? and god=? and mes=? and rabotodat=?"),
                         {idn, prevYear, prevMonth, employer});
    // Without a row, all deductions are zero.
    if (rows.rows.empty())
        return {};
    return deductionsFrom(rows.rows[0], 0);
}

EsnMonthContext readEsnMonthContext(TDM& dm, int idn, int year, int month, int employer) {
    EsnMonthContext c;
    // Up to 2005 it falls back to the four separate reads, each with its own queries.
    if (year <= kLastYearOfMonthTables) {
        c.month = readEsnMonth(dm, idn, year, month, employer);
        c.earlier = readEsnEarlierMonths(dm, idn, year, month, employer);
        c.earlierTax = readEarlierMonths(dm, idn, year, month, employer);
        c.previousDeductions = readPreviousMonthDeductions(dm, idn, year, month, employer);
        return c;
    }
    // Months 1 … month of the year, and December of the year before for January.
    const int prevYear = month == 1 ? year - 1 : year;
    const int prevMonth = month == 1 ? 12 : month - 1;
    const fb::Table rows = dm.fetchKept(
        QStringLiteral("select god, mes, ") + kAmountColumns + u',' + kDeductionColumns + u',' + kEsnMonthTaxBase +
            QStringLiteral(", podoh from esn where idn=? and rabotodat=? and ((god=? and mes>=1 and mes<=?) or "
                           "(god=? and mes=?))"),
        {idn, employer, year, month, prevYear, prevMonth});
    // The offsets follow the select list: god and mes are 0 and 1, the 21 amounts are 2..22, and
    // the 17 deductions are 23..39. kEsnMonthTaxBase is at 40 and podoh at 41, so kEsnMonthTaxBase
    // must stay a single column.
    constexpr size_t kAmounts = 2, kDeductions = 23, kBase = 40, kWithheld = 41;
    for (const fb::Row& r : rows.rows) {
        const int rowYear = int(r[0].toInt()), rowMonth = int(r[1].toInt());
        // Outside January the previous month falls within the year, so below it is also added to
        // the earlier months; January's December row fails the year check and is skipped.
        if (rowYear == prevYear && rowMonth == prevMonth)
            c.previousDeductions = deductionsFrom(r, kDeductions);
        if (rowYear != year)
            continue;
        // The working month gets its amounts and deductions. Each earlier month adds to the
        // social-tax sums and, with its base and podoh, to the income tax's earlier months.
        if (rowMonth == month) {
            c.month = amountsFrom(r, kAmounts);
            c.month->deductions = deductionsFrom(r, kDeductions);
        } else if (rowMonth < month) {
            addMonth(c.earlier, amountsFrom(r, kAmounts));
            c.earlierTax.add(money(r[kBase]), money(r[kWithheld]));
        }
    }
    return c;
}
