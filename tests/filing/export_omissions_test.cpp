// What the statutory exports leave out and where they write, through the batch commands and read
// back by dbfread: every export names each employee it leaves out with the reason and ends with
// status 1, the income of those left out still accounted for beside the income written; an export
// with no one in it writes nothing and keeps the previous files; the income-tax export and the
// work-history conversion share a base folder without touching each other's pers0001.dbf; the
// pension-fund report cuts work periods to its bounds and, for the whole year, takes everyone
// paid in the year.
#include "filing/ndfl/ndfl_export.h"
#include "filing/pfr/pfr_export.h"
#include "filing/pfr/pfr_layouts.h"
#include "ndfl_fixture.h"
#include "personnel/staj/conversion_export.h"
#include "personnel/staj/conversion_records.h"
#include "personnel/staj_fixture.h"
#include "pfr_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr int kYear = 2012;

// Three employees of 2012 with income in the registers and pay in the social-tax rows: a complete
// one, and the one the case leaves without a passport or an address row.
struct Employee {
    int idn;
    const char* fam;
    bool passport, address;
    double pay; // each of January to March
};

void addEmployee(TDM& dm, const Employee& e) {
    ndflfix::addPerson(dm, {e.idn, e.fam, "Анна", "Ивановна", "370200112233", "Ж", e.passport}, kYear);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        if (!e.address)
            u.exec(QStringLiteral("delete from ADRESSES where IDN=?"), {e.idn});
        for (int month = 1; month <= 3; ++month) {
            u.exec(QStringLiteral("insert into ND_DOXN (IDN, GOD, MES, KODNAC, SUMNAC, NALUD, UD_REAL, RABOTODAT, "
                                  "DATEOPER) values (?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                   {e.idn, kYear, month, QStringLiteral("ОПЛ"), e.pay, e.pay * 0.13, e.pay * 0.13,
                    QDate(kYear, month, 1).addMonths(1).addDays(-1)});
            u.exec(QStringLiteral("insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, S14, S12, S11, N2, N3, "
                                  "DAYSBOLN, DAYSNOZP, OBLAG_PFR2011) values (?, ?, ?, 1, ?, 0, ?, 0, ?, 0, 0, 0, ?)"),
                   {e.idn, kYear, month, e.pay, e.pay * 0.16, e.pay * 0.06, e.pay});
        }
    });
}

QStringList ndflArgs(const TestDb& db, const QString& out) {
    return {"export-ndfl", "--year", QString::number(kYear), "--employer", "1", "--out", out, "--main", db.path()};
}
QStringList pfrArgs(const TestDb& db, const QString& out, const char* year = "2012") {
    return {"export-pfr", "--year", QString::fromLatin1(year), "--period", "q1", "--format", "2014",
            "--employer", "1", "--out", out, "--main", db.path()};
}

// The amount after `label` in the summary line.
double amountAfter(const QString& out, const QString& label) {
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(" ([0-9.]+)"));
    const auto m = re.match(out);
    EXPECT_TRUE(m.hasMatch()) << label.toStdString() << " in " << out.toStdString();
    return m.captured(1).toDouble();
}

