// The health-care organisation's monthly social-tax card on a created database: the gross and the
// sick pay made of their sources when a box is left, the sources saved with the row and shown
// again with their year-to-date sums, the same contributions as the commercial card and the month's
// recalculation for the same amounts, the withheld tax of the pay row, the stored sick-leave and
// vacation figures kept, the sick-leave days check, and "Отказаться" asking first; a month posted
// by the salary card (which writes no sources) saved unchanged keeps its gross, contributions and
// incomes.
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/card/salary_card.h"
#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/esn_card/TF_Esn_zdrav.h"
#include "taxes/esn_recalc/esn_recalc.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kEmployer = 1;
const QString kPeriod = QStringLiteral("март 2012 год");

class HealthCareCard : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = session();
        Session& s = session();
        s.CurrYear = QStringLiteral("2012");
        s.CurrMonth = 3;
        s.CurrOrg = kEmployer;
        s.Org.typeNalog = 1;
        s.Org.idnEsn = 1;
        NewEmployee p;
        p.fam = QStringLiteral("Лебедева");
        p.ima = QStringLiteral("Анна");
        p.otch = QStringLiteral("Сергеевна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1962, 8, 14);
        p.typeNalog = QStringLiteral("1");
        prepareEmployeeTables(dm(), 2012, kEmployer);
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, kEmployer); }));
    }
    void TearDown() override {
        window.reset();
        session() = m_session;
    }

    TDM& dm() { return db.dm(); }
    ScriptedDialogs& dialogs() { return db.dialogs(); }

    TF_Esn2::Employee employee() const {
        return {idn, QStringLiteral("Лебедева Анна Сергеевна"),
                EmployeeForRates{QStringLiteral("Ж"), QDate(1962, 8, 14), QStringLiteral("000000000000"),
                                 QStringLiteral("000000000000")}};
    }
    template <class Window = TF_Esn_zdrav> void open() {
        window = std::make_unique<Window>(dm(), employee(), kPeriod);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <class W = QLineEdit> W* box(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return box(name)->text(); }
    void type(const char* name, const QString& typed) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        if (typed.isEmpty())
            b->del();
        QTest::keyClicks(b, typed);
        QTest::keyClick(b, Qt::Key_Return);
    }
    double amount(const QString& sql, const fb::Params& params = {}) {
        const double v = dm().Temp.scalar(sql, params).toDouble();
        dm().Temp.close();
        return v;
    }
    std::vector<double> contributions() {
        const fb::Table t = dm().Temp.fetchAll(
            QStringLiteral("select s14, s12, n2, s11, n3, fed_b, ffomc, tfomc, fcc, fcc_np from esn where idn=? and"
                           " god=2012 and mes=3 and rabotodat=1"),
            {idn});
        dm().Temp.close();
        std::vector<double> v;
        for (const fb::Value& x : t.rows.at(0))
            v.push_back(x.toDouble());
        return v;
    }

    TestDb db;
    int idn = 0;
    std::unique_ptr<TF_Esn2> window;
    Session m_session;
};

} // namespace

TEST_F(HealthCareCard, TheGrossAndTheSickPayAreMadeOfTheirSources) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("-"));
    EXPECT_TRUE(box("FOMC")->hasFocus()) << "the first source has the focus";
    EXPECT_TRUE(box("B_S")->isReadOnly());
    EXPECT_TRUE(box("O_S")->isReadOnly());
    type("Dogovor", QStringLiteral("500"));
    EXPECT_EQ(text("Vsego"), QStringLiteral("0.00")) << "leaving the contract pay recomputes nothing";
    type("Budget", QStringLiteral("1000"));
    EXPECT_EQ(text("Vsego"), QStringLiteral("1500.00"));
    type("Vsego", QStringLiteral("99999"));
    EXPECT_EQ(text("Vsego"), QStringLiteral("1500.00")) << "a typed gross gives way to its sources";
    const struct {
        const char* source;
        const char* typed;
        const char* vsego;
        const char* boln;
    } steps[] = {
        {"FOMC", "20000", "21500.00", "0.00"},      {"Plat_usl", "1000.25", "22500.25", "0.00"},
        {"Rod_talon", "100", "22600.25", "0.00"},   {"Dispanser", "200", "22800.25", "0.00"},
        {"Voenkomat", "300", "23100.25", "0.00"},   {"Uchast", "400", "23500.25", "0.00"},
        {"Celev", "500", "24000.25", "0.00"},       {"Modern", "600", "24600.25", "0.00"},
        {"Soc_zn", "700", "25300.25", "0.00"},      {"Boln_fomc", "1000", "25300.25", "1000.00"},
        {"Boln_budget", "200", "25300.25", "1200.00"}, {"Boln_plat_usl", "30", "25300.25", "1230.00"},
        {"Boln_DD", "4", "25300.25", "1234.00"},
    };
    for (const auto& s : steps) {
        type(s.source, QString::fromLatin1(s.typed));
        EXPECT_EQ(text("Vsego"), QString::fromLatin1(s.vsego)) << s.source;
        EXPECT_EQ(text("Boln"), QString::fromLatin1(s.boln)) << s.source;
    }
    // Group 1, 2012: 22 % of the base (gross less sick pay), social insurance without the contract pay.
    EXPECT_EQ(text("ST_Nak"), QStringLiteral("5294.58"));   // (25 300.25 − 1 234) × 22 %
    EXPECT_EQ(text("ST_FCC"), QStringLiteral("683.42"));    // (24 066.25 − 500) × 2.9 %
    EXPECT_EQ(text("ST_FFOMC"), QStringLiteral("1227.38")); // 24 066.25 × 5.1 %
    EXPECT_TRUE(dialogs().messages.isEmpty()) << dialogs().messages.join(u'|').toStdString();
}

