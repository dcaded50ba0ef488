// The salary card and the monthly social-tax card compute a month by one rule. For a table of
// months, each posted by the salary card and then opened and saved without a change in the
// social-tax card: the social-tax row and the income-tax registers stay as the salary card wrote
// them, the register's incomes and the exempt kinds make the gross, and the income-tax base holds
// no vehicle-use compensation.
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/esn_card/TF_Esn2.h"

#include "support/qt_printers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The employer number is both the session's current organisation and the rabotodat value every
// query binds, so the rows the cards write and the rows read back meet on it.
constexpr int kEmployer = 1;
// The year goes into the session as text, into each card key and into every query; the social-tax
// window is given the same year as the string "2012".
constexpr int kYear = 2012;

Money rub(double v) { return Money::fromDouble(v); }

// One month of the table: a label for SCOPED_TRACE and the amounts typed into a freshly opened
// salary card. The month is the case's place in kMonths, so the first case posts month 1.
struct MonthCase {
    const char* what;
    std::function<void(SalaryCard&)> typed;
};

// Five cases post months 1 to 5, so no case reads or overwrites another's rows. Cases that leave a
// field untyped leave whatever the opened card held there.
const MonthCase kMonths[] = {
    {"plain pay", [](SalaryCard& c) { c.Povrem = rub(30000); }},
    {"fund sick pay and the employer's days",
     [](SalaryCard& c) {
         c.Povrem = rub(30000);
         c.BL_soc = rub(2000);
         c.Bl_pr = rub(1000);
     }},
    {"only the employer's sick days",
     [](SalaryCard& c) {
         c.Povrem = rub(18000);
         c.Bl_pr = rub(1500);
     }},
    {"vehicle use and deductions",
     [](SalaryCard& c) {
         c.Povrem = rub(30000);
         c.ARENDA_AUTO = rub(500);
         c.deductions[0] = rub(400);  // 103
         c.deductions[5] = rub(1400); // 114
         // The income tax withheld is typed by hand, like Podoh on the card's form, and is not
         // derived from the deductions.
         c.Podoh = rub(3600);
     }},
    {"every kind at once",
     [](SalaryCard& c) {
         // The only case that fills the exempt kinds (Pos15, Pos3, Rod, Mat, Death, Vihod, Travm),
         // so most of the columns the tax-base sum below subtracts are nonzero only here.
         c.Povrem = rub(25000);
         c.ARENDA_AUTO = rub(700);
         c.BL_soc = rub(3000);
         c.Bl_pr = rub(800);
         c.Pos15 = rub(1200);
         c.Pos3 = rub(50);
         c.Rod = rub(300);
         c.Mat = rub(2000);
         c.Death = rub(1000);
         c.Pens = rub(600);
         c.Vihod = rub(900);
         c.Travm = rub(100);
         c.Dogovor = rub(1500);
         c.KompOtp = rub(1100);
         c.DopVih = rub(250);
         c.deductions[5] = rub(1400);
         c.Podoh = rub(3000);
     }},
};

class PayWindowsAgree : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is reset before it is filled and again in TearDown, so values set by another
        // test, or by the loop's CurrMonth, do not carry over.
        session() = Session();
        session().CurrYear = QString::number(kYear);
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QStringLiteral("1");
        session().Org.typeNalog = 1;
        session().Org.idnEsn = 1;
        prepareEmployeeTables(db.dm(), kYear, kEmployer);
        NewEmployee p;
        p.fam = QStringLiteral("Лебедева");
        p.ima = QStringLiteral("Ольга");
        p.otch = QStringLiteral("Сергеевна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1970, 6, 9);
        p.typeNalog = QStringLiteral("3");
        // The employee is added inside one unit of work; the ASSERT stops the test when the unit
        // reports failure, before any month is posted.
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, kYear, kEmployer); }));
    }
    void TearDown() override { session() = Session(); }

    // The four values are bound in the order idn, year, month, employer, so every statement passed
    // here must have its placeholders in that order. Temp is closed after each fetch so the next
    // query can reuse it.
    fb::Table table(const QString& sql, int month) {
        const fb::Table t = db.dm().Temp.fetchAll(sql, {idn, kYear, month, kEmployer});
        db.dm().Temp.close();
        return t;
    }
    struct Month {
        fb::Table esn, income, lgot;
    };
    Month read(int month) {
        // A month's snapshot of the three tables the two cards write. nd_doxn is ordered by kodnac
        // so the row-by-row comparison later does not depend on storage order.
        return {table(QStringLiteral("select * from esn where idn=? and god=? and mes=? and rabotodat=?"), month),
                table(QStringLiteral("select kodnac, sumnac, nalud, ud_real, dateoper from nd_doxn where idn=? "
                                     "and god=? and mes=? and rabotodat=? order by kodnac"),
                      month),
                table(QStringLiteral("select * from nd_lgot where idn=? and god=? and mes=? and rabotodat=?"),
                      month)};
    }

    // Opens the month's social-tax card and saves it as it opened; returns its income-tax base.
    QString saveSocialTaxCardUnchanged(int month) {
        // The window is given the employee and the year but no month, so the month is set in the
        // session before the window is built.
        session().CurrMonth = month;
        const TF_Esn2::Employee employee{
            idn, QStringLiteral("Лебедева Ольга Сергеевна"),
            EmployeeForRates{QStringLiteral("Ж"), QDate(1970, 6, 9), QStringLiteral("000000000000"),
                             QStringLiteral("000000000000")}};
        TF_Esn2 window(db.dm(), employee, QStringLiteral("2012"));
        window.show();
        window.activateWindow();
        // The window has to be shown and active before its fields are read and its button clicked;
        // the wait fails the expectation if it never becomes active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The base is read as the window computed it on opening, before Btn_Ok saves.
        const QString taxBase = window.findChild<QLineEdit*>(QStringLiteral("Oblag_13"))->text();
        window.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        EXPECT_FALSE(window.isVisible());
        return taxBase;
    }

    TestDb db;
    int idn = 0;
};

