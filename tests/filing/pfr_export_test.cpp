// The values of the report's tables, read back by dbfread from a small created enterprise: every
// value of one employee's rows in each format, the sums of a period, of the whole year and by
// place in the quarter, who is left out and why, the closing message, a failed run leaving the
// previous set, a run in another format leaving only its own files, and reads that do not grow
// with the number of employees.
#include "data/fb/request_count.h"
#include "filing/pfr/pfr_export.h"
#include "filing/pfr/pfr_layouts.h"
#include "pfr_fixture.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using pfr::Format;

// Fixed date passed as each request's today; the Datazap and Dzap fields read back as 2014-07-15
// come from it, so no expectation depends on the clock.
const QDate kToday(2014, 7, 15);

// Each test gets its own TestDb; the helpers below build a request for it, run the export into one
// directory under the database's home and read the written tables back from that same directory.
class PfrExport : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm() { return db.dm(); }
    // The same path serves as the request's exportDir and as the place tables are read from, so
    // writing and reading always meet in one directory.
    QString dir() { return db.home().file(QStringLiteral("1")); }
    QString file(const QString& name) { return QDir(dir()).filePath(name); }

    // Builds a request for employer 1 with today fixed; the period key ("h1", "h2", "q2") must be
    // one periodOfKey knows, since its result is dereferenced directly, and wholeYear defaults to
    // false so a call without it asks for the period alone.
    pfr::PfrExportRequest request(Format format, const char* period, int year = 2014,
                                  bool wholeYear = false) {
        pfr::PfrExportRequest r;
        r.year = year;
        r.employer = 1;
        r.period = *pfr::periodOfKey(QString::fromLatin1(period));
        r.wholeYear = wholeYear;
        r.format = format;
        r.exportDir = dir();
        r.today = kToday;
        return r;
    }
    // For runs meant to succeed: EXPECT rather than ASSERT lets the test go on to report its table
    // values, and the stream prints the export's error text. Tests of failures call writePfrExport
    // directly instead.
    pfr::PfrExportResult run(const pfr::PfrExportRequest& r) {
        pfr::PfrExportResult result = pfr::writePfrExport(dm(), r);
        EXPECT_TRUE(result.ok()) << result.files.error.toStdString();
        return result;
    }
    // Reads a DBF written by the export, looked up by file name inside the export directory.
    dbfread::Table table(const QString& name) { return dbfread::read(file(name)); }
};

// The fields of a record that a test names, compared one by one (null: the field is empty).
void expectFields(const QJsonObject& record, const QJsonObject& expected) {
    // Only the keys a test lists are checked; other fields of the record are ignored. A listed
    // null is compared with QJsonValue equality, so it passes for an empty field but not for a
    // field missing from the record, which reads back as undefined. The key is streamed so a
    // failure names its field.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(record[it.key()], it.value()) << it.key().toStdString();
}

// Keeps the order of result.leftOut, so a comparison of the lists checks the order of the left-out
// persons as well as who they are.
QStringList leftOutNames(const pfr::PfrExportResult& r) {
    QStringList names;
    for (const pfr::LeftOut& l : r.leftOut)
        names << l.name;
    return names;
}