TEST(ExportOmissions, EveryExportNamesWhomItLeavesOutAndWhy) {
    const struct {
        const char* name;
        bool ndfl; // else the pension-fund report
        bool passport, address;
        const char* reason; // nullptr: the export carries him
    } rows[] = {
        // Before, the income-tax export dropped these two with status 0 and no name.
        {"ndfl, no passport", true, false, true, "нет паспорта"},
        {"ndfl, no address", true, true, false, "нет адреса"},
        {"ndfl, neither", true, false, false, "нет паспорта; нет адреса"},
        {"pfr, no address", false, true, false, "нет адреса"},
        // The pension fund's tables hold no passport: he is reported.
        {"pfr, no passport", false, false, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestDb db;
        ndflfix::setEmployer(db.dm());
        pfrfix::setEmployerCodes(db.dm());
        addEmployee(db.dm(), {1, "Алексеева", true, true, 30000.00});
        addEmployee(db.dm(), {2, "Борисова", row.passport, row.address, 15000.25});
        const QString out = db.home().file(QStringLiteral("out"));
        const CliRun run = runCliWith(row.ndfl ? ndflArgs(db, out) : pfrArgs(db, out));
        const QString line = QStringLiteral("left out: Борисова Анна Ивановна (IDN 2): ") + QString::fromUtf8(row.reason);
        if (!row.reason) {
            EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
            EXPECT_FALSE(run.out.contains(QStringLiteral("left out"))) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("export-pfr: 2 employees"))) << run.out.toStdString();
            continue;
        }
        EXPECT_EQ(run.code, 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(line + u'\n')) << run.out.toStdString();
        // The files are written for the others; what the one left out had is said beside what
        // was written, and the two make the whole.
        if (row.ndfl) {
            EXPECT_TRUE(run.out.contains(QStringLiteral("export-ndfl: layout 2012, 1 employees"))) << run.out.toStdString();
            const double written = amountAfter(run.out, QStringLiteral("income rows, income"));
            const double leftOut = amountAfter(run.out, QStringLiteral("left out, income"));
            EXPECT_DOUBLE_EQ(leftOut, 3 * 15000.25);
            const fb::Table all = db.dm().Temp.fetchAll(
                QStringLiteral("select sum(sumnac) from nd_doxn where god=? and rabotodat=1"), {kYear});
            db.dm().Temp.close();
            EXPECT_NEAR(written + leftOut, all.rows[0][0].toDouble(), 0.001);
            EXPECT_EQ(dbfread::read(QDir(out).filePath(QStringLiteral("Export_UL/doc1.dbf"))).count(), 1);
        } else {
            EXPECT_TRUE(run.out.contains(QStringLiteral("export-pfr: 1 employees"))) << run.out.toStdString();
            EXPECT_DOUBLE_EQ(amountAfter(run.out, QStringLiteral("left out, pay")), 3 * 15000.25);
            EXPECT_EQ(dbfread::read(QDir(out).filePath(pfr::kPeopleFile)).count(), 1);
        }
    }
}

// Before, export-pfr for a year without data ended with status 0 and five empty tables in place
// of the last report.
TEST(ExportOmissions, AnExportWithNoOneInItWritesNothingAndKeepsThePreviousFiles) {
    TestDb db;
    ndflfix::setEmployer(db.dm());
    pfrfix::setEmployerCodes(db.dm());
    addEmployee(db.dm(), {1, "Алексеева", true, true, 30000.00});
    const QString out = db.home().file(QStringLiteral("out"));
    ASSERT_EQ(runCliWith(pfrArgs(db, out)).code, 0);
    const QStringList files = dbfread::filesIn(out);
    const QByteArray people = dbfread::bytesOf(QDir(out).filePath(pfr::kPeopleFile));

    const CliRun none = runCliWith(pfrArgs(db, out, "2013"));
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err,
              QStringLiteral("veltron-cli: export-pfr: Нет записей для экспорта за 1 квартал 2013 года: файлы не записаны.\n"));
    EXPECT_EQ(none.out, QString());
    EXPECT_EQ(dbfread::filesIn(out), files);
    EXPECT_EQ(dbfread::bytesOf(QDir(out).filePath(pfr::kPeopleFile)), people);
}

// The income-tax export whose only employee must be left out: named, nothing written.
TEST(ExportOmissions, AnIncomeTaxExportWithEveryoneLeftOutWritesNothing) {
    TestDb lone;
    ndflfix::setEmployer(lone.dm());
    addEmployee(lone.dm(), {1, "Алексеева", false, true, 30000.00});
    const QString loneOut = lone.home().file(QStringLiteral("out"));
    const CliRun nobody = runCliWith(ndflArgs(lone, loneOut));
    EXPECT_EQ(nobody.code, 1);
    EXPECT_EQ(nobody.out, QStringLiteral("left out: Алексеева Анна Ивановна (IDN 1): нет паспорта\n"));
    EXPECT_EQ(nobody.err, QStringLiteral("veltron-cli: export-ndfl: Нет записей для экспорта!\n"));
    EXPECT_FALSE(QDir(loneOut).exists());
}

