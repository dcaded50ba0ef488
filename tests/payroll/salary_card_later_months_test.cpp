// A posted month changed while the later months of the year are posted: the salary card window
// says so and, when the clerk agrees, posts each later month again (closed months excepted), so
// that their carried remainders and year-to-date tax follow. On the demo enterprise: a premium
// added in March, then April to December's computed and withheld tax, and the self-audit.
#include "audit/audit_store.h"
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/card/TF_Karta.h"
#include "payroll/card/salary_card_store.h"
#include "support/test_env.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kYear = 2012;
constexpr int kEmployer = 1;

class LaterMonths : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = Dialogs::install(&dialogs);
        path = home.file(QStringLiteral("demo.fdb"));
        copyDemoDatabase(path);
        dm.openMain(testDatabase(path), testCredentials());
        session() = Session();
        session().CurrYear = QString::number(kYear);
        session().CurrMonth = 3;
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QString::number(kEmployer);
        session().UserRole = 2;
        // An employee of the employer with a card in every month from March to December.
        idn = int(value(QStringLiteral(
                            "select min(idn) from (select idn from zp_karta where god=2012 and rabotodat=1"
                            " and mes between 3 and 12 group by idn having count(*)=10)"),
                        {})
                      .toInt());
        ASSERT_GT(idn, 0);
    }
    void TearDown() override {
        session() = Session();
        dm.closeMain();
        Dialogs::install(m_previous);
    }

    fb::Value value(const QString& sql, const fb::Params& params) {
        const fb::Value v = dm.Temp.scalar(sql, params);
        dm.Temp.close();
        return v;
    }
    Money figure(const QString& sql, int month) {
        return Money::fromDouble(value(sql, {idn, month}).toDouble());
    }
    // The month's computed tax (NALUD) and the tax withheld (UD_REAL) of the pay income.
    Money computedTax(int month) {
        return figure(
            QStringLiteral("select nalud from nd_doxn where idn=? and god=2012 and mes=? and rabotodat=1"
                           " and kodnac=\"ОПЛ\""),
            month);
    }
    Money withheldTax(int month) {
        return figure(
            QStringLiteral("select ud_real from nd_doxn where idn=? and god=2012 and mes=? and rabotodat=1"
                           " and kodnac=\"ОПЛ\""),
            month);
    }
    qint64 cardLogRows(int month) {
        return value(QStringLiteral("select count(*) from zp_karta_log where idn=? and god=2012 and mes=? and"
                                    " rabotodat=1"),
                     {idn, month})
            .toInt();
    }

    // The clerk adds a premium of 10 000 to March ("премия 1") and saves; `agree` answers the
    // question about the later months.
    void addMarchPremium(bool agree) {
        dialogs.confirmAnswers.push_back(agree);
        TF_Karta w(dm, idn, QStringLiteral("март 2012 год"));
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* premium = w.findChild<QLineEdit*>(QStringLiteral("Prem1"));
        ASSERT_TRUE(premium);
        premium->setFocus();
        premium->selectAll();
        QTest::keyClicks(premium, QStringLiteral("10000"));
        QTest::keyClick(premium, Qt::Key_Tab);
        w.findChild<QPushButton*>(QStringLiteral("Btn_Save"))->click();
        ASSERT_FALSE(w.isVisible()) << dialogs.messages.join(u'\n').toStdString();
    }

    // The year's computed tax less the tax withheld, as the income certificate adds them up.
    Money yearGap() {
        Money gap;
        for (int month = 1; month <= 12; ++month)
            gap += computedTax(month) - withheldTax(month);
        return gap;
    }

    audit::AuditResult auditYear() { return audit::runAudit(dm, {kYear, 1, 12, kEmployer}); }
    static std::string findings(const audit::AuditResult& r) {
        std::string out;
        for (const audit::Finding& f : r.findings)
            out += std::to_string(f.idn) + " " + std::to_string(f.month) + " " + f.what.toStdString() + " " +
                   f.stored.toStdString() + "/" + f.expected.toStdString() + "; ";
        return out;
    }

    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* m_previous = nullptr;
    QString path;
    TDM dm;
    int idn = 0;
};

} // namespace

