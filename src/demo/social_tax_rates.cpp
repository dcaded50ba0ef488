#include "demo/social_tax_rates.h"

#include "data/TDM.h"

namespace synth {

namespace {

// One age group of a year: the birth dates of men and of women, and the pension contributions
// (insurance part, funded part) of the group; above the threshold, the pension percentages of the
// scale (reference only: the program applies the rates of the first step).
struct AgeGroup {
    QString id;
    QDate menFrom, menTo, womenFrom, womenTo;
    double strah, nakop;
    double procPorog = 0, procPorogNakop = 0;
};

const QDate kEarliest(1901, 1, 1);
const QDate kLatest(2012, 12, 31);

std::vector<AgeGroup> ageGroups(int year) {
    // Pension contributions by birth year (the pension-insurance law): up to 2004 three groups,
    // the middle one paying a funded part of 2 %, the youngest 3 % (2004: 4 %); from 2005 the
    // middle group pays the insurance part alone.
    if (year <= 2004) {
        const double youngFunded = year == 2003 ? 3 : 4;
        return {
            {QStringLiteral("1"), kEarliest, QDate(1952, 12, 31), kEarliest, QDate(1956, 12, 31), 14, 0},
            {QStringLiteral("2"), QDate(1953, 1, 1), QDate(1966, 12, 31), QDate(1957, 1, 1), QDate(1966, 12, 31), 12,
             2},
            {QStringLiteral("3"), QDate(1967, 1, 1), kLatest, QDate(1967, 1, 1), kLatest, 14 - youngFunded,
             youngFunded},
        };
    }
    return {
        {QStringLiteral("1"), kEarliest, QDate(1966, 12, 31), kEarliest, QDate(1966, 12, 31), 14, 0, 5.5, 0},
        {QStringLiteral("2"), QDate(1967, 1, 1), kLatest, QDate(1967, 1, 1), kLatest, 8, 6, 3.1, 2.4},
    };
}

} // namespace

std::vector<RateRow> socialTaxRates(int year) {
    if (year < kFirstSocialTaxYear || year > kLastSocialTaxYear)
        return {};
    // The social tax (Tax Code, art. 241) on the first step of its scale: to 2004 federal budget
    // 28 %, social insurance 4 %, federal medical 0.2 %, territorial medical 3.4 % on up to
    // 100 000 roubles; 2005 20 %, 3.2 %, 0.8 %, 2 %; from 2006 20 %, 2.9 %, 1.1 %, 2 %, on up to
    // 280 000 roubles. The pension contributions are credited against the federal part. Accident
    // insurance of the first risk class: 0.2 % throughout.
    const bool early = year <= 2004;
    const double porog = early ? 100000 : 280000;
    const double fedB = early ? 28 - 14 : 20 - 14;
    const double fcc = early ? 4 : year == 2005 ? 3.2 : 2.9;
    const double fomc = early ? 0.2 : year == 2005 ? 0.8 : 1.1;
    const double tomc = early ? 3.4 : 2;
    // Above the threshold (reference only): the scale's next percentages from 2005.
    const double fcc100 = early ? 0 : year == 2005 ? 1.1 : 1;
    const double fomc100 = early ? 0 : year == 2005 ? 0.5 : 0.6;
    const double tomc100 = early ? 0 : 0.5;

    std::vector<RateRow> rows;
    for (const int regime : {1, 2}) {
        for (const AgeGroup& g : ageGroups(year)) {
            for (const int pol : {1, 2}) {
                RateRow r;
                r.group = g.id;
                r.pol = pol;
                r.from = pol == 1 ? g.menFrom : g.womenFrom;
                r.to = pol == 1 ? g.menTo : g.womenTo;
                r.strah = g.strah;
                r.nakop = g.nakop;
                r.porog = porog;
                r.sumPorog = porog * g.strah / 100;
                r.sumPorogNakop = porog * g.nakop / 100;
                r.procPorog = g.procPorog;
                r.procPorogNakop = g.procPorogNakop;
                r.fccNp = 0.2;
                r.regime = regime;
                if (regime == 1) {
                    r.fedB = fedB;
                    r.fcc = fcc;
                    r.fomc = fomc;
                    r.tomc = tomc;
                    r.fcc100 = fcc100;
                    r.fomc100 = fomc100;
                    r.tomc100 = tomc100;
                }
                rows.push_back(r);
            }
        }
    }
    return rows;
}

int addSocialTaxRatesWhenMissing(UnitOfWork& u, int year) {
    const std::vector<RateRow> rows = socialTaxRates(year);
    if (rows.empty() || u.scalar(QStringLiteral("select count(*) from type_strah where god=?"), {year}).toInt() > 0)
        return 0;
    for (const RateRow& r : rows)
        u.exec(QStringLiteral("insert into type_strah (idn, god, pol, date_start, date_end, strah, nakop, porog, "
                              "sum_porog, proc_porog, sum_porog_nakop, proc_porog_nakop, fcc, fcc_100, fomc, fomc_100, "
                              "tomc, tomc_100, fed_b, fcc_np, type_nalog) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {r.group, QString::number(year), QString::number(r.pol), r.from, r.to, r.strah, r.nakop, r.porog,
                r.sumPorog, r.procPorog, r.sumPorogNakop, r.procPorogNakop, r.fcc, r.fcc100, r.fomc, r.fomc100,
                r.tomc, r.tomc100, r.fedB, r.fccNp, r.regime});
    return int(rows.size());
}

} // namespace synth