// Before, both wrote pers0001.dbf into the export folder: the second run found the other's
// field list ("нет поля INNFL") or wrote into the other's table.
TEST(ExportOmissions, TheIncomeTaxExportAndTheConversionKeepTheirOwnTables) {
    TestDb db;
    stajfix::addConversionData(db.dm()); // the conversion's people of 2012
    ndflfix::addYear(db.dm(), 2008);     // the income-tax registers of 2008 (the 2006 layout)
    const QString base = db.home().file(QStringLiteral("1"));
    staj::ConversionExportRequest conversion{2012, 1, base, db.home().file(QStringLiteral("NP2003/BASE2003")), {}};
    conversion.requisites.taxOffice = QStringLiteral("3702");

    const auto runNdfl = [&] {
        const CliRun run = runCliWith(
            {"export-ndfl", "--year", "2008", "--employer", "1", "--layout", "2006", "--out", base, "--main", db.path()});
        // Status 1: Дмитриев has no passport and the codes 114–116 have no field in this layout.
        EXPECT_EQ(run.code, 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("export-ndfl: layout 2006, 2 employees"))) << run.out.toStdString();
    };
    const auto conversionTable = [&] { return dbfread::read(QDir(base).filePath(staj::kPeopleFile)); };
    const auto ndflTable = [&] { return dbfread::read(QDir(base).filePath(QStringLiteral("NDFL/pers0001.dbf"))); };

    // The income-tax export first, then the conversion, then the export again.
    runNdfl();
    const ReportResult converted = staj::writeConversionFiles(db.dm(), conversion);
    ASSERT_TRUE(converted.ok()) << converted.error.toStdString();
    const QByteArray conversionBytes = dbfread::bytesOf(QDir(base).filePath(staj::kPeopleFile));
    runNdfl();
    EXPECT_EQ(dbfread::bytesOf(QDir(base).filePath(staj::kPeopleFile)), conversionBytes);

    const dbfread::Table people = conversionTable();
    EXPECT_TRUE(people.fieldNames().contains(QStringLiteral("NOM")));
    EXPECT_FALSE(people.fieldNames().contains(QStringLiteral("INNFL")));
    ASSERT_EQ(people.count(), 2);
    EXPECT_EQ(people.record(0)[u"FAM"].toString(), QStringLiteral("Иванова"));

    const dbfread::Table certificates = ndflTable();
    EXPECT_TRUE(certificates.fieldNames().contains(QStringLiteral("INNFL")));
    ASSERT_EQ(certificates.count(), 2);
    EXPECT_EQ(certificates.record(0)[u"FAM"].toString(), QStringLiteral("Алексеева"));
    EXPECT_EQ(certificates.record(0)[u"INNFL"].toString(), QStringLiteral("370200112233"));
}

