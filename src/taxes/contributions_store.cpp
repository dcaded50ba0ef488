/*
 * Reads TYPE_STRAH rate rows into ContributionRates, together with the employee's month flags. The
 * single lookups build one query by birth date, sex digit, year and, when given, tax regime; they
 * take the first row and show a message when none fits. readRatesOfYearView does the same for all
 * of a year's employees with one left join and shows no messages. The file also reads the people
 * whose age group is redefined and writes a group back to PERSONAL.
 */
#include "taxes/contributions_store.h"

#include "app/browse_query.h"
#include "core/dialogs.h"
#include "data/TDM.h"
#include "data/sql_names.h"
#include "data/year_view.h"

namespace {

// The rate columns of TYPE_STRAH in the order of the lookup.
const QString kRateColumns = QStringLiteral(
    "strah,nakop,porog,sum_porog,proc_porog,sum_porog_nakop,proc_porog_nakop,fcc,fcc_100,fomc,fomc_100,tomc,"
    "tomc_100, fed_b, idn");

// Where each column sits in a fetched result.
struct RateColumns {
    // Indexes into the fetched row; ratesFrom reads fccNp only when it is not negative, because
    // FCC_NP is selected only together with a tax regime.
    int strah, nakop, porog, sumPorog, procPorog, sumPorogNakop, procPorogNakop, fcc, fcc100, fomc, fomc100,
        tomc, tomc100, fedB, idn, fccNp;

    explicit RateColumns(const fb::Table& t)
        : strah(t.column(QStringLiteral("STRAH"))), nakop(t.column(QStringLiteral("NAKOP"))),
          porog(t.column(QStringLiteral("POROG"))), sumPorog(t.column(QStringLiteral("SUM_POROG"))),
          procPorog(t.column(QStringLiteral("PROC_POROG"))),
          sumPorogNakop(t.column(QStringLiteral("SUM_POROG_NAKOP"))),
          procPorogNakop(t.column(QStringLiteral("PROC_POROG_NAKOP"))), fcc(t.column(QStringLiteral("FCC"))),
          fcc100(t.column(QStringLiteral("FCC_100"))), fomc(t.column(QStringLiteral("FOMC"))),
          fomc100(t.column(QStringLiteral("FOMC_100"))), tomc(t.column(QStringLiteral("TOMC"))),
          tomc100(t.column(QStringLiteral("TOMC_100"))), fedB(t.column(QStringLiteral("FED_B"))),
          idn(t.column(QStringLiteral("IDN"))), fccNp(t.column(QStringLiteral("FCC_NP"))) {}
};

// A whole-number percent column (STRAH, NAKOP) as a fraction.
Money wholePercent(const fb::Value& v) {
    // Example: 22 gives 0.22.
    return Money::fromDouble(double(v.toInt()) / 100.0);
}

// A percent column read as money and divided by 100, to 0.0001.
Money percent(const fb::Value& v) {
    // Example: 2.9 gives 0.029.
    return Money::fromDouble(v.toDouble()).times(0.01);
}

Money amount(const fb::Value& v) {
    return Money::fromDouble(v.toDouble());
}

// The rates of one row; the accident rate only where the query read FCC_NP.
ContributionRates ratesFrom(const fb::Row& row, const RateColumns& c) {
    ContributionRates r;
    r.InsuranceRate = wholePercent(row[c.strah]);
    r.FundedRate = wholePercent(row[c.nakop]);
    r.Threshold = amount(row[c.porog]);
    r.ThresholdSum = amount(row[c.sumPorog]);
    r.ThresholdSumFunded = amount(row[c.sumPorogNakop]);
    r.AboveThresholdRate = percent(row[c.procPorog]);
    r.AboveThresholdRateFunded = percent(row[c.procPorogNakop]);
    r.FssRate = percent(row[c.fcc]);
    r.FssReducedRate = percent(row[c.fcc100]);
    r.FfomsRate = percent(row[c.fomc]);
    r.FfomsReducedRate = percent(row[c.fomc100]);
    r.TfomsRate = percent(row[c.tomc]);
    r.TfomsReducedRate = percent(row[c.tomc100]);
    r.FederalBudgetRate = percent(row[c.fedB]);
    if (c.fccNp >= 0)
        r.AccidentRate = percent(row[c.fccNp]);
    // IDN is read as trimmed text, so a padded value still counts; anything that is not a number
    // becomes group 0, which ComputeContributions treats as no pension part.
    bool number = false;
    const int group = row[c.idn].toString().trimmed().toInt(&number);
    r.AgeGroup = number ? group : 0;
    // In the year view's left join, an employee with no matching rate row has a null IDN, so found
    // tells a real row from an empty one.
    r.found = !row[c.idn].isNull();
    return r;
}

QString sexDigit(const QString& pol) {
    // The stored sex digit: "2" for a woman, "1" for any other value, empty included.
    return pol == u"Ж" ? QStringLiteral("2") : QStringLiteral("1");
}

fb::Value birthValue(const QDate& date) {
    // An invalid date binds as null, which lies between no dates, so no row is found and the
    // missing-rates message follows.
    return date.isValid() ? fb::Value(date) : fb::Value();
}

void copyMonthFlags(ContributionRates& r, const QString& isInvalid, const QString& uprNalog) {
    // Only the twelve months of the year are kept; a shorter text stays short, and its absent
    // months read as unset flags.
    r.DisabledByMonth = isInvalid.left(12);
    r.SimplifiedByMonth = uprNalog.left(12);
}

ContributionRates findRates(TDM& dm, const EmployeeForRates& e, int year, std::optional<int> taxRegime) {
    QString sql =
        QStringLiteral("select ") + kRateColumns + (taxRegime ? QStringLiteral(", fcc_np") : QString()) +
        QStringLiteral(" from type_strah where ") + QStringLiteral("? between date_start and date_end") +
        QStringLiteral(" and pol=? and god=?");
    // The parameters follow the placeholders in order: birth date, sex digit, year, then the
    // regime when it is added.
    fb::Params params{birthValue(e.birthDate), sexDigit(e.pol), year};
    if (taxRegime) {
        sql += QStringLiteral(" and type_nalog=?");
        params.push_back(*taxRegime);
    }
    const fb::Table table = dm.fetchKept(sql, params);
    ContributionRates rates;
    // Only the first row counts when rate ranges overlap; with no row the rates stay zero and
    // found stays false.
    if (!table.rows.empty())
        rates = ratesFrom(table.rows.front(), RateColumns(table));
    // The flags are copied even without a rate row, so the caller still sees them.
    copyMonthFlags(rates, e.isInvalid, e.uprNalog);
    if (!rates.found)
        Dialogs::current().message(missingRatesMessage(year, e.birthDate));
    return rates;
}

} // namespace