// Cells are compared as text. The row counts are asserted first so the loops never index past the
// shorter table; the ASSERT leaves only this helper, and the caller goes on.
void expectSame(const fb::Table& before, const fb::Table& after, const std::string& what) {
    ASSERT_EQ(before.rows.size(), after.rows.size()) << what;
    for (size_t r = 0; r < before.rows.size(); ++r)
        for (size_t c = 0; c < before.rows[r].size(); ++c)
            EXPECT_EQ(before.rows[r][c].toString(), after.rows[r][c].toString())
                << what << ", column " << before.columns.value(qsizetype(c)).toStdString();
}

Money column(const fb::Table& t, const char* name) {
    // Reads the named column of the first row. rows.at(0) throws on an empty table, so callers
    // check the row count first.
    return Money::fromDouble(t.rows.at(0)[size_t(t.column(QString::fromLatin1(name)))].toDouble());
}

} // namespace

TEST_F(PayWindowsAgree, SocialTaxCardSavedUnchangedKeepsWhatTheSalaryCardPosted) {
    int month = 0;
    for (const MonthCase& m : kMonths) {
        ++month;
        SCOPED_TRACE(m.what);
        session().CurrMonth = month;
        const CardKey key{idn, kYear, month, kEmployer};
        // Opening the card gives the card's fields and the sources recompute needs; the typed
        // amounts go on top of what opened.
        OpenedCard opened = openSalaryCard(db.dm(), key);
        m.typed(opened.card);
        const CardPreview preview = card::recompute(opened.card, opened.sources);
        // Anything but Written stops the test, since the comparisons below need the posted rows.
        ASSERT_EQ(postSalaryCard(db.dm(), key, opened.card, preview), MonthWrite::Written);
        const Month byCard = read(month);
        ASSERT_EQ(byCard.esn.rows.size(), 1u);

        // The register's incomes and the exempt kinds make the gross stored without vehicle use.
        const Money vsego = column(byCard.esn, "VSEGO");
        // For example, with 500 of vehicle use on a card whose Vsego is 30 500, the stored VSEGO
        // must be 30 000.
        EXPECT_EQ(vsego, opened.card.Vsego - opened.card.ARENDA_AUTO);
        Money incomes;
        for (const fb::Row& r : byCard.income.rows)
            incomes += Money::fromDouble(r[1].toDouble());
        EXPECT_EQ(incomes + column(byCard.esn, "POS15") + column(byCard.esn, "POS3") + column(byCard.esn, "ROD") +
                      column(byCard.esn, "DEATH"),
                  vsego);
        // The income-tax base holds no vehicle use: it is the stored gross less the exempt kinds
        // and the deductions.
        Money deductions;
        for (const Money& d : opened.card.deductions)
            deductions += d;
        // Worked for "vehicle use and deductions", if its exempt columns are zero: 30 000 stored
        // gross less 400 + 1 400 of deductions gives a base of 28 200.
        const Money taxBase = vsego - column(byCard.esn, "POS15") - column(byCard.esn, "POS3") -
                              column(byCard.esn, "ROD") - column(byCard.esn, "SROK") - column(byCard.esn, "VIHOD") -
                              column(byCard.esn, "MAT") - column(byCard.esn, "DEATH") -
                              column(byCard.esn, "TRAVM") - deductions;
        EXPECT_EQ(preview.taxBase, taxBase);

        // The window's text is compared with the preview's base written with two decimals, as in
        // "31600.00".
        EXPECT_EQ(saveSocialTaxCardUnchanged(month), preview.taxBase.toString(2));
        EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
        // Read again after the social-tax card's save; every cell of the three tables must match
        // what the salary card posted.
        const Month byWindow = read(month);
        expectSame(byCard.esn, byWindow.esn, "ESN");
        expectSame(byCard.income, byWindow.income, "ND_DOXN");
        expectSame(byCard.lgot, byWindow.lgot, "ND_LGOT");
    }
}