// The pension-fund report's work periods, cut to its bounds: one employee's three periods of
// 2014: across April 1, within the second quarter, and open from June 1.
TEST(ExportOmissions, WorkPeriodsAreCutToTheReportsBounds) {
    TestDb db;
    pfrfix::setEmployerCodes(db.dm());
    pfrfix::addPerson(db.dm(), {1, "Алексеева", "Анна", "Ивановна", "012-345-678 95"}, 2014);
    for (int m = 1; m <= 12; ++m)
        pfrfix::addEsn(db.dm(), 2014, {1, m, 10000.00, 1600.00, 0, 600.00, 0, 10000.00});
    pfrfix::addPeriod(db.dm(), 2014, {1, 1, QDate(2014, 1, 10), QDate(2014, 4, 20), "", 1});
    pfrfix::addPeriod(db.dm(), 2014, {1, 2, QDate(2014, 4, 21), QDate(2014, 5, 31), "", 1});
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN) values (1, 2014, 1, 3, ?)"),
               {QDate(2014, 6, 1)});
    });

    const struct {
        const char* period;
        bool wholeYear;
        QStringList periods; // "begin end" of each row, in order
    } rows[] = {
        // Before: only the period within the quarter.
        {"q2", false, {"2014-04-01 2014-04-20", "2014-04-21 2014-05-31", "2014-06-01 2014-06-30"}},
        // Before: none.
        {"q1", false, {"2014-01-10 2014-03-31"}},
        {"q3", false, {"2014-07-01 2014-09-30"}},
        {"h2", false, {"2014-07-01 2014-12-31"}},
        // Before: the first two only; the open one never.
        {"q3", true, {"2014-01-10 2014-04-20", "2014-04-21 2014-05-31", "2014-06-01 2014-12-31"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.period) + (row.wholeYear ? " whole year" : ""));
        pfr::PfrExportRequest r;
        r.year = 2014;
        r.employer = 1;
        r.period = *pfr::periodOfKey(QString::fromLatin1(row.period));
        r.wholeYear = row.wholeYear;
        r.format = pfr::Format::From2014;
        r.exportDir = db.home().file(QStringLiteral("1"));
        const pfr::PfrExportResult result = pfr::writePfrExport(db.dm(), r);
        ASSERT_TRUE(result.ok()) << result.files.error.toStdString();
        const dbfread::Table t = dbfread::read(QDir(r.exportDir).filePath(pfr::kPeriodsFile));
        QStringList periods;
        for (int i = 0; i < t.count(); ++i) {
            periods << t.record(i)[u"Bperiod"].toString() + u' ' + t.record(i)[u"Eperiod"].toString();
            EXPECT_EQ(t.record(i)[u"PRnumber"], QJsonValue(i + 1));
        }
        EXPECT_EQ(periods, row.periods);
    }
}

// "В целом": an employee paid in the year but not in the chosen period is in the report, with the
// year's sums; without it he is left out by the rule (status 0, named).
TEST(ExportOmissions, TheWholeYearTakesEveryoneWhoWasPaidInTheYear) {
    TestDb db;
    pfrfix::setEmployerCodes(db.dm());
    pfrfix::addPerson(db.dm(), {1, "Алексеева", "Анна", "Ивановна", "012-345-678 95"}, 2014);
    pfrfix::addPerson(db.dm(), {2, "Борисов", "Борис", "Борисович", "112-233-445 95"}, 2014);
    for (int m = 1; m <= 12; ++m)
        pfrfix::addEsn(db.dm(), 2014, {1, m, 10000.00, 1600.00, 0, 600.00, 0, 10000.00});
    for (int m = 1; m <= 3; ++m) // Борисов: paid in the first quarter only
        pfrfix::addEsn(db.dm(), 2014, {2, m, 5000.00, 800.00, 0, 300.00, 0, 5000.00});
    const QString out = db.home().file(QStringLiteral("1"));
    const auto args = [&](bool wholeYear) {
        QStringList a{"export-pfr", "--year", "2014", "--period", "q3", "--format", "5",
                      "--employer", "1", "--out", out, "--main", db.path()};
        if (wholeYear)
            a << "--whole-year";
        return a;
    };

    const CliRun period = runCliWith(args(false));
    EXPECT_EQ(period.code, 0) << period.err.toStdString();
    EXPECT_TRUE(period.out.contains(QStringLiteral("left out: Борисов Борис Борисович (IDN 2): нет выплат за период")))
        << period.out.toStdString();
    EXPECT_EQ(dbfread::read(QDir(out).filePath(pfr::kPeopleFile)).count(), 1);

    // Before: left out the same way, though the report was of the whole year.
    const CliRun year = runCliWith(args(true));
    EXPECT_EQ(year.code, 0) << year.err.toStdString();
    EXPECT_FALSE(year.out.contains(QStringLiteral("left out"))) << year.out.toStdString();
    const dbfread::Table summary = dbfread::read(QDir(out).filePath(pfr::kSummaryFile));
    ASSERT_EQ(summary.count(), 2);
    EXPECT_EQ(summary.record(1)[u"Famil"], QJsonValue("Борисов"));
    EXPECT_EQ(summary.record(1)[u"Sty"], QJsonValue(15000));
    EXPECT_EQ(summary.record(1)[u"SFPFRI"], QJsonValue(2400));
}

} // namespace