TEST_F(HealthCareCard, SavesTheSourcesAndAgreesWithTheCommercialCardAndTheRecalculation) {
    // February with sources: the twins of March.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, fomc, budget, boln, boln_fomc, soc_zn)"
                              " values (?, 2012, 2, 1, 15000, 10000, 5000, 300, 300, null)"),
               {idn});
    }));
    open();
    EXPECT_EQ(text("FOMCY"), QStringLiteral("10000.00"));
    EXPECT_EQ(text("BudgetY"), QStringLiteral("5000.00"));
    EXPECT_EQ(text("Boln_fomcY"), QStringLiteral("300.00"));
    EXPECT_EQ(text("Soc_znY"), QStringLiteral("0.00")) << "a NULL counts as 0";
    EXPECT_EQ(text("VsegoY"), QStringLiteral("15000.00"));
    type("FOMC", QStringLiteral("12000"));
    type("Modern", QStringLiteral("3000"));
    type("Boln_budget", QStringLiteral("800"));
    type("Komp", QStringLiteral("2000"));
    type("Boln2day", QStringLiteral("400"));
    type("Dogovor", QStringLiteral("1000"));
    type("Soc_zn", QStringLiteral("0")); // leaving a source totals again with the contract pay
    EXPECT_EQ(text("Vsego"), QStringLiteral("16000.00"));
    const QString shown[] = {text("ST_Nak"), text("ST_str"), text("ST_FCC"), text("ST_FFOMC"), text("ST_TFOMC"),
                             text("ST_13")};
    box<QPushButton>("Btn_Ok")->click();
    ASSERT_FALSE(window->isVisible()) << dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(amount(QStringLiteral("select fomc from esn where idn=? and mes=3"), {idn}), 12000.0);
    EXPECT_EQ(amount(QStringLiteral("select modern from esn where idn=? and mes=3"), {idn}), 3000.0);
    EXPECT_EQ(amount(QStringLiteral("select boln_budget from esn where idn=? and mes=3"), {idn}), 800.0);
    EXPECT_EQ(amount(QStringLiteral("select boln from esn where idn=? and mes=3"), {idn}), 800.0);
    // From 2010 the compensation for unused leave is part of the base; the employer's sick days are not.
    EXPECT_EQ(amount(QStringLiteral("select s14 from esn where idn=? and mes=3"), {idn}),
              3256.0); // (16 000 − 800 − 400) × 22 %
    const std::vector<double> saved = contributions();

    // The commercial card opened on the same month shows and saves the same contributions.
    open<TF_Esn2>();
    EXPECT_EQ(text("Vsego"), QStringLiteral("16000.00"));
    const QString commercial[] = {text("ST_Nak"), text("ST_str"), text("ST_FCC"), text("ST_FFOMC"), text("ST_TFOMC"),
                                  text("ST_13")};
    for (size_t i = 0; i < std::size(shown); ++i)
        EXPECT_EQ(commercial[i], shown[i]) << i;

    // The month's recalculation leaves the row as the card saved it.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update esn set s14=1, fcc=1, fcc_np=1 where idn=? and mes=3"), {idn});
    }));
    ASSERT_EQ(esnrecalc::recalculateMonth(dm(), {2012, 3, kEmployer}).status, esnrecalc::Result::Status::Done);
    EXPECT_EQ(contributions(), saved);

    // Opened again: the sources as saved.
    open();
    EXPECT_EQ(text("FOMC"), QStringLiteral("12000.00"));
    EXPECT_EQ(text("Modern"), QStringLiteral("3000.00"));
    EXPECT_EQ(text("Boln_budget"), QStringLiteral("800.00"));
    EXPECT_EQ(text("Vsego"), QStringLiteral("16000.00"));
}

