// The statements of the schema and reference-data upgrade, numbered as the databases in use
// remember them. A database created by this program holds everything up to 180 already.
//
// Rows 181-240 inserted the rates and deductions of 2015-2017 with figures that were never the
// law (a federal-budget rate of 20 %, the base ceiling of 2010, single amounts for the double
// deductions, one income limit for all three years). Those rows keep their numbers but insert
// the sound figures now, and the rows after them correct a database that ran the old ones, so a
// new database and one already upgraded end with the same figures.
#include "data/upgrade.h"

#include <QStringList>

namespace {

// The standard income-tax deductions of a year: code, monthly amount, and the text the tax
// office gives for it (kept as published, double blanks included).
struct Deduction {
    const char* vid;
    int val;
    const char* opisanie;
};

// clang-format off
const Deduction kDeductions[] = {
    {"114", 1400,
         "Величина = 1400 р. (до 280000 р.) -На первого ребенка в возрасте до  18 "
         " лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, "
         "ординатора,  студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге "
         " (супругу) родителя, опекуну,  попечителю,  приемному   родителю,   супруге(супругу) "
         "приемного родителя, на обеспечении  которых  находится ребенок"},
    {"115", 1400,
         "Величина = 1400 р. (до 280000 р.) - На второго ребенка в возрасте до  "
         "18  лет,  а  также  на  каждого учащегося очной формы обучения, аспиранта, "
         "ординатора, студента,курсанта  в  возрасте  до  24  лет  родителю,  супруге "
         " (супругу) родителя, опекуну,  попечителю, приемному   родителю,   супруге(супругу) "
         "приемного родителя, на  обеспечении  которых  находится ребенок"},
    {"116", 3000,
         "Величина = 3000 р. (до 280000 р.) - На третьего и каждого последующего "
         "ребенка в возрасте до 18  лет,а также на каждого учащегося  очной  формы "
         " обучения, аспиранта, ординатора, студента, курсанта в возрасте  до  24 "
         " лет  родителю,супруге  (супругу)  родителя, опекуну,   попечителю,   "
         "приемному родителю, супруге (супругу) приемного  родителя,  на  обеспечении "
         "которых находится ребенок"},
    {"117", 3000,
         "Величина = 3000 р. (до 280000 р.) - На ребенка-инвалида в возрасте до "
         " 18  лет  или  учащегося  очной формы обучения, аспиранта, ординатора, "
         "студента в возрасте до  24 лет, являющегося инвалидом I  или  II  группы "
         " родителю,  супруге (супругу)  родителя,  опекуну, попечителю,  приемному "
         " родителю, супруге (супругу)  приемного  родителя,  на  обеспечении  которых "
         "находится ребенок"},
    {"118", 2000,
         "Величина = 2000 р. (до 280000 р.) - В двойном размере на первого ребенка "
         "в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы "
         " обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 "
         "лет единственному родителю (приемному родителю) опекуну, попечителю (п. "
         "118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)"},
    {"119", 2000,
         "Величина = 2000 р. (до 280000 р.) - В двойном размере на второго ребенка "
         "в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы "
         " обучения, аспиранта, ординатора, студента, курсанта в возрасте до 24 "
         "лет единственному¦ (п. 119 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)"},
    {"120", 6000,
         "Величина = 6000 р. (до 280000 р.) -В двойном размере на третьего и каждого "
         " последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося "
         "очной  формыобучения, аспиранта, ординатора, студента, курсанта в возрасте "
         "до 24  лет  единственному родителю  (приемному  родителю)  опекуну, попечителю"},
    {"121", 6000,
         "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида "
         "в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, "
         "ординатора, студента в возрасте до  24  лет,  являющегося  инвалидом  "
         "I  или  II  группы единственному родителю (приемному родителю) опекуну, "
         "попечителю"},
    {"122", 2000,
         "Величина = 2000 р. (до 280000 р.) -В двойном размере на первого ребенка "
         "в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы "
         " обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24 "
         " лет  одному  из родителей  (приемных родителей)  по  их  выбору   на "
         "  основании заявления об отказе одного из родителей (приемных  родителей) "
         "от получения налогового вычета"},
    {"123", 2000,
         "Величина = 2000 р. (до 280000 р.) - В двойном размере на второго ребенка "
         "в  возрасте  до  18  лет,  а также на  каждого  учащегося  очной  формы "
         " обучения, аспиранта, ординатора, студента, курсанта в возрасте до  24 "
         " лет  одному  из родителей  (приемных родителей)  по  их  выбору   на "
         "  основании заявления об отказе одного из родителей (приемных  родителей) "
         "от получения налогового вычета"},
    {"124", 6000,
         "Величина = 6000 р. (до 280000 р.) - В двойном размере на третьего и каждого "
         " последующего  ребенка  в возрасте до 18 лет, а также  на  каждого  учащегося "
         " очной формы обучения, аспиранта, ординатора, студента, курсанта в возрасте "
         "до 24 лет одному из родителей (приемных родителей) по их  выбору  на основании "
         "заявления  об  отказе  одного  из  родителей  (приемных родителей) от "
         "получения налогового вычета"},
    {"125", 6000,
         "Величина = 6000 р. (до 280000 р.) - В двойном размере на ребенка-инвалида "
         "в возрасте до  18  лет  или учащегося очной формы обучения, аспиранта, "
         "ординатора, студента в возрасте до 24 лет, являющегося инвалидом I или "
         "II группы, одному из родителей (приемных родителей)  по  их  выбору  на "
         " основании заявления об отказе одного из родителей (приемных  родителей) "
         "от получения налогового вычета"},
};
// clang-format on

// One row of the yearly contribution rates: age group, sex, birth-date range and the rates that
// differ between the two employer tax regimes.
struct RateRow {
    const char* idn;
    const char* pol;
    const char* dateStart;
    const char* dateEnd;
    int strah;
    const char* fcc;
    const char* fomc;
    const char* fccNp;
    int typeNalog;
};

const RateRow kRates[] = {
    {"1", "1", "1-JAN-1901", "31-DEC-1966", 22, "2.9", "5.1", "0.2", 1},
    {"1", "2", "1-JAN-1901", "31-DEC-1966", 22, "2.9", "5.1", "0.2", 1},
    {"2", "1", "1-JAN-1967", "31-DEC-2012", 22, "2.9", "5.1", "0.2", 1},
    {"2", "2", "1-JAN-1967", "31-DEC-2012", 22, "2.9", "5.1", "0.2", 1},
    {"1", "1", "1-JAN-1901", "31-DEC-1966", 20, "0", "0", "0", 2},
    {"1", "2", "1-JAN-1901", "31-DEC-1966", 20, "0", "0", "0", 2},
    {"2", "1", "1-JAN-1967", "31-DEC-2012", 20, "0", "0", "0", 2},
    {"2", "2", "1-JAN-1967", "31-DEC-2012", 20, "0", "0", "0", 2},
};

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// The yearly base ceiling of the pension contribution (the government's decree of each year, see
// the sources in main_data.sql). Above it the insurance part is 10 %; the amount due at the
// ceiling is 22 % of it.
struct Ceiling {
    int year;
    int porog;
};
constexpr Ceiling kCeilings[] = {{2015, 711000}, {2016, 796000}, {2017, 876000}};
constexpr int kRateAboveCeiling = 10;
constexpr int kRateAtCeiling = 22;

int ceilingOf(int year) {
    for (const Ceiling& c : kCeilings)
        if (c.year == year)
            return c.porog;
    return 415000; // the 2010 ceiling the earlier rows of the list carry
}

// The double deduction on a first or second child (codes 118, 119, 122, 123) is twice the single
// one: 2 800 since 2012.
int deductionValue(int year, const Deduction& d) {
    const QString vid = u8(d.vid);
    const bool doubleOnFirstOrSecond =
        vid == u"118" || vid == u"119" || vid == u"122" || vid == u"123";
    return year >= 2015 && doubleOnFirstOrSecond ? 2800 : d.val;
}

// The yearly income up to which the children's deductions are granted: 350 000 from 2016.
int deductionLimit(int year) { return year >= 2016 ? 350000 : 280000; }

// The published description with the value and limit of the year in its opening words.
QString deductionText(int year, const Deduction& d) {
    QString text = u8(d.opisanie);
    text.replace(QStringLiteral("Величина = %1 р. (до 280000 р.)").arg(d.val),
                 QStringLiteral("Величина = %1 р. (до %2 р.)").arg(deductionValue(year, d)).arg(deductionLimit(year)));
    return text;
}

QString deductionInsert(int year, const Deduction& d) {
    return QStringLiteral("INSERT INTO SPR_NALOG (GOD, VID, VAL, POROG, OPISANIE) VALUES (%1, \"%2\", %3, "
                          "%4, \"%5\")")
        .arg(year)
        .arg(u8(d.vid))
        .arg(deductionValue(year, d))
        .arg(deductionLimit(year))
        .arg(deductionText(year, d));
}

QString deductionCorrection(int year, const Deduction& d) {
    return QStringLiteral("UPDATE SPR_NALOG SET VAL=%1, POROG=%2, OPISANIE=\"%3\" WHERE GOD=%4 AND VID=\"%5\"")
        .arg(deductionValue(year, d))
        .arg(deductionLimit(year))
        .arg(deductionText(year, d))
        .arg(year)
        .arg(u8(d.vid));
}

QString rateCorrection(int year) {
    const int porog = ceilingOf(year);
    return QStringLiteral("UPDATE TYPE_STRAH SET FED_B=0, POROG=%1, SUM_POROG=%2, PROC_POROG=%3 WHERE GOD=\"%4\"")
        .arg(porog)
        .arg(porog / 100 * kRateAtCeiling)
        .arg(kRateAboveCeiling)
        .arg(year);
}

QString rateInsert(int year, const RateRow& r, bool withTime) {
    // The first row of each year has always been written with bare dates; the others carry
    // midnight explicitly. Both mean the same instant.
    const QString time = withTime ? QStringLiteral(" 00:00:00") : QString();
    return QStringLiteral(
               "INSERT INTO TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, POROG, "
               "SUM_POROG, PROC_POROG, SUM_POROG_NAKOP, PROC_POROG_NAKOP, FCC, FCC_100, FOMC, "
               "FOMC_100, TOMC, TOMC_100, FED_B, FCC_NP, TYPE_NALOG) VALUES (\"%1\", \"%2\", \"%3\", "
               "\"%4\", \"%5\", %6, 0, %11, %12, %13, 0, 0, %7, 1, %8, 0.6, 0, 0.5, 0, "
               "%9, %10)")
        .arg(u8(r.idn))
        .arg(year)
        .arg(u8(r.pol))
        .arg(u8(r.dateStart) + time, u8(r.dateEnd) + time)
        .arg(r.strah)
        .arg(u8(r.fcc), u8(r.fomc), u8(r.fccNp))
        .arg(r.typeNalog)
        .arg(ceilingOf(year))
        .arg(ceilingOf(year) / 100 * kRateAtCeiling)
        .arg(kRateAboveCeiling);
}

} // namespace