// First half-year of the 2014 data in format 5: exported counts the employees written to the
// tables, two here, though more persons exist.
TEST_F(PfrExport, Format5OfTheFirstHalfYearHoldsEveryValueOfAnEmployeesRows) {
    pfrfix::addYear2014(dm());
    const pfr::PfrExportResult result = run(request(Format::New5, "h1"));
    EXPECT_EQ(result.exported, 2);

    // Работники: the two paid employees with a number and an address, in name order.
    const dbfread::Table people = table(pfr::kPeopleFile);
    // ASSERT stops the test before record(0) or record(1) could be read past the end of a short
    // table.
    ASSERT_EQ(people.count(), 2);
    expectFields(people.record(0), {{"Insurance", 12345678},
                                    {"Cnumber", 95},
                                    {"TABLNUM", QJsonValue()},
                                    {"Famil", "Алексеева"},
                                    {"Imya", "Анна"},
                                    {"Otches", "Ивановна"},
                                    {"Pol", "Ж"},
                                    {"DRozhdSt", "1970-03-06"},
                                    {"InfoAdr", pfrfix::addressOf(1)},
                                    {"DeptNum", QJsonValue()},
                                    {"DismYES", QJsonValue()}});
    // raw gives the stored text: the number is right-aligned in its field width, and the date is
    // stored as YYYYMMDD while record() shows it in ISO form.
    EXPECT_EQ(people.raw(0, QStringLiteral("Insurance")), u" 12345678");
    EXPECT_EQ(people.raw(0, QStringLiteral("DRozhdSt")), u"19700306");
    EXPECT_EQ(people.record(1)[u"Famil"].toString(), u"Васильева");

    // Сводная: the base in whole roubles, halves to even (27500.50 -> 27500, 19999.50 -> 20000,
    // 30000.51 -> 30001); the contributions of the six months.
    const dbfread::Table summary = table(pfr::kSummaryFile);
    ASSERT_EQ(summary.count(), 2);
    expectFields(summary.record(0), {{"Insurance", 12345678},
                                     {"YEAR", 2014},
                                     {"Famil", "Алексеева"},
                                     {"Imya", "Анна"},
                                     {"Otches", "Ивановна"},
                                     {"Sty", 145501},
                                     {"SFPFRI", 22500},
                                     {"SFPFRA", 6750}});
    // The base is rounded to whole roubles but still stored with two decimals, right-aligned.
    EXPECT_EQ(summary.raw(0, QStringLiteral("Sty")), u"    145501.00");
    // The disabled employee's contributions are in the group-3 columns.
    expectFields(summary.record(1), {{"Sty", 90000}, {"SFPFRI", 9000}, {"SFPFRA", 1800}});

    // Сзв: 45 sick days are one month and 15 days; 29 unpaid days are 29 days.
    const dbfread::Table szv = table(pfr::kSzvFile);
    ASSERT_EQ(szv.count(), 2);
    // Built as a variable rather than inline, because the loop below adds the empty month fields
    // to it.
    QJsonObject expected{{"Insurance", 12345678},
                         {"YEAR", 2014},
                         {"Quarter", 1},
                         {"Category", "НР"},
                         {"TypeForms", 0},
                         {"TypeInForm", "ИСХД"},
                         {"YEARKORR", QJsonValue()},
                         {"QUARTKORR", QJsonValue()},
                         {"Sty", 145501},
                         {"SFPFRI", 22500},
                         {"SFPFRA", 6750},
                         {"SFPFRAT", 0},
                         {"HosMon", 1},
                         {"HosDay", 15},
                         {"FurMon", 0},
                         {"FurDay", 29},
                         {"Datazap", "2014-07-15"}};
    // Each month field and its B-suffixed partner must be empty in this format's rows, whatever
    // the months' pay.
    for (const QString& month : pfr::monthFieldNames()) {
        expected[month] = QJsonValue();
        expected[month + u'B'] = QJsonValue();
    }
    expectFields(szv.record(0), expected);
    EXPECT_EQ(szv.raw(0, QStringLiteral("Datazap")), u"20140715");
    // Second employee: four sick months and no spare days, the same count of 30-day months as 45 =
    // 1×30 + 15 gives above; SFPFRI matches the summary's 9000.
    expectFields(szv.record(1), {{"HosMon", 4}, {"HosDay", 0}, {"SFPFRI", 9000}});

    // Сзв-6-3: every listed employee, also the one without pay in the period; a month without a
    // row stays empty, a row of no pay holds zeros.
    const dbfread::Table monthly = table(pfr::kMonthlyPayFile);
    // Three rows against two exported: the table also lists the employee with no pay in the
    // half-year (January is a zero row). July is filled for both, so this table's months are not
    // limited to the requested period.
    ASSERT_EQ(monthly.count(), 3);
    expectFields(monthly.record(0), {{"Insurance", 12345678},
                                     {"YEAR", 2014},
                                     {"Category", "НР"},
                                     {"TypeInForm", "ИСХД"},
                                     {"TYPECNTRCT", 1},
                                     {"January", 30000},
                                     {"JanuaryS", 27500.5},
                                     {"February", 31000},
                                     {"FebruaryS", 28000.49},
                                     {"Juny", 20000},
                                     {"JunyS", 20000},
                                     {"July", 50000},
                                     {"JulyS", 50000},
                                     {"August", QJsonValue()},
                                     {"DecemberS", QJsonValue()},
                                     {"Datazap", "2014-07-15"}});
    expectFields(monthly.record(1), {{"Insurance", 112233445},
                                     {"January", 0},
                                     {"JanuaryS", 0},
                                     {"February", QJsonValue()},
                                     {"July", 10000},
                                     {"JulyS", 10000}});
    // A zero row is written as 0.00, which is how it differs from a month with no row, left blank.
    EXPECT_EQ(monthly.raw(1, QStringLiteral("January")), u"         0.00");

    // Стаж: the periods of the half-year, numbered by date; the disabled employee's periods, which
    // begin before it or end after it, cut to its bounds.
    const dbfread::Table periods = table(pfr::kPeriodsFile);
    // Two periods for each of two employees; PRnumber counts per employee by date, so it starts
    // again at 1 for the second.
    ASSERT_EQ(periods.count(), 4);
    // Period 1 ends 2014-02-14 and period 2 starts 2014-02-15. The extra fields show their kinds:
    // AIExp3 is text, AIYear2 empty and AIYear3 zero.
    expectFields(periods.record(0), {{"Insurance", 12345678},
                                     {"Year", 2014},
                                     {"Quarter", 1},
                                     {"Category", "НР"},
                                     {"TypeForms", 0},
                                     {"TypeInform", "ИСХД"},
                                     {"PRnumber", 1},
                                     {"Bperiod", "2014-01-01"},
                                     {"Eperiod", "2014-02-14"},
                                     {"SCWork", "27-2"},
                                     {"PositionL", "23200000-19756"},
                                     {"Profession", ""},
                                     {"BasisExp", "СЕЗОН"},
                                     {"AIExp1", 12},
                                     {"AIExp2", 5},
                                     {"AIExp3", "3.25"},
                                     {"BasisYear", "ЗП80ПД"},
                                     {"AIYear1", 100},
                                     {"AIYear2", QJsonValue()},
                                     {"AIYear3", 0},
                                     {"TerrCondit", "РКС"}});
    EXPECT_EQ(periods.raw(0, QStringLiteral("Eperiod")), u"20140214");
    expectFields(periods.record(1), {{"PRnumber", 2},
                                     {"Bperiod", "2014-02-15"},
                                     {"Eperiod", "2014-06-30"},
                                     {"SCWork", "27-4"},
                                     {"AIExp2", QJsonValue()}});
    // This employee's first period is cut to start at the half-year's first day.
    expectFields(periods.record(2),
                 {{"Insurance", 123456789}, {"PRnumber", 1}, {"Bperiod", "2014-01-01"}, {"Eperiod", "2014-03-31"}});
    expectFields(periods.record(3),
                 {{"Insurance", 123456789}, {"PRnumber", 2}, {"Bperiod", "2014-04-01"}, {"Eperiod", "2014-06-30"}});

    // Who is not in the tables, and why; the other year's person and the one of no month are not
    // the employer's persons of the year at all.
    EXPECT_EQ(leftOutNames(result), (QStringList{"Борисов Борис Борисович", "Григорьев Геннадий Ильич",
                                                 "Дмитриев Денис Олегович", "Егоров Егор Егорович"}));
    EXPECT_TRUE(result.leftOut[0].reason.contains(u"нет выплат")) << result.leftOut[0].reason.toStdString();
    EXPECT_TRUE(result.leftOut[1].reason.contains(u"123-456-78 901"))
        << result.leftOut[1].reason.toStdString();
    EXPECT_EQ(result.leftOut[2].reason, u"нет страхового номера");
    EXPECT_EQ(result.leftOut[3].reason, u"нет адреса");
    // Only the one without pay is left out by the rule; the others' data need mending.
    EXPECT_EQ((QList<bool>{result.leftOut[0].toMend, result.leftOut[1].toMend, result.leftOut[2].toMend,
                           result.leftOut[3].toMend}),
              (QList<bool>{false, true, true, true}));
    EXPECT_TRUE(result.hasDataToMend());

    // The totals are those of the summary's rows.
    EXPECT_EQ(result.insuranceTotal, Money::fromRoubles(22500 + 9000));
    EXPECT_EQ(result.fundedTotal, Money::fromRoubles(6750 + 1800));
    // The message starts with the two totals at two decimals on CRLF lines, then the left-out
    // count (4) and each name followed by " - " and its reason.
    const QString message = pfr::closingMessage(Format::New5, result);
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Выполнен экпорт данных со следующими результатами:\r\n\r\n"
                                          "      страховая часть = 31500.00\r\nнакопительная часть = 8550.00"
                                          "\r\n\r\nНе вошли в отчет (4):\r\nБорисов Борис Борисович - ")))
        << message.toStdString();
}

