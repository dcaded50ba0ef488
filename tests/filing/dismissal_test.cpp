// The dismissal certificates filled with the shipped templates and read back from the saved
// files by an independent reader: the employer's and the person's cells, the periods worked,
// the base the pay windows post month by month (the column of each year), the months of the
// years each working year shows, the closing form's three years and settings, refusals, names
// with path characters; the batch command writes the same cells, and the closing form's months
// agree with the sick-leave sheet's.
#include "filing/dismissal/dismissal_certificate.h"
#include "filing/dismissal/dismissal_settings.h"
#include "payroll/sick_leave/sick_sheet.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "taxes/esn_card/esn_card_store.h"
#include "../payroll/sick_leave_fixture.h"

#include "reports/ods_reader.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sickfix::Month;

// The certificate's date of issue. It fills the "data" and "data_1" cells as 2012-04-02, and the
// sick-leave sheet requests take it at 09:00.
const QDate kToday(2012, 4, 2);

// A saved certificate: named cells by name (on whichever sheet) and the second sheet's cells.
struct Saved {
    // The saved file as the reader parsed it: sheets by index, cells by column and row counted
    // from 0, and the document's named ranges as address strings.
    odsread::Document doc;

    // Resolves a named cell through its address, as in "$Sheet1.$C$5": the sheet name, one column
    // letter counted from 'A' (C is 2), and the row made 0-based (5 is 4). Only single-letter
    // columns match, so a name past column Z fails the expectation.
    QString named(const QString& name) const {
        static const QRegularExpression address(QStringLiteral("^\\$?([^.]+)\\.\\$([A-Z])\\$(\\d+)$"));
        const auto m = address.match(doc.names.value(name));
        EXPECT_TRUE(m.hasMatch()) << name.toStdString();
        const odsread::Cell* c =
            doc.sheet(m.captured(1)).at(m.captured(2)[0].unicode() - u'A', m.captured(3).toInt() - 1);
        // An absent cell reads as empty, which is what months without postings expect.
        if (!c)
            return {};
        // Number cells give their stored value, as "21000.5". Other cells give their text, or the
        // first ten characters of their date value (yyyy-MM-dd) when they have no text.
        if (c->valueType == u"float")
            return c->value;
        return c->text.isEmpty() ? c->dateValue.left(10) : c->text;
    }
    // Reads the second sheet by 0-based column and row. A plain number gives its value, but a
    // computed one (a formula) gives its displayed text, so totals are compared as shown.
    QString second(int column, int row) const {
        const odsread::Cell* c = doc.sheets[1].at(column, row);
        if (!c)
            return {};
        return c->valueType == u"float" && c->formula.isEmpty() ? c->value : c->text;
    }
};