std::vector<UpgradeRow> upgradeList() {
    std::vector<UpgradeRow> list;
    int ver = 180;
    const auto add = [&](const QString& txt, const QString& descr) {
        list.push_back(UpgradeRow{ver++, txt, true, descr});
    };

    add(deductionInsert(2014, kDeductions[std::size(kDeductions) - 1]), QStringLiteral("гни 2013"));
    for (int year : {2015, 2016, 2017}) {
        bool first = true;
        for (const RateRow& r : kRates) {
            add(rateInsert(year, r, !first), QStringLiteral("новый %1 год").arg(year));
            first = false;
        }
        for (const Deduction& d : kDeductions)
            add(deductionInsert(year, d), QStringLiteral("гни %1").arg(year));
    }
    // The correction of databases that ran the earlier rows 181-240.
    for (const Ceiling& c : kCeilings)
        add(rateCorrection(c.year), QStringLiteral("тарифы 2015-2017 по закону"));
    for (const Ceiling& c : kCeilings)
        for (const Deduction& d : kDeductions)
            add(deductionCorrection(c.year, d), QStringLiteral("вычеты 2015-2017 по закону"));
    // The passport window's settlement kinds "ГОРОДОК" and "ЗАСТАВА" are longer than the six
    // characters the address's kind columns were made with.
    add(QStringLiteral("ALTER TABLE ADRESSES ALTER AD_GOROD_ID TYPE VARCHAR(10), ALTER AD_POS_ID TYPE VARCHAR(10)"),
        QStringLiteral("виды населенных пунктов"));
    return list;
}