// Period key h2 with wholeYear set: the rows cover the whole year but carry quarter 2, the second
// half-year's number.
TEST_F(PfrExport, TheWholeYearSumsTwelveMonthsAndTakesThePeriodsOfTheYear) {
    pfrfix::addYear2014(dm());
    run(request(Format::New5, "h2", 2014, true));
    // The second half-year's pay lets Борисов in; "2 полугодие" writes quarter 2.
    const dbfread::Table szv = table(pfr::kSzvFile);
    ASSERT_EQ(szv.count(), 3);
    // The first employee's base grows by the July pay shown in the monthly table: 145501 + 50000 =
    // 195501; three more sick days make HosDay 18.
    expectFields(szv.record(0), {{"Quarter", 2},
                                 {"Sty", 195501},
                                 {"SFPFRI", 32499},
                                 {"SFPFRA", 16749},
                                 {"HosMon", 1},
                                 {"HosDay", 18}});
    expectFields(szv.record(1), {{"Insurance", 112233445}, {"Sty", 10000}, {"SFPFRI", 1600}});
    // 230 sick days are seven months and twenty days.
    expectFields(szv.record(2), {{"Sty", 180000}, {"HosMon", 7}, {"HosDay", 20}});
    // The year's periods: the one that begins in the year before from January 1.
    const dbfread::Table periods = table(pfr::kPeriodsFile);
    ASSERT_EQ(periods.count(), 4);
    expectFields(periods.record(2), {{"Insurance", 123456789},
                                     {"PRnumber", 1},
                                     {"Quarter", 2},
                                     {"Bperiod", "2014-01-01"},
                                     {"Eperiod", "2014-03-31"}});
    // The second period ends inside the year (2014-11-16), so only its start is cut.
    expectFields(periods.record(3), {{"Insurance", 123456789},
                                     {"PRnumber", 2},
                                     {"Quarter", 2},
                                     {"Bperiod", "2014-04-01"},
                                     {"Eperiod", "2014-11-16"}});
}