TEST_F(HealthCareCard, KeepsTheStoredCalculationsAndTakesTheWithheldTaxOfThePayRow) {
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, fomc, boln, boln_fomc, s_b, s_o, d_b)"
                              " values (?, 2012, 3, 1, 10000, 10000, 700, 700, 1234.5, 2345.6, 5)"),
               {idn});
        // The sick-pay row comes first; the withheld tax is that of the pay row.
        u.exec(QStringLiteral("insert into nd_doxn (idn, god, mes, rabotodat, kodnac, sumnac, ud_real) values"
                              " (?, 2012, 3, 1, ?, 700, 0)"),
               {idn, QStringLiteral("БОЛ")});
        u.exec(QStringLiteral("insert into nd_doxn (idn, god, mes, rabotodat, kodnac, sumnac, ud_real) values"
                              " (?, 2012, 3, 1, ?, 9300, 1209)"),
               {idn, QStringLiteral("ОПЛ")});
    }));
    open();
    EXPECT_EQ(text("Ud_real"), QStringLiteral("1209.00"));
    EXPECT_EQ(text("B_S"), QStringLiteral("1234.50"));
    EXPECT_EQ(text("O_S"), QStringLiteral("2345.60"));
    type("FOMC", QStringLiteral("11000"));
    box<QPushButton>("Btn_Ok")->click();
    ASSERT_FALSE(window->isVisible()) << dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(amount(QStringLiteral("select s_b from esn where idn=? and mes=3"), {idn}), 1234.5);
    EXPECT_EQ(amount(QStringLiteral("select s_o from esn where idn=? and mes=3"), {idn}), 2345.6);
    EXPECT_EQ(amount(QStringLiteral("select podoh from esn where idn=? and mes=3"), {idn}), 1209.0);
    EXPECT_EQ(amount(QStringLiteral("select vsego from esn where idn=? and mes=3"), {idn}), 11000.0);
}

TEST_F(HealthCareCard, SickLeaveDaysAndLeavingWithoutSaving) {
    open();
    const struct {
        const char* sickDays;
        int calculationDays;
        bool told;
    } cases[] = {{"10", 21, true}, {"10", 20, false}, {"", 30, false}};
    for (const auto& c : cases) {
        auto* days = box<QSpinBox>("B_D");
        days->setValue(0); // the previous case's days corrected first
        type("D_boln", QString::fromLatin1(c.sickDays));
        QApplication::processEvents();
        dialogs().messages.clear();
        days->setFocus();
        days->setValue(c.calculationDays);
        box("O_S")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dialogs().messages.size(), c.told ? 1 : 0) << c.calculationDays;
        if (c.told) {
            EXPECT_EQ(dialogs().messages.front(),
                      QStringLiteral("Количество дней не может быть больше чем \"30-кол-во дней по нетрудоспособности\""));
            EXPECT_TRUE(days->hasFocus()) << "the focus goes back to the days";
        }
    }
    // The taxpayer's deduction is never marked on this card.
    type("FOMC", QStringLiteral("50000"));
    EXPECT_NE(box("c103")->palette().color(QPalette::Base), QColor(Qt::red));

    dialogs().confirmAnswers = {false};
    box<QPushButton>("Btn_Cancel")->click();
    EXPECT_EQ(dialogs().questions, QStringList{QStringLiteral("Желаете выйти без сохранения?")});
    EXPECT_TRUE(window->isVisible());
    dialogs().confirmAnswers = {true};
    box<QPushButton>("Btn_Cancel")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(amount(QStringLiteral("select count(*) from esn where idn=?"), {idn}), 0.0);
}

