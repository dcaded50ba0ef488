// The sick-leave basis and calculation sheet against a real database: the basis is read and
// written where the year keeps its months (per-month tables up to 2005, ESN from 2006) without
// creating tables; the saved basis is what the social-tax card reads; the sheet shows the two
// years before the working year month by month from wherever they are kept, NULL parts as 0,
// read back from the saved file by an independent reader.
#include "payroll/sick_leave/sick_basis.h"
#include "payroll/sick_leave/sick_leave_store.h"
#include "payroll/sick_leave/sick_sheet.h"
#include "reports/report_template.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "sick_leave_fixture.h"
#include "taxes/esn_month_store.h"

#include "reports/ods_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using sickfix::Month;

// A fixed clock, so the file name ends in "05.03.2012" and the "data" named cell is predictable.
const QDateTime kNow(QDate(2012, 3, 5), QTime(10, 15));

// Each test gets a fresh database with employee 1, and a forms folder holding a copy of the
// shipped sheet template.
class SickLeave : public ::testing::Test {
protected:
    SickLeave() {
        sickfix::addPerson(dm(), 1, QStringLiteral("Алексеева"), QStringLiteral("Анна"), QStringLiteral("Ивановна"));
        formsDir = db.home().file(QStringLiteral("forms/"));
        QDir().mkpath(formsDir + kTemplatesFolder);
        EXPECT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + sickleave::kSheetTemplate),
                                QDir(formsDir + kTemplatesFolder).filePath(sickleave::kSheetTemplate)));
    }

    TDM& dm() { return db.dm(); }

    // `formsDir` is read on each call, so pointing it elsewhere later makes the next sheet look
    // for its template there.
    ReportResult sheet(int idn, int year) {
        sickleave::SheetRequest r;
        r.idn = idn;
        r.year = year;
        r.employer = 1;
        r.formsDir = formsDir;
        r.now = kNow;
        return sickleave::writeSickSheet(dm(), r);
    }

    TestDb db;
    QString formsDir;
};

// Month fields run idn, year, month, the nine sums, then D_B and S_B. Days are D_B, where NULL
// reads as 0. The proposed pay is S_B when positive, otherwise a positive gross, otherwise 0. So a
// gross of -300 proposes 0, and a kept 8000.5 wins over the gross of 12000.
TEST_F(SickLeave, BasisIsReadWhereTheYearKeepsItsMonths) {
    const struct Case {
        Month row;
        int days;
        double proposed;
    } cases[] = {
        // No basis pay kept and a gross of 12 000: the gross is proposed.
        {{1, 2005, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, {}, 0.0}, 0, 12000.00},
        {{1, 2012, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 5, 8000.5}, 5, 8000.50},
        {{1, 2012, 4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0.0}, 0, 0.00},
        {{1, 2012, 5, -300.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0.0}, 0, 0.00},
        // A NULL basis pay counts as 0, so the gross is proposed.
        {{1, 2004, 2, 9000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 7, {}}, 7, 9000.00},
    };
    // Each case writes its month to the place its year uses, then reads it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.row.year).arg(c.row.month).toStdString());
        sickfix::addMonth(dm(), c.row);
        const auto row = sickleave::readBasis(dm(), 1, c.row.year, c.row.month, 1);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->days, c.days);
        EXPECT_EQ(sickleave::proposedPay(*row), Money::fromDouble(c.proposed));
        EXPECT_FALSE(sickleave::readBasis(dm(), 2, c.row.year, c.row.month, 1).has_value()) << "another employee";
        // For 2005, employer 2 would need its own per-month table, which does not exist, so that
        // read finds nothing too.
        EXPECT_FALSE(sickleave::readBasis(dm(), 1, c.row.year, c.row.month, 2).has_value()) << "another employer";
    }
    // A month of 2005 whose table was never made has no row, and reading makes no table.
    EXPECT_FALSE(sickleave::readBasis(dm(), 1, 2005, 7, 1).has_value());
    // A 2005 month is kept only in its own table, so it has no store when that table is missing;
    // from 2006 on the ESN table serves every month, even one with no row.
    EXPECT_FALSE(sickleave::monthHasStore(dm(), 2005, 7, 1));
    EXPECT_FALSE(schema::tableExists(dm(), QStringLiteral("ESN2005_7_1")));
    EXPECT_TRUE(sickleave::monthHasStore(dm(), 2012, 7, 1));
}