// Left alone (the clerk declines, as the card did before without asking), April to December keep
// the tax computed before the premium: the self-audit flags their computed tax. Posted again, each
// later month computes its tax from March's new figures and withholds it: computed and withheld
// agree, and the self-audit finds nothing.
TEST_F(LaterMonths, APremiumAddedInMarchIsFollowedByTheLaterMonthsWhenAsked) {
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "posted again" : "left alone");
        if (agree) {
            // Start again from the demo as posted.
            dm.closeMain();
            copyDemoDatabase(path);
            dm.openMain(testDatabase(path), testCredentials());
        }
        dialogs.questions.clear();
        dialogs.messages.clear();
        const Money marchTaxBefore = computedTax(3);
        const Money yearGapBefore = yearGap();
        addMarchPremium(agree);
        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("апрель, май, июнь")))
            << dialogs.questions[0].toStdString();
        // March computes 13 % more of the premium, but withholds what the clerk typed.
        EXPECT_EQ(computedTax(3), marchTaxBefore + Money::fromRoubles(1300));
        EXPECT_EQ(withheldTax(3), marchTaxBefore);

        const audit::AuditResult r = auditYear();
        if (!agree) {
            int flagged = 0;
            for (const audit::Finding& f : r.findings)
                if (f.idn == idn && f.what == QStringLiteral("ND_DOXN ОПЛ NALUD"))
                    ++flagged;
            EXPECT_EQ(flagged, 9) << findings(r); // April to December
            continue;
        }
        EXPECT_TRUE(r.clean()) << findings(r);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Проведены заново: апрель")))
            << dialogs.messages[0].toStdString();
        // The remainder March did not withhold is withheld in April; the later months go on
        // withholding what they compute.
        EXPECT_EQ(computedTax(4) - withheldTax(4), Money());
        for (int month = 4; month <= 12; ++month) {
            SCOPED_TRACE(month);
            EXPECT_EQ(computedTax(month), withheldTax(month));
            // Each later card is the card's own computation of its sources: opening it moves nothing.
            const OpenedCard opened = openSalaryCard(dm, {idn, kYear, month, kEmployer});
            EXPECT_TRUE(opened.changedFields.isEmpty()) << opened.changedFields.join(u' ').toStdString();
            EXPECT_EQ(readCardPayable(dm, {idn, kYear, month, kEmployer}),
                      card::kopecks(opened.card.SummaVid));
        }
        // The year withholds what it computes, but for March's own gap.
        EXPECT_EQ(yearGap(), yearGapBefore + Money::fromRoubles(1300));
    }
}

// A closed month is left as it is; the months after it go on from its stored figures. Here April,
// which would take over what March did not withhold, is closed: May takes it over instead. The
// batch form of the same engine, as a batch caller drives it.
TEST_F(LaterMonths, AClosedMonthIsLeftAsItIsAndTheNextOnesFollow) {
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into obj_revoke (idn, tabl, god, mes, is_revoke, rab) values (900, ?, "
                              "2012, 4, 1, 1)"),
               {QStringLiteral("zp_karta")});
    }));
    const qint64 aprilLogs = cardLogRows(4);
    const Money aprilTax = computedTax(4);
    const Money mayTax = computedTax(5);
    addMarchPremium(false);
    const CardKey march{idn, kYear, 3, kEmployer};
    EXPECT_EQ(laterPostedMonths(dm, march), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));

    const LaterMonthsRepost r = repostLaterMonths(dm, march);
    EXPECT_TRUE(r.complete()) << r.error.toStdString();
    EXPECT_EQ(r.closed, std::vector<int>{4});
    ASSERT_FALSE(r.written.empty());
    EXPECT_EQ(r.written.front(), 5);
    EXPECT_TRUE(laterMonthsText(r).contains(QStringLiteral("Закрыты и не изменены: апрель.")))
        << laterMonthsText(r).toStdString();
    EXPECT_EQ(cardLogRows(4), aprilLogs);
    EXPECT_EQ(computedTax(4), aprilTax);
    EXPECT_EQ(computedTax(5), mayTax + Money::fromRoubles(1300));
    for (int month = 5; month <= 12; ++month)
        EXPECT_EQ(computedTax(month), withheldTax(month)) << month;
    // Only the closed month itself is out of date.
    const audit::AuditResult found = auditYear();
    EXPECT_FALSE(found.clean());
    for (const audit::Finding& f : found.findings)
        EXPECT_TRUE(f.idn == idn && f.month == 4) << f.idn << " " << f.month << " " << f.what.toStdString();
}