// Szv64 sorts each month into its place in the quarter, so the first half-year puts January and
// April together in the first month's columns.
TEST_F(PfrExport, Szv64PutsTheBaseByPlaceInTheQuarter) {
    pfrfix::addYear2014(dm());
    const pfr::PfrExportResult result = run(request(Format::Szv64, "h1"));
    const dbfread::Table szv = table(pfr::kSzv64File);
    ASSERT_EQ(szv.count(), 2);
    // January + April, February + May, March + June, each with its kopecks.
    QJsonObject expected{{"Insurance", 12345678},    {"YEAR", 2014},           {"Quarter", 1},
                         {"Category", "НР"},         {"TypeInForm", "ИСХД"},   {"TypeContrc", 1},
                         {"YEARKORR", QJsonValue()}, {"FRSMONT1", 47501},      {"FRSMONT2", 47501},
                         {"FRSMONT3", QJsonValue()}, {"SECMONT1", 47999.99},   {"SECMONT2", 47999.99},
                         {"SECMONT3", QJsonValue()}, {"THIMONT1", 50000.51},   {"THIMONT2", 50000.51},
                         {"THIMONT3", QJsonValue()}, {"SFPFRI", 22500},        {"SPPFRI", QJsonValue()},
                         {"SFPFRA", 6750},           {"SPPFRA", QJsonValue()}, {"Datazap", "2014-07-15"}};
    for (const char* empty : {"THRMONT1", "THRMONT2", "THRMONT3", "THRMONTD1", "THRMONTD2", "FRSMONTD1",
                              "FRSMONTD2", "SECMONTD1", "SECMONTD2", "TRIMONTD1", "TRIMONTD2"})
        expected[QLatin1String(empty)] = QJsonValue();
    expectFields(szv.record(0), expected);
    // The summary's base is the three sums together.
    expectFields(table(pfr::kSummaryFile).record(0), {{"Sty", 145501.5}, {"SFPFRI", 22500}});
    // The pay by month is made too, though the format has no table of its own for it.
    EXPECT_EQ(table(pfr::kMonthlyPayFile).count(), 3);
    EXPECT_TRUE(
        pfr::closingMessage(Format::Szv64, result)
            .startsWith(QStringLiteral("Выполнен экспорт данных со следующими результатами:\r\n\r\n")));

    // The whole year: twelve months in whole roubles, all in the first months' sum.
    run(request(Format::Szv64, "h1", 2014, true));
    expectFields(table(pfr::kSzv64File).record(0),
                 {{"FRSMONT1", 195501}, {"FRSMONT2", 195501}, {"SECMONT1", 0}, {"THIMONT2", 0}});
    expectFields(table(pfr::kSummaryFile).record(0), {{"Sty", 195501}});
}