class Dismissal : public ::testing::Test {
protected:
    // Each test starts from employer 1's requisites, person 1 with a passport and a PFR address,
    // and four periods of work. The three templates are copied into the forms folder.
    Dismissal() {
        dm().runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update RABOTODAT set INN=?, NAIM_FULL=?, FCC_REG=?, FCC_PODCH=?, KPP=?, TELEFON=?, "
                                  "ADRESS=? where IDN=1"),
                   {QStringLiteral("3702000001"), QStringLiteral("ООО \"Ткацкая фабрика\""), QStringLiteral("3701000123"),
                    QStringLiteral("37011"), QStringLiteral("370201001"), QStringLiteral("(4932) 41-00-00"),
                    QStringLiteral("153000, г. Иваново, ул. Фабричная, 1")});
        });
        sickfix::addPerson(dm(), 1, QStringLiteral("Алексеева"), QStringLiteral("Анна"), QStringLiteral("Ивановна"));
        dm().runUnitOrThrow([&](UnitOfWork& u) {
            // The series has a trailing space that the "p_ser" cell drops; in "p_kem" the issue
            // date is written before the issuer.
            u.exec(QStringLiteral("insert into PASP (IDN, P_SERIA, P_NOMER, P_KEM, P_DATE) values (1, ?, ?, ?, ?)"),
                   {QStringLiteral("24 05 "), QStringLiteral("123456"), QStringLiteral("ОВД Ленинского р-на г. Иваново"),
                    QDate(2005, 6, 1)});
            // The comma-separated address fills the cells field by field: 153000 is the index,
            // then the region, the city and settlement joined in "ad_gorod", the street, and 5, 2,
            // 12 as house, building and flat.
            u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_PFR) values (1, ?)"),
                   {QStringLiteral(",153000,Ивановская обл,Ивановский р-н,Иваново г,Дальний п,Ленина ул,5,2,12 ")});
            // With working year 2012, "data1" and "data2" show 2010-02-01 and 2011-08-15, the
            // employer-1 periods of the years before it. Neither the 2012 period nor employer 2's
            // later period in 2011 moves either date.
            const struct {
                int god, rab, nom;
                QDate begin, end;
            } periods[] = {
                {2010, 1, 1, QDate(2010, 2, 1), QDate(2010, 12, 31)},
                {2011, 1, 1, QDate(2011, 1, 1), QDate(2011, 8, 15)},
                {2012, 1, 1, QDate(2012, 1, 10), QDate(2012, 3, 31)},   // the working year
                {2011, 2, 1, QDate(2011, 9, 1), QDate(2011, 12, 31)},   // another employer
            };
            for (const auto& p : periods)
                u.exec(QStringLiteral("insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END) values (1, ?, ?, ?, ?, ?)"),
                       {p.god, p.rab, p.nom, p.begin, p.end});
        });
        // The forms folder lives under the test's home. The sick-leave template is copied as well,
        // for the tests that compare with the sick-leave sheet.
        formsDir = db.home().file(QStringLiteral("forms/"));
        QDir().mkpath(formsDir + kTemplatesFolder);
        for (const QString& name : {dismissal::kOrdinaryTemplate, dismissal::kClosingTemplate, sickleave::kSheetTemplate})
            EXPECT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + name),
                                    QDir(formsDir + kTemplatesFolder).filePath(name)));
    }

    TDM& dm() { return db.dm(); }

    // Posts a month as the social-tax card does: its ESN row with the base of the year's column.
    void post(int year, int month, double vsego, double boln, int employer = 1) {
        esn::CardRow row;
        row.idn = 1;
        row.year = year;
        row.month = month;
        row.employer = employer;
        row.amounts.Vsego = Money::fromDouble(vsego);
        row.amounts.Boln = Money::fromDouble(boln);
        row.computedTax = QStringLiteral("0 р.");
        ASSERT_EQ(esn::saveCard(dm(), row), MonthWrite::Written) << db.dialogs().messages.join(u'|').toStdString();
    }

    // Month, employer and date are fixed, so every saved name ends in "_<year>_3.ods" under
    // "Справки".
    ReportResult write(dismissal::Kind kind, int year, int idn = 1) {
        dismissal::Request r;
        r.kind = kind;
        r.idn = idn;
        r.year = year;
        r.month = 3;
        r.employer = 1;
        r.formsDir = formsDir;
        r.today = kToday;
        return dismissal::writeCertificate(dm(), r);
    }

    TestDb db;
    QString formsDir;
};