// The salary card posts a month without funding sources. Opened here, Return pressed in the first
// box with nothing changed, and saved: the gross, the sick pay, the contributions and the incomes
// stay as posted. (The card once made the gross and the sick pay 0 from the empty sources: with
// 1 000 of the employer's sick days left, the base was −1 000, "пенсия: страх." −220.00 and the
// income "ОПЛ" 0.)
TEST_F(HealthCareCard, AMonthPostedByTheSalaryCardIsSavedAsItWasPosted) {
    session().CurrOrgCode = QStringLiteral("1");
    const auto rub = [](double v) { return Money::fromDouble(v); };
    // Each case a month of its own, posted afresh.
    const struct {
        const char* what;
        int month;
        std::function<void(SalaryCard&)> typed;
    } months[] = {
        {"pay, the fund's sick pay and the employer's days", 3,
         [&](SalaryCard& c) {
             c.Povrem = rub(20000);
             c.BL_soc = rub(5000);
             c.Bl_pr = rub(1000);
         }},
        {"pay with contract pay", 4,
         [&](SalaryCard& c) {
             c.Povrem = rub(15000);
             c.Dogovor = rub(3000);
         }},
        {"only the employer's sick days", 5,
         [&](SalaryCard& c) { c.Bl_pr = rub(1500); }},
    };
    const QString esnColumns = QStringLiteral(
        "vsego, boln, boln2day, dogovor, s14, s12, n2, s11, n3, fed_b, ffomc, tfomc, fcc, fcc_np, oblag_pfr2011, podoh");
    const auto read = [&](int month) {
        std::vector<QString> v;
        for (const QString& sql :
             {QStringLiteral("select ") + esnColumns +
                  QStringLiteral(" from esn where idn=? and god=2012 and mes=? and rabotodat=1"),
              QStringLiteral("select kodnac, sumnac, nalud, ud_real from nd_doxn where idn=? and god=2012 and mes=?"
                             " and rabotodat=1 order by kodnac")}) {
            const fb::Table t = dm().Temp.fetchAll(sql, {idn, month});
            dm().Temp.close();
            for (const fb::Row& r : t.rows)
                for (size_t i = 0; i < r.size(); ++i)
                    v.push_back((qsizetype(i) < t.columns.size() ? t.columns[qsizetype(i)] : QString()) + u'=' +
                                (r[i].isNull() ? QStringLiteral("null") : r[i].toString()));
        }
        return v;
    };
    for (const auto& m : months) {
        SCOPED_TRACE(m.what);
        session().CurrMonth = m.month;
        const CardKey key{idn, 2012, m.month, kEmployer};
        OpenedCard posted = openSalaryCard(dm(), key);
        m.typed(posted.card);
        const CardPreview preview = card::recompute(posted.card, posted.sources);
        ASSERT_EQ(postSalaryCard(dm(), key, posted.card, preview), MonthWrite::Written);
        const std::vector<QString> before = read(m.month);
        const double gross = amount(QStringLiteral("select vsego from esn where idn=? and mes=?"), {idn, m.month});
        ASSERT_GT(gross, 0.0);

        open();
        ASSERT_TRUE(box("FOMC")->hasFocus());
        QTest::keyClick(box("FOMC"), Qt::Key_Return);
        EXPECT_FALSE(box("FOMC")->hasFocus());
        EXPECT_EQ(text("Vsego"), QString::number(gross, 'f', 2));
        EXPECT_EQ(text("ST_Nak"), QString::number(preview.pensionInsurance.toDouble(), 'f', 2));
        box<QPushButton>("Btn_Ok")->click();
        ASSERT_FALSE(window->isVisible()) << dialogs().messages.join(u'|').toStdString();
        EXPECT_EQ(read(m.month), before);
    }
    EXPECT_TRUE(dialogs().messages.isEmpty()) << dialogs().messages.join(u'|').toStdString();
}

// Empty sources keep the gross and the sick pay as entered; the first source with an amount
// makes them its sum, and clearing it again gives the entered amounts back.
TEST_F(HealthCareCard, EmptySourcesKeepTheEnteredGrossAndSickPay) {
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, boln, boln2day) values"
                              " (?, 2012, 3, 1, 26000, 5000, 1000)"),
               {idn});
    }));
    open();
    const struct {
        const char* box;
        const char* typed;
        const char* vsego;
        const char* boln;
    } steps[] = {
        {"FOMC", "0", "26000.00", "5000.00"},       // nothing in the sources: the row's
        {"Dogovor", "500", "26000.00", "5000.00"},  // contract pay alone is no source
        {"Budget", "1000", "1500.00", "5000.00"},   // a source: the sum with the contract pay
        {"Boln_fomc", "700", "1500.00", "700.00"},
        {"Budget", "", "26000.00", "700.00"},       // the pay sources emptied again: the row's gross
        {"Vsego", "27000", "27000.00", "700.00"},   // typed without sources: kept
        {"Boln_fomc", "0", "27000.00", "5000.00"},
    };
    for (const auto& s : steps) {
        type(s.box, QString::fromLatin1(s.typed));
        EXPECT_EQ(text("Vsego"), QString::fromLatin1(s.vsego)) << s.box << " " << s.typed;
        EXPECT_EQ(text("Boln"), QString::fromLatin1(s.boln)) << s.box << " " << s.typed;
    }
}