// From2014 for the second quarter: every place of the quarter is filled, and the third and fourth
// columns hold zeros rather than blanks.
TEST_F(PfrExport, From2014LayoutHoldsTheWholePeriodAndZerosInTheFourthColumns) {
    pfrfix::addYear2014(dm());
    run(request(Format::From2014, "q2"));
    const dbfread::Table szv = table(pfr::kSzv64File);
    ASSERT_EQ(szv.count(), 2);
    // Trace: 20000.5 + 19999.5 + 20000 = 60000 in THRMONT1, equal to the summary's Sty below.
    expectFields(szv.record(0), {{"Insurance", 12345678},
                                 {"YEAR", 2014},
                                 {"Quarter", 2},
                                 {"TypeInForm", "ИСХД"},
                                 {"YEARKORR", QJsonValue()},
                                 {"QUARTKORR", QJsonValue()},
                                 {"SFPFR", QJsonValue()},
                                 {"Category", "НР"},
                                 {"THRMONT1", 60000},
                                 {"THRMONT2", 60000},
                                 {"THRMONT3", 0},
                                 {"THRMONT4", 0},
                                 {"FRSMONT1", 20000.5},
                                 {"FRSMONT2", 20000.5},
                                 {"FRSMONT3", 0},
                                 {"FRSMONT4", 0},
                                 {"SECMONT1", 19999.5},
                                 {"SECMONT2", 19999.5},
                                 {"SECMONT3", 0},
                                 {"SECMONT4", 0},
                                 {"THIMONT1", 20000},
                                 {"THIMONT2", 20000},
                                 {"THIMONT3", 0},
                                 {"THIMONT4", 0},
                                 {"Datazap", "2014-07-15"}});
    expectFields(table(pfr::kSummaryFile).record(0), {{"Sty", 60000}, {"SFPFRI", 9000}, {"SFPFRA", 2700}});
    // The periods that reach into the second quarter, cut to it.
    const dbfread::Table periods = table(pfr::kPeriodsFile);
    ASSERT_EQ(periods.count(), 2);
    expectFields(periods.record(0),
                 {{"Insurance", 12345678}, {"PRnumber", 1}, {"Bperiod", "2014-04-01"}, {"Eperiod", "2014-06-30"}});
    expectFields(periods.record(1),
                 {{"Insurance", 123456789}, {"PRnumber", 1}, {"Bperiod", "2014-04-01"}, {"Eperiod", "2014-06-30"}});
}