TEST_F(Dismissal, OrdinaryCertificateShowsTheBaseThePayWindowsPosted) {
    // The certificate's month slots count from January of the first year shown. With 2010 and 2011
    // shown, January 2010 is mes1, December 2010 is mes12 and May 2011 is mes17 (12 + 5).
    post(2010, 1, 20000.00, 3000.00);
    post(2010, 12, 21000.50, 0);
    post(2011, 5, 25000.00, 1000.25);
    post(2012, 1, 99999.00, 0);    // the working year: never shown
    post(2011, 6, 88888.00, 0, 2); // another employer

    const ReportResult result = write(dismissal::Kind::Ordinary, 2012);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString path = formsDir + QStringLiteral("Справки/Справка на увольнение Алексеева Анна Ивановна_2012_3.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    const Saved s{odsread::read(path)};

    const std::pair<const char*, const char*> cells[] = {
        {"data", "2012-04-02"},
        {"org", "ООО \"Ткацкая фабрика\""},
        {"org_inn", "3702000001"},
        {"fss_reg", "3701000123"},
        {"fss_podch", "37011"},
        {"org_kpp", "370201001"},
        {"org_telefon", "(4932) 41-00-00"},
        {"org_adr", "153000, г. Иваново, ул. Фабричная, 1"},
        {"fio", "Алексеева Анна Ивановна"},
        {"pfr", "112-233-445 01"},
        {"p_ser", "24 05"},
        {"p_nom", "123456"},
        {"p_kem", "01.06.2005 ОВД Ленинского р-на г. Иваново"},
        {"ad_index", "153000"},
        {"ad_obl", "Ивановская обл"},
        {"ad_gorod", "Иваново г Дальний п"},
        {"ad_ul", "Ленина ул"},
        {"ad_dom", "5"},
        {"ad_korp", "2"},
        {"ad_kv", "12"},
        {"data1", "2010-02-01"},
        {"data2", "2011-08-15"},
        {"year1", "   2010 г."},
        {"year2", "   2011 г."},
        {"data_1", "2012-04-02"},
        {"fio1", "Алексеева Анна Ивановна"},
        {"fio_podp1", "фио главбуха"},
        // The base is the gross less the sick pay, read from the column each year's posting wrote.
        {"mes1", "17000"},
        {"mes12", "21000.5"},
        {"mes17", "23999.75"},
        {"mes2", ""},
        {"mes13", ""},
    };
    // Compares every listed named cell. The 2011 base is 25000 less 1000.25, giving 23999.75, and
    // months with no posting (mes2, mes13) stay empty.
    for (const auto& [name, value] : cells)
        EXPECT_EQ(s.named(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    // On the second sheet the months run from row 16 (January 2010) to row 39 (December 2011), and
    // column 5 holds each month's sick pay.
    EXPECT_EQ(s.second(2, 16), QStringLiteral("Январь 2010 г."));
    EXPECT_EQ(s.second(2, 39), QStringLiteral("Декабрь 2011 г."));
    EXPECT_EQ(s.second(5, 16), QStringLiteral("3000")) << "the pay outside the base";
    // Row 27 is December 2010, counting on from 16, and was posted with no sick pay, so it shows 0
    // rather than empty. Row 32 is May 2011 (16 + 12 + 4).
    EXPECT_EQ(s.second(5, 27), QStringLiteral("0"));
    EXPECT_EQ(s.second(5, 32), QStringLiteral("1000.25"));
    EXPECT_EQ(s.second(5, 17), QString()) << "a month without a row stays empty";
    // Scans every cell of every sheet: neither the working year's 99999 nor the other employer's
    // 88888 may appear anywhere.
    for (const odsread::Sheet& sheet : s.doc.sheets)
        for (const auto& [at, cell] : sheet.cells)
            EXPECT_FALSE(cell.value.startsWith(u"99999") || cell.value.startsWith(u"88888"));
}

TEST_F(Dismissal, WorkingYearChoosesTheYearsShown) {
    post(2009, 4, 9000, 0);
    post(2010, 4, 10000, 0);
    // Only the Aprils of 2009 and 2010 are posted, so mes4 and mes16 are the April of the first
    // and second year shown. By these cases, working years 2011 and 2010 both show 2009 and 2010,
    // and 2009 shows 2009 alone.
    const struct Case {
        int year;
        const char* year1;
        const char* year2;
        const char* mes4;
        const char* mes16;
    } cases[] = {
        {2011, "   2009 г.", "   2010 г.", "9000", "10000"},
        {2010, "   2009 г.", "   2010 г.", "9000", "10000"},
        {2009, "   2009 г.", "", "9000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const ReportResult result = write(dismissal::Kind::Ordinary, c.year);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const Saved s{odsread::read(result.paths.first())};
        EXPECT_EQ(s.named(QStringLiteral("year1")), QString::fromUtf8(c.year1));
        EXPECT_EQ(s.named(QStringLiteral("year2")), QString::fromUtf8(c.year2));
        EXPECT_EQ(s.named(QStringLiteral("mes4")), QString::fromUtf8(c.mes4));
        EXPECT_EQ(s.named(QStringLiteral("mes16")), QString::fromUtf8(c.mes16));
    }
    // Both kinds refuse a working year before 2009 with the same message, and no file for that
    // year is left in "Справки".
    for (dismissal::Kind kind : {dismissal::Kind::Ordinary, dismissal::Kind::Closing}) {
        const ReportResult refused = write(kind, 2008);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error, QStringLiteral("Справка на увольнение составляется за годы с 2009-го."));
    }
    EXPECT_FALSE(QDir(formsDir + QStringLiteral("Справки")).entryList({QStringLiteral("*2008*")}).size());
}

TEST_F(Dismissal, ClosingCertificateShowsThreeYearsUpToTheLastMonth) {
    // addMonth takes the person, year, month, gross and eight parts. The closing form shows the
    // gross plus five columns built from those parts, as the January 2009 row expects.
    sickfix::addMonth(dm(), {1, 2009, 1, 9100.0, 100.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0});
    sickfix::addMonth(dm(), {1, 2010, 6, 10600.0, {}, {}, 5.0, {}, {}, {}, {}, {}});
    sickfix::addMonth(dm(), {1, 2011, 10, 11100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    sickfix::addMonth(dm(), {1, 2011, 11, 11200.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});

    // With working year 2011 the closing form shows three years, 2009 to 2011, the working year
    // included, unlike the ordinary form.
    ReportResult result = write(dismissal::Kind::Closing, 2011);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString path =
        formsDir + QStringLiteral("Справки/Справка на увольнение (закрытие) Алексеева Анна Ивановна_2011_3.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    {
        const Saved s{odsread::read(path)};
        EXPECT_EQ(s.named(QStringLiteral("year1")), QStringLiteral("   2009 г."));
        EXPECT_EQ(s.named(QStringLiteral("year2")), QStringLiteral("   2010 г."));
        EXPECT_EQ(s.named(QStringLiteral("year3")), QStringLiteral("   2011 г."));
        // Without settings, the activity period runs from 2008-07-16 to 2011-10-31 and October is
        // the last month shown.
        EXPECT_EQ(s.named(QStringLiteral("data1")), QStringLiteral("2008-07-16"));
        EXPECT_EQ(s.named(QStringLiteral("data2")), QStringLiteral("2011-10-31"));
        EXPECT_EQ(s.named(QStringLiteral("fio")), QStringLiteral("Алексеева Анна Ивановна"));
        // The second sheet's months run from row 9 (January 2009) to row 44 (December 2011, 9 +
        // 35). June 2010 is row 26 and October 2011 is row 42.
        EXPECT_EQ(s.second(2, 9), QStringLiteral("Январь 2009 г."));
        EXPECT_EQ(s.second(2, 44), QStringLiteral("Декабрь 2011 г."));
        const QStringList jan2009{s.second(4, 9), s.second(5, 9), s.second(6, 9),
                                  s.second(7, 9), s.second(8, 9), s.second(9, 9)};
        EXPECT_EQ(jan2009, (QStringList{"9100", "100", "30", "70", "50", "70"})) << "severance pay without the extra days off";
        EXPECT_EQ(s.second(4, 26), QStringLiteral("10600"));
        EXPECT_EQ(s.second(6, 26), QStringLiteral("5")) << "a NULL part counts as 0";
        EXPECT_EQ(s.second(4, 42), QStringLiteral("11100"));
        EXPECT_EQ(s.second(4, 43), QString()) << "the working year only up to October";
    }

    // The employer's own activity period and last month.
    dismissal::writeClosingSettings(1, {QDate(2009, 1, 15), QDate(2011, 11, 30), 11});
    // The settings saved for employer 1 (activity start, end, last month 11) replace the defaults.
    // The same file is written again, and November 2011, row 43, now shows its 11200.
    result = write(dismissal::Kind::Closing, 2011);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const Saved s{odsread::read(path)};
    EXPECT_EQ(s.named(QStringLiteral("data1")), QStringLiteral("2009-01-15"));
    EXPECT_EQ(s.named(QStringLiteral("data2")), QStringLiteral("2011-11-30"));
    EXPECT_EQ(s.second(4, 43), QStringLiteral("11200"));
    EXPECT_EQ(dismissal::closingSettings(2).activityEnd, QDate(2011, 10, 31)) << "another employer keeps the defaults";
}

TEST_F(Dismissal, ClosingCertificateAgreesWithTheSickLeaveSheet) {
    // Posts all twelve months of 2010 with distinct gross and sick pay, so a month or a column out
    // of place shows as a mismatch.
    for (int m = 1; m <= 12; ++m)
        sickfix::addMonth(dm(), {1, 2010, m, 1000.0 * m, 10.0 * m, 1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 7.0});
    // Both forms are asked for working year 2012. The comparison reads January to December 2010
    // from rows 9 to 20 of the closing form's second sheet and from the sheet's first twelve month
    // rows.
    const ReportResult closing = write(dismissal::Kind::Closing, 2012);
    sickleave::SheetRequest r{1, 2012, 1, formsDir, QDateTime(kToday, QTime(9, 0))};
    const ReportResult sheet = sickleave::writeSickSheet(dm(), r);
    ASSERT_TRUE(closing.ok() && sheet.ok()) << closing.error.toStdString() << sheet.error.toStdString();
    const Saved c{odsread::read(closing.paths.first())};
    const odsread::Document s = odsread::read(sheet.paths.first());
    for (int m = 1; m <= 12; ++m)
        for (int k = 0; k < 6; ++k) {
            const odsread::Cell* cell = s.sheets.front().at(sickleave::kFirstAccrualColumn + k, sickleave::kFirstMonthRow + m - 1);
            ASSERT_NE(cell, nullptr);
            // Closing-form column 4 + k is compared with the sheet's accrual column k, using the
            // raw stored value on both sides.
            EXPECT_EQ(c.second(4 + k, m + 8), cell->value) << "month " << m << " column " << k;
        }
}

TEST_F(Dismissal, PersonWithoutPapersAndWithPathCharactersInTheName) {
    // Person 2 has no passport, address or periods of work, and has a slash in the surname.
    sickfix::addPerson(dm(), 2, QStringLiteral("Иванова/Петрова"), QStringLiteral("Ольга"), QStringLiteral("Юрьевна"));
    const ReportResult result = write(dismissal::Kind::Ordinary, 2012, 2);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The slash becomes an underscore in the file name only; the "fio" cell keeps it.
    ASSERT_EQ(result.paths,
              QStringList{formsDir + QStringLiteral("Справки/Справка на увольнение Иванова_Петрова Ольга Юрьевна_2012_3.ods")});
    const Saved s{odsread::read(result.paths.first())};
    EXPECT_EQ(s.named(QStringLiteral("fio")), QStringLiteral("Иванова/Петрова Ольга Юрьевна"));
    for (const char* empty : {"p_ser", "p_kem", "ad_index", "ad_gorod", "data1", "data2", "mes1"})
        EXPECT_EQ(s.named(QString::fromLatin1(empty)), QString()) << empty;
    // The years shown follow the working year, not the data, so "year2" is 2011 even with no
    // periods of work.
    EXPECT_EQ(s.named(QStringLiteral("year2")), QStringLiteral("   2011 г."));

    EXPECT_FALSE(write(dismissal::Kind::Ordinary, 2012, 99).ok());
}

TEST_F(Dismissal, BatchCommandWritesTheSameCertificates) {
    post(2010, 3, 15000, 500);
    // The batch command writes to its own forms folder, holding copies of the same templates, so
    // its files do not overwrite the window's.
    const QString batchForms = db.home().file(QStringLiteral("batch/"));
    QDir().mkpath(batchForms + kTemplatesFolder);
    for (const QString& name : {dismissal::kOrdinaryTemplate, dismissal::kClosingTemplate})
        ASSERT_TRUE(QFile::copy(QDir(formsDir + kTemplatesFolder).filePath(name),
                                QDir(batchForms + kTemplatesFolder).filePath(name)));
    const CliRun run = runCliWith({"dismissal", "--idn", "1", "--year", "2012", "--month", "3", "--date", "02.04.2012",
                                   "--main", db.path(), "--forms", batchForms});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // With no --kind, the command writes both certificates and prints their paths one per line,
    // ordinary first.
    const QStringList paths = run.out.trimmed().split(u'\n');
    ASSERT_EQ(paths.size(), 2) << run.out.toStdString();
    for (dismissal::Kind kind : {dismissal::Kind::Ordinary, dismissal::Kind::Closing}) {
        // Each kind is written again the window's way, then compared by file name, every named
        // cell, and the second sheet cell by cell with the same cell count.
        const ReportResult window = write(kind, 2012);
        ASSERT_TRUE(window.ok());
        const Saved a{odsread::read(window.paths.first())};
        const Saved b{odsread::read(paths[kind == dismissal::Kind::Ordinary ? 0 : 1])};
        EXPECT_EQ(QFileInfo(window.paths.first()).fileName(),
                  QFileInfo(paths[kind == dismissal::Kind::Ordinary ? 0 : 1]).fileName());
        for (const QString& name : a.doc.names.keys())
            EXPECT_EQ(a.named(name), b.named(name)) << name.toStdString();
        ASSERT_EQ(a.doc.sheets[1].cells.size(), b.doc.sheets[1].cells.size());
        for (const auto& [at, cell] : a.doc.sheets[1].cells)
            EXPECT_EQ(b.second(at.first, at.second), a.second(at.first, at.second));
    }
    // A refused year exits with 1; an unknown kind exits with 2, even without --main or --forms.
    EXPECT_EQ(runCliWith({"dismissal", "--idn", "1", "--year", "2008", "--month", "3", "--main", db.path(), "--forms",
                          batchForms, "--kind", "u1"})
                  .code,
              1);
    EXPECT_EQ(runCliWith({"dismissal", "--idn", "1", "--year", "2012", "--month", "3", "--kind", "u3"}).code, 2);
}

// The templates' own totals: every sum over months covers the twelve rows of one year, as the
// forms label them, on whichever sheet the sum stands.
TEST_F(Dismissal, TemplateTotalsSumTheMonthsOfOneYear) {
    // Each form's row gives where its month labels stand (sheet index and label column) and how
    // many SUM formulas its template holds: 6 for the ordinary form, 21 for the closing one and 14
    // for the sick-leave sheet.
    sickleave::SheetRequest sheetRequest{1, 2012, 1, formsDir, QDateTime(kToday, QTime(9, 0))};
    const struct {
        ReportResult result;
        int monthsSheet, labelColumn, sums;
    } forms[] = {
        {write(dismissal::Kind::Ordinary, 2012), 1, 2, 2 + 2 * 2},
        {write(dismissal::Kind::Closing, 2012), 1, 2, 3 + 3 * 6},
        {sickleave::writeSickSheet(dm(), sheetRequest), 0, sickleave::kMonthNameColumn, 2 * 7},
    };
    // Matches one-range sums such as "of:=SUM([.$E$10:.$E$21])", with an optional sheet before the
    // dot. Captures 2 and 4 are the column letters; 3 and 5 are the first and last rows.
    static const QRegularExpression sum(QStringLiteral("^of:=SUM\\(\\[(\\$[^.]+)?\\.\\$?([A-Z])\\$?(\\d+):\\.\\$?([A-Z])\\$?(\\d+)\\]\\)$"));
    for (const auto& form : forms) {
        ASSERT_TRUE(form.result.ok()) << form.result.error.toStdString();
        SCOPED_TRACE(form.result.paths.first().toStdString());
        const odsread::Document doc = odsread::read(form.result.paths.first());
        const odsread::Sheet& months = doc.sheets[size_t(form.monthsSheet)];
        int sums = 0;
        for (const odsread::Sheet& sheet : doc.sheets)
            for (const auto& [at, cell] : sheet.cells) {
                const auto m = sum.match(cell.formula);
                if (!m.hasMatch())
                    continue;
                ++sums;
                EXPECT_EQ(m.captured(2), m.captured(4));
                // Rows are made 0-based to index the labels: 10 to 21 gives 9 and 20, eleven
                // apart, so twelve rows.
                const int first = m.captured(3).toInt() - 1, last = m.captured(5).toInt() - 1;
                EXPECT_EQ(last - first, 11) << cell.formula.toStdString();
                // Labels are read from the months sheet. The first must be a January, and every
                // row's text after the month name must equal that year part, so no sum crosses a
                // year.
                const QString year = months.text(form.labelColumn, first).section(u' ', 1);
                EXPECT_EQ(months.text(form.labelColumn, first).section(u' ', 0, 0), QStringLiteral("Январь"))
                    << cell.formula.toStdString();
                for (int row = first; row <= last; ++row)
                    EXPECT_EQ(months.text(form.labelColumn, row).section(u' ', 1), year) << cell.formula.toStdString();
            }
        // The count catches a total lost from or added to a template.
        EXPECT_EQ(sums, form.sums);
    }
}

} // namespace