// Saves 12 days and a pay to one month kept in ESN and one kept in a per-month table, then reads
// both through the social-tax card's own reader.
TEST_F(SickLeave, SavedBasisIsWhatTheSocialTaxCardReads) {
    // The 2012 row also carries a gross of 31000 and OBLAG_PFR2011 = 29500, to show that saving
    // touches only the basis columns.
    sickfix::addMonth(dm(), {1, 2012, 3, 31000.0, 1500.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0.0, 1, {}, 29500.0});
    sickfix::addMonth(dm(), {1, 2005, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0.0});
    const Money pay = Money::fromText(QStringLiteral("15000.55"));
    for (int year : {2012, 2005}) {
        SCOPED_TRACE(year);
        ASSERT_EQ(sickleave::saveBasis(dm(), 1, year, 3, 1, 12, pay), MonthWrite::Written);
        const auto month = readEsnMonth(dm(), 1, year, 3, 1);
        ASSERT_TRUE(month.has_value());
        EXPECT_EQ(month->D_B, 12);
        EXPECT_EQ(month->S_B, pay);
        EXPECT_EQ(month->Vsego, Money::fromRoubles(year == 2012 ? 31000 : 12000)) << "the month's other columns stay";
        const auto basis = sickleave::readBasis(dm(), 1, year, 3, 1);
        ASSERT_TRUE(basis.has_value());
        EXPECT_EQ(sickleave::proposedPay(*basis), pay);
    }
    // Neither the card's reader nor the basis reader returns this column, so it is checked by SQL.
    EXPECT_EQ(dm().Temp.scalar(QStringLiteral("select oblag_pfr2011 from esn where idn=1 and god=2012 and mes=3")).toDouble(),
              29500.0);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

// The first save inserts the month's row and the second updates it, so one row holds the last
// values: 3 + 1 = 4 days and 700 + 1 = 701.
TEST_F(SickLeave, SavingWithoutAMonthRowMakesOneRow) {
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(sickleave::saveBasis(dm(), 1, 2012, 6, 1, 3 + i, Money::fromRoubles(700 + i)), MonthWrite::Written);
    EXPECT_EQ(dm().Temp.scalar(QStringLiteral("select count(*) from esn where idn=1 and god=2012 and mes=6 and rabotodat=1"))
                  .toInt(),
              1);
    const auto basis = sickleave::readBasis(dm(), 1, 2012, 6, 1);
    ASSERT_TRUE(basis.has_value());
    EXPECT_EQ(basis->days, 4);
    EXPECT_EQ(basis->pay, Money::fromRoubles(701));
    // The row made by saving sets only the basis, so its gross is NULL.
    EXPECT_EQ(basis->gross, Money()) << "a NULL gross counts as 0";
}

TEST_F(SickLeave, CaptionNamesTheMonthAndTheInitials) {
    // The month name is upper-cased up to its first space, the family name is trimmed, and each
    // given name becomes its upper-cased first letter and a dot.
    EXPECT_EQ(sickleave::basisCaption(QStringLiteral("Март 2012 г."), QStringLiteral(" Алексеева "),
                                      QStringLiteral("анна"), QStringLiteral("Ивановна")),
              QStringLiteral("МАРТ: Алексеева А. И."));
    // An empty patronymic still leaves its dot, giving "Я. .".
    EXPECT_EQ(sickleave::basisCaption(QStringLiteral("Декабрь"), QStringLiteral("Ли"), QStringLiteral("Ян"), QString()),
              QStringLiteral("ДЕКАБРЬ: Ли Я. ."));
}

// The saved sheet, read back by the independent reader.
struct SavedSheet {
    odsread::Document doc;
    const odsread::Sheet& sheet() const { return doc.sheets.front(); }
    QString label(int row) const { return sheet().text(sickleave::kMonthNameColumn, row); }
    // The six accrual columns E to J of a row; empty texts where nothing was written.
    QStringList accruals(int row) const {
        QStringList v;
        for (int c = 0; c < 6; ++c) {
            const odsread::Cell* cell = sheet().at(sickleave::kFirstAccrualColumn + c, row);
            // Only plain numbers count as written, so the template's formula cells and text read
            // as empty.
            v << (cell && cell->valueType == u"float" && cell->formula.isEmpty() ? cell->value : QString());
        }
        return v;
    }
    QString named(const QString& name) const {
        // A named cell's address is the part after the first '.', with '$' removed ("B3"). The
        // column is the letter minus 'A' and the row is the number minus 1, both from 0, so B3 is
        // (1, 2). Only one-letter columns are read this way.
        const QString address = doc.names.value(name); // $Лист1.$B$3
        const QString cell = address.section(u'.', 1).remove(u'$');
        const int column = cell[0].unicode() - u'A';
        const int row = cell.mid(1).toInt() - 1;
        const odsread::Cell* c = sheet().at(column, row);
        // A date cell without text gives its date value, which is how "data" reads back as a
        // timestamp.
        return c ? (c->text.isEmpty() ? c->dateValue : c->text) : QString();
    }
};

// For 2012, row 8 is January 2010, row 19 December 2010, row 20 January 2011 and row 31 December
// 2011.
TEST_F(SickLeave, SheetOfTheYearShowsTheTwoPreviousYearsFromEsn) {
    sickfix::addMonth(dm(), {1, 2010, 1, 20000.0, 1500.0, 200.0, 300.0, 400.0, 500.0, 600.0, 700.0, 800.0});
    // NULL parts of a sum count as 0.
    sickfix::addMonth(dm(), {1, 2010, 2, 21000.0, {}, {}, 100.0, 250.0, {}, {}, 50.0, {}});
    sickfix::addMonth(dm(), {1, 2011, 12, 23000.25, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    // Neither the working year, nor another employer, nor another employee.
    sickfix::addMonth(dm(), {1, 2012, 1, 99999.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    sickfix::addMonth(dm(), {1, 2010, 4, 88888.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, {}, {}, 2});
    sickfix::addMonth(dm(), {2, 2010, 5, 77777.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});

    const ReportResult result = sheet(1, 2012);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString path = formsDir + QStringLiteral("Справки/Расчет б.листа Алексеева Анна Ивановна_2012 05.03.2012.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    const SavedSheet saved{odsread::read(path)};

    EXPECT_EQ(saved.named(QStringLiteral("fio")), QStringLiteral("Алексеева Анна Ивановна"));
    EXPECT_EQ(saved.named(QStringLiteral("data")), QStringLiteral("2012-03-05T10:15:00"));
    EXPECT_EQ(saved.label(8), QStringLiteral("Январь 2010 г."));
    EXPECT_EQ(saved.label(19), QStringLiteral("Декабрь 2010 г."));
    EXPECT_EQ(saved.label(20), QStringLiteral("Январь 2011 г."));
    EXPECT_EQ(saved.label(31), QStringLiteral("Декабрь 2011 г."));
    // The six columns are the gross, the sick pay, POS15 + POS3, ROD + SROK, VIHOD + DOPVIH, and
    // DOGOVOR: 200 + 300 = 500, 400 + 500 = 900, 600 + 700 = 1300.
    EXPECT_EQ(saved.accruals(8), (QStringList{"20000", "1500", "500", "900", "1300", "800"}));
    // With NULLs as 0: 0 + 100 = 100, 250 + 0 = 250, 0 + 50 = 50.
    EXPECT_EQ(saved.accruals(9), (QStringList{"21000", "0", "100", "250", "50", "0"}));
    EXPECT_EQ(saved.accruals(31), (QStringList{"23000.25", "0", "0", "0", "0", "0"}));
    const QStringList empty(6, QString());
    // April 2010 has only another employer's row, May 2010 only another employee's row, and March
    // 2010 and November 2011 have none.
    for (int row : {10, 11, 12, 30})
        EXPECT_EQ(saved.accruals(row), empty) << "a month without a row stays as the template has it, row " << row;
    // Every cell of the sheet is checked, so the excluded sums appear nowhere, not just in the
    // month rows.
    for (const auto& [at, cell] : saved.sheet().cells)
        EXPECT_FALSE(cell.value == u"99999" || cell.value == u"88888" || cell.value == u"77777")
            << "column " << at.first << " row " << at.second;
}

TEST_F(SickLeave, SheetOfEarlierYearsReadsThePerMonthTables) {
    sickfix::addMonth(dm(), {1, 2003, 5, 5000.0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    sickfix::addMonth(dm(), {1, 2004, 11, 6000.5, 0.0, 10.0, 20.0, 0.0, 0.0, 30.0, 40.0, 50.0});
    sickfix::addMonth(dm(), {2, 2004, 11, 7777.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    // A sheet of 2007 takes 2005 from its tables and 2006 from ESN.
    sickfix::addMonth(dm(), {1, 2005, 2, 4100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    sickfix::addMonth(dm(), {1, 2006, 3, 4200.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});

    // For a 2005 sheet both earlier years come from per-month tables; row 12 is May 2003 (8 + 4)
    // and row 30 is November 2004 (20 + 10).
    const ReportResult r2005 = sheet(1, 2005);
    ASSERT_TRUE(r2005.ok()) << r2005.error.toStdString();
    const SavedSheet s2005{odsread::read(r2005.paths.first())};
    EXPECT_EQ(s2005.label(12), QStringLiteral("Май 2003 г."));
    EXPECT_EQ(s2005.accruals(12), (QStringList{"5000", "100", "0", "0", "0", "0"}));
    EXPECT_EQ(s2005.label(30), QStringLiteral("Ноябрь 2004 г."));
    // 10 + 20 = 30, 0 + 0 = 0, 30 + 40 = 70; employee 2's row for the same month is left out.
    EXPECT_EQ(s2005.accruals(30), (QStringList{"6000.5", "0", "30", "0", "70", "50"}));

    const ReportResult r2007 = sheet(1, 2007);
    ASSERT_TRUE(r2007.ok()) << r2007.error.toStdString();
    const SavedSheet s2007{odsread::read(r2007.paths.first())};
    // For a 2007 sheet, row 9 is February 2005, taken from its table, and row 22 is March 2006,
    // taken from ESN.
    EXPECT_EQ(s2007.accruals(9).first(), QStringLiteral("4100"));
    EXPECT_EQ(s2007.accruals(22).first(), QStringLiteral("4200"));
    // The 2005 sheet covered January 2003, whose table was never made, and reading it created
    // none.
    EXPECT_FALSE(schema::tableExists(dm(), QStringLiteral("ESN2003_1_1"))) << "reading makes no table";
}

TEST_F(SickLeave, SheetWithoutRowsAndNamesWithPathCharactersStillSave) {
    // '/' and '\' in the names are each replaced by '_' in the file name, while the "fio" cell
    // keeps the names as typed.
    sickfix::addPerson(dm(), 3, QStringLiteral("Иванова/Петрова"), QStringLiteral("Ольга"), QStringLiteral("..\\Юрьевна"));
    const ReportResult result = sheet(3, 2012);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QString path =
        formsDir + QStringLiteral("Справки/Расчет б.листа Иванова_Петрова Ольга .._Юрьевна_2012 05.03.2012.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    const SavedSheet saved{odsread::read(path)};
    EXPECT_EQ(saved.named(QStringLiteral("fio")), QStringLiteral("Иванова/Петрова Ольга ..\\Юрьевна"));
    // With no month rows the labels are still written and the accruals stay as the template has
    // them.
    EXPECT_EQ(saved.label(8), QStringLiteral("Январь 2010 г."));
    EXPECT_EQ(saved.label(31), QStringLiteral("Декабрь 2011 г."));
    EXPECT_EQ(saved.accruals(8), QStringList(6, QString()));

    // An unknown employee, and a forms folder without the template, save nothing.
    EXPECT_FALSE(sheet(99, 2012).ok());
    // A folder without the template fails before anything is written, so not even the "Справки"
    // subfolder is made.
    formsDir = db.home().file(QStringLiteral("elsewhere/"));
    const ReportResult missing = sheet(1, 2012);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Нет шаблона \"%1\"").arg(sickleave::kSheetTemplate)))
        << missing.error.toStdString();
    EXPECT_FALSE(QDir(formsDir + QStringLiteral("Справки")).exists());
}

} // namespace