// Format 4 on the 2005 data reads the per-month tables; its rows also carry the employer's codes
// (CodeRaion, Number, Type).
TEST_F(PfrExport, Format4WritesTheYearFromThePerMonthTables) {
    pfrfix::addYear2005(dm());
    const pfr::PfrExportResult result = run(request(Format::Old4, "h1", 2005));
    const dbfread::Table people = table(pfr::kPeopleFile);
    ASSERT_EQ(people.count(), 2);
    // Tnumber is the person's own number, not the row position: the second row has 3.
    expectFields(people.record(0), {{"CodeRaion", 42},
                                    {"Number", 123456},
                                    {"Type", "EMPLOYER"},
                                    {"Tnumber", 1},
                                    {"Insurance", 12345678},
                                    {"Cnumber", 95},
                                    {"Famil", "Алексеева"},
                                    {"Pol", "Ж"},
                                    {"D_RozhdSt", "1970-03-06"},
                                    {"Fakt_Ind", 153000},
                                    {"Fakt_Adr", pfrfix::addressOf(1)},
                                    {"DismYES", QJsonValue()}});
    // A blank postcode leaves the field empty.
    expectFields(people.record(1), {{"Tnumber", 3}, {"Fakt_Ind", QJsonValue()}});

    const dbfread::Table szv = table(pfr::kSzvFile);
    ASSERT_EQ(szv.count(), 2);
    // Three months of 300 and 75; sick days 10 + 10 + 30, unpaid 31.
    expectFields(szv.record(0), {{"CodeRaion", 42},
                                 {"Number", 123456},
                                 {"Type", "EMPLOYER"},
                                 {"Insurance", 12345678},
                                 {"Cnumber", 95},
                                 {"Fnumber", 1},
                                 {"Fname", ""},
                                 {"TypeForm", "ИСХД"},
                                 {"TypeAdnt", ""},
                                 {"Quarter", 0},
                                 {"YEAR", 2005},
                                 {"ContNumber", "Д-1"},
                                 {"ContDate", QJsonValue()},
                                 {"KPayment", "ОПЛ"},
                                 {"Category", "НР"},
                                 {"AddTariff", 0},
                                 {"KCurrency", ""},
                                 {"SpinSur", QJsonValue()},
                                 {"SeinSur", QJsonValue()},
                                 {"SfPFR", QJsonValue()},
                                 {"HosMon", 1},
                                 {"HosDay", 20},
                                 {"FurMon", 1},
                                 {"FurDay", 1},
                                 {"SfPFRI", 900},
                                 {"SFPFRA", 225},
                                 {"SFPFRAT", 0},
                                 {"Dzap", "2014-07-15"},
                                 {"PfrYes", 0}});

    const dbfread::Table periods = table(pfr::kPeriodsFile);
    ASSERT_EQ(periods.count(), 2);
    expectFields(periods.record(0), {{"CodeRaion", 42},
                                     {"Insurance", 12345678},
                                     {"Cnumber", 95},
                                     {"Category", "НР"},
                                     {"Quarter", 0},
                                     {"Year", 2005},
                                     {"FNumber", 1},
                                     {"PRnumber", 1},
                                     {"Bperiod", "2005-01-01"},
                                     {"Eperiod", "2005-06-30"},
                                     {"SCWork", ""},
                                     {"RaionKoff", 0},
                                     {"AIYear3", 0}});
    // The second period carries its own work code, extra value and position.
    expectFields(periods.record(1),
                 {{"PRnumber", 2}, {"SCWork", "27-4"}, {"AIExp1", 3}, {"PositionL", "К-1"}});

    // The employee whose postcode is no number is left out whole, and said.
    ASSERT_EQ(result.leftOut.size(), 1);
    EXPECT_EQ(result.leftOut[0].name, u"Борисов Борис Борисович");
    EXPECT_TRUE(result.leftOut[0].reason.contains(u"15А000")) << result.leftOut[0].reason.toStdString();
    // For format 4 the closing message starts directly with the left-out list, with no totals
    // header.
    EXPECT_TRUE(
        pfr::closingMessage(Format::Old4, result).startsWith(QStringLiteral("Не вошли в отчет (1):")));
}

// Format 5 on 2005 data still finds its pay in the per-month tables.
TEST_F(PfrExport, TheOtherFormatsOfAYearBefore2006ReadThePerMonthTables) {
    pfrfix::addYear2005(dm());
    run(request(Format::New5, "h1", 2005));
    // January and February of the half-year; the base of those years is OBLAG_PFR.
    const dbfread::Table szv = table(pfr::kSzvFile);
    ASSERT_EQ(szv.count(), 3);
    // 20 sick days are under 30, so HosMon is 0; 31 unpaid days are one month and one day.
    expectFields(szv.record(0), {{"YEAR", 2005},
                                 {"Sty", 10000},
                                 {"SFPFRI", 600},
                                 {"SFPFRA", 150},
                                 {"HosMon", 0},
                                 {"HosDay", 20},
                                 {"FurMon", 1},
                                 {"FurDay", 1}});
    // December is filled though the request is for the first half-year, just as July was for 2014.
    expectFields(table(pfr::kMonthlyPayFile).record(0),
                 {{"January", 5000}, {"JanuaryS", 5000}, {"March", QJsonValue()}, {"December", 5000}});
}