EmployeeForRates employeeForRates(const BrowseQuery& personal) {
    return EmployeeForRates{personal.field(QStringLiteral("POL")).toString(),
                            personal.field(QStringLiteral("DATE_ROJ")).toDate(),
                            personal.field(QStringLiteral("IS_INVALID")).toString(),
                            personal.field(QStringLiteral("UPR_NALOG")).toString()};
}

QString missingRatesMessage(int year, const QDate& birthDate) {
    return QStringLiteral(
               "Не найден тариф страховых взносов на %1 год для даты рождения %2: взносы не начислены.")
        .arg(year)
        .arg(birthDate.isValid() ? birthDate.toString(QStringLiteral("dd.MM.yyyy"))
                                 : QStringLiteral("(нет)"));
}

ContributionRates FindContributionRates(TDM& dm, const EmployeeForRates& employee, int year, int taxRegime) {
    return findRates(dm, employee, year, taxRegime);
}

// Without a regime the query neither filters by TYPE_NALOG nor reads FCC_NP, so the accident rate
// stays zero.
ContributionRates FindContributionRatesHealthCare(TDM& dm, const EmployeeForRates& employee, int year) {
    return findRates(dm, employee, year, std::nullopt);
}

std::vector<EmployeeRates> readRatesOfYearView(TDM& dm, int year, int employer,
                                               std::optional<int> taxRegime) {
    // Each column gets the t. prefix, and trimming removes the spaces inside kRateColumns.
    QString columns;
    for (const QString& c :
         QString(kRateColumns + (taxRegime ? QStringLiteral(",fcc_np") : QString())).split(u','))
        columns += QStringLiteral(", t.") + c.trimmed();
    // The same row the single lookup finds, for every employee at once: the date range, the sex
    // digit ("2" for "Ж", "1" for anything else), the year and the regime.
    QString sql =
        QStringLiteral("select p.idn as employee, p.is_invalid, p.upr_nalog") + columns +
        QStringLiteral(" from ") + yearPersonsSource(year, employer, QStringLiteral("p")) +
        QStringLiteral(" left join type_strah t on p.date_roj between t.date_start and t.date_end"
                       " and t.pol = case when p.pol = \"Ж\" then \"2\" else \"1\" end and t.god = ?");
    fb::Params params{year};
    if (taxRegime) {
        sql += QStringLiteral(" and t.type_nalog = ?");
        params.push_back(*taxRegime);
    }
    // Ordering by employee puts duplicate matches next to each other, which the loop below relies
    // on.
    sql += QStringLiteral(" order by p.idn");
    const fb::Table table = dm.Temp.fetchAll(sql, params);
    const RateColumns columnsAt(table);
    const int employee = table.column(QStringLiteral("EMPLOYEE"));
    const int isInvalid = table.column(QStringLiteral("IS_INVALID"));
    const int uprNalog = table.column(QStringLiteral("UPR_NALOG"));
    std::vector<EmployeeRates> result;
    result.reserve(table.rows.size());
    for (const fb::Row& row : table.rows) {
        const int idn = int(row[employee].toInt());
        // Overlapping rate rows would list an employee twice: the first row counts, as in the
        // single lookup.
        if (!result.empty() && result.back().idn == idn)
            continue;
        EmployeeRates e{idn, ratesFrom(row, columnsAt)};
        // The month flags come from the person row, so an employee with no rate row still carries
        // them.
        copyMonthFlags(e.rates, row[isInvalid].toString(), row[uprNalog].toString());
        result.push_back(std::move(e));
    }
    return result;
}

std::vector<PersonForAgeGroup> readPeopleForAgeGroups(TDM& dm, int year, int employer) {
    const fb::Table table = dm.Temp.fetchAll(QStringLiteral("select idn, pol, fam, ima,otch, date_roj from ") +
                                             yearPersonsSource(year, employer, QStringLiteral("p")));
    std::vector<PersonForAgeGroup> people;
    people.reserve(table.rows.size());
    for (const fb::Row& row : table.rows)
        people.push_back(PersonForAgeGroup{int(row[0].toInt()), row[1].toString(), row[5].toDate()});
    return people;
}

bool writeAgeGroup(TDM& dm, int idn, int group) {
    // The group is written as quoted text into TYPE_NALOG inside one unit of work, and the
    // returned flag is the one runUnit gives.
    const QString sql =
        QStringLiteral("update personal set type_nalog=\"%1\"\r\n where idn=%2").arg(group).arg(idn);
    return dm.runUnit([&](UnitOfWork& u) { u.exec(sql); });
}