// Format 4 on a 2014 request: the run fails before writing, the error names the years it allows,
// and the directory stays empty.
TEST_F(PfrExport, Format4IsRefusedOutsideItsYearsAndWritesNothing) {
    pfrfix::addYear2014(dm());
    const pfr::PfrExportResult result = pfr::writePfrExport(dm(), request(Format::Old4, "h1"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.files.error.contains(u"2004 и 2005")) << result.files.error.toStdString();
    EXPECT_EQ(dbfread::filesIn(dir()), QStringList());
}

// Snapshot of the bytes of each format-5 file and of the directory listing after a good run;
// unchanged() compares both after each failed run.
TEST_F(PfrExport, AFailedRunLeavesThePreviousSet) {
    pfrfix::addYear2014(dm());
    run(request(Format::New5, "h1"));
    QList<QByteArray> before;
    for (const QString& f : pfr::filesOf(Format::New5))
        before << dbfread::bytesOf(file(f));
    const QStringList files = dbfread::filesIn(dir());
    const auto unchanged = [&] {
        QList<QByteArray> now;
        for (const QString& f : pfr::filesOf(Format::New5))
            now << dbfread::bytesOf(file(f));
        EXPECT_EQ(now, before);
        EXPECT_EQ(dbfread::filesIn(dir()), files);
    };

    // A value too wide for its field (AIExp2 is N 2,0) stops the run and names the field.
    dm().runUnitOrThrow(
        [](UnitOfWork& u) { u.exec(QStringLiteral("update STAJ set ITS_DOP2=123 where IDN=1")); });
    // The failing run is in another format, so the unchanged listing also shows that none of its
    // files were left behind.
    const pfr::PfrExportResult tooWide = pfr::writePfrExport(dm(), request(Format::Szv64, "h1"));
    EXPECT_FALSE(tooWide.ok());
    EXPECT_TRUE(tooWide.files.error.contains(u"AIExp2")) << tooWide.files.error.toStdString();
    unchanged();

    // No category row: an error before anything is written.
    dm().runUnitOrThrow(
        [](UnitOfWork& u) { u.exec(QStringLiteral("update STAJ set ITS_DOP2=1 where IDN=1")); });
    // Employer codes set to 7, a value with no category row; the error quotes the lookup, and
    // again nothing changes.
    pfrfix::setEmployerCodes(dm(), 7);
    const pfr::PfrExportResult noCategory = pfr::writePfrExport(dm(), request(Format::From2014, "h1"));
    EXPECT_FALSE(noCategory.ok());
    EXPECT_TRUE(noCategory.files.error.contains(u"TYPE_NALOG=7")) << noCategory.files.error.toStdString();
    unchanged();
}

TEST_F(PfrExport, ARunInAnotherFormatLeavesOnlyItsOwnFiles) {
    pfrfix::addYear2014(dm());
    run(request(Format::New5, "h1"));
    // A table of the report under another case of its name, and a file that is none of them.
    QFile::copy(file(pfr::kSzvFile), file(QStringLiteral("СЗВ.DBF")));
    QFile other(file(QStringLiteral("other.dbf")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    // After the From2014 run the listing holds exactly that format's files plus other.dbf: the
    // format-5 files and the upper-case copy are removed, and the unrelated file is kept.
    run(request(Format::From2014, "h1"));
    QStringList expected = pfr::filesOf(Format::From2014) + QStringList{QStringLiteral("other.dbf")};
    // Sorted, so the listing read from the directory must come in that same order.
    expected.sort();
    EXPECT_EQ(dbfread::filesIn(dir()), expected);
    // The monthly pay is made anew, not added to the earlier run's rows.
    EXPECT_EQ(table(pfr::kMonthlyPayFile).count(), 3);
}

// Counts the database requests of one format-5 run; the run before counting prepares the year's
// view, so that work does not skew the measured run.
TEST_F(PfrExport, ReadsDoNotGrowWithTheEmployees) {
    pfrfix::addYear2014(dm());
    const auto requests = [&] {
        const quint64 start = fb::requestCount();
        run(request(Format::New5, "h1"));
        return fb::requestCount() - start;
    };
    requests(); // the year's view is made on the first run
    const quint64 few = requests();
    // Thirty more persons with 2014 pay rows; a run must still issue the same number of requests
    // as before.
    for (int idn = 100; idn < 130; ++idn) {
        pfrfix::addPerson(dm(), {idn, "Яковлева", "Яна", "Ивановна", "222-333-444 55"}, 2014);
        pfrfix::addEsn(dm(), 2014, {idn, 1, 1000.0, 100.0, 0, 10.0, 0, 1000.0});
    }
    EXPECT_EQ(requests(), few);
}

} // namespace
