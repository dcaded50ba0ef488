// A piece-work recalculation of March posts the month's cards again; the workers' April to
// December, posted before, carry March's remainder and count its income and tax in their
// year-to-date tax. The recalculation names them and, when asked (the window's question, the
// batch tool's --later-months), posts each later month again through the salary card, closed
// months left as they are. On the demo enterprise, with the rates of March's articles raised.
#include "audit/audit_store.h"
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/card/piecework_card_rules.h"
#include "payroll/card/salary_card_store.h"
#include "piecework/recalc_store.h"
#include "support/cli_run.h"
#include "support/main_window_env.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

constexpr int kYear = 2012;
constexpr int kMonth = 3;
constexpr int kEmployer = 1;

fb::Value value(TDM& dm, const QString& sql, const fb::Params& params = {}) {
    const fb::Value v = dm.Temp.scalar(sql, params);
    dm.Temp.close();
    return v;
}

// The rates of every article March's output of the employer uses, raised by 25 %: the repricing
// then changes every piece-worker's March.
void raiseMarchRates(TDM& dm) {
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("update spr_artikul set rasc=rasc*1.25 where idn in"
                              " (select art from sdelno where god=? and mes=? and rab=?)"),
               {kYear, kMonth, kEmployer});
    }));
}

// A month's computed tax (NALUD) and the tax withheld (UD_REAL) of the pay income.
struct Tax {
    Money computed, withheld;
};
Tax tax(TDM& dm, int idn, int month) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select nalud, ud_real from nd_doxn where idn=? and god=? and mes=? and rabotodat=?"
                       " and kodnac=\"ОПЛ\""),
        {idn, kYear, month, kEmployer});
    dm.Temp.close();
    if (t.rows.empty())
        return {};
    return {Money::fromDouble(t.rows[0][0].toDouble()), Money::fromDouble(t.rows[0][1].toDouble())};
}

qint64 cardLogRows(TDM& dm, int idn, int month) {
    return value(dm,
                 QStringLiteral(
                     "select count(*) from zp_karta_log where idn=? and god=? and mes=? and rabotodat=?"),
                 {idn, kYear, month, kEmployer})
        .toInt();
}

// The workers with output of the employer in March and a posted card in every later month.
std::vector<int> pieceWorkersPostedToDecember(TDM& dm) {
    std::vector<int> idns;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select k.idn from zp_karta k where k.god=? and k.rabotodat=? and k.mes>? and exists"
            " (select 1 from sdelno s where s.idn=k.idn and s.god=k.god and s.mes=? and s.rab=k.rabotodat"
            "  and s.vsego>0) group by k.idn having count(*)=?"),
        {kYear, kEmployer, kMonth, kMonth, 12 - kMonth});
    dm.Temp.close();
    for (const fb::Row& r : t.rows)
        idns.push_back(int(r[0].toInt()));
    return idns;
}

audit::AuditResult auditYear(TDM& dm) {
    return audit::runAudit(dm, {kYear, 1, 12, kEmployer});
}

std::string findings(const audit::AuditResult& r) {
    std::string out;
    for (const audit::Finding& f : r.findings)
        out += std::to_string(f.idn) + " " + std::to_string(f.month) + " " + f.what.toStdString() + " " +
               f.stored.toStdString() + "/" + f.expected.toStdString() + "; ";
    return out;
}

// The employee-months the self-audit flags, by employee.
std::map<int, std::set<int>> flaggedMonths(const audit::AuditResult& r) {
    std::map<int, std::set<int>> flagged;
    for (const audit::Finding& f : r.findings)
        flagged[f.idn].insert(f.month);
    return flagged;
}

// Every later month of every worker withholds what it computes, and opening its card moves nothing:
// the card, the registers and the self-audit agree.
void expectLaterMonthsFollow(TDM& dm, const std::vector<int>& workers, int fromMonth = kMonth + 1) {
    for (int idn : workers)
        for (int month = fromMonth; month <= 12; ++month) {
            SCOPED_TRACE(std::to_string(idn) + " " + std::to_string(month));
            const Tax t = tax(dm, idn, month);
            EXPECT_EQ(t.computed, t.withheld);
            const OpenedCard opened = openSalaryCard(dm, {idn, kYear, month, kEmployer});
            EXPECT_TRUE(opened.changedFields.isEmpty()) << opened.changedFields.join(u' ').toStdString();
        }
}

class RecalcLaterMonths : public ::testing::Test {
protected:
    void SetUp() override {
        path = home.file(QStringLiteral("demo.fdb"));
        copyDemoDatabase(path);
        dm.openMain(testDatabase(path), testCredentials());
        workers = pieceWorkersPostedToDecember(dm);
        ASSERT_GE(workers.size(), 2u);
    }
    void TearDown() override { dm.closeMain(); }

    CliRun recalc(bool followLater) {
        QStringList args{
            QStringLiteral("piecework-recalc"), QStringLiteral("--year"), QString::number(kYear),
            QStringLiteral("--month"),          QString::number(kMonth),  QStringLiteral("--employer"),
            QString::number(kEmployer),         QStringLiteral("--main"), testDatabase(path)};
        if (followLater)
            args << QStringLiteral("--later-months");
        return runCliWith(args);
    }

    TempHome home;
    QString path;
    TDM dm;
    std::vector<int> workers;
};

} // namespace

// Before, the batch repricing posted March again and said nothing else, with exit 0: April to
// December of the workers kept the remainder and year-to-date tax of the old March, and the
// self-audit flagged them. Now, without --later-months the out-of-date months are named and the
// exit status is 1; with it (directly, or after a run without it) every later month withholds what
// it computes and the year's self-audit is clean.
TEST_F(RecalcLaterMonths, TheBatchRecalculationNamesTheLaterMonthsOrPostsThemAgain) {
    struct Case {
        const char* name;
        bool firstWithout; // a run without --later-months first
    };
    for (const Case c : {Case{"directly", false}, Case{"after a run without the option", true}}) {
        SCOPED_TRACE(c.name);
        dm.closeMain();
        copyDemoDatabase(path);
        dm.openMain(testDatabase(path), testCredentials());
        ASSERT_TRUE(auditYear(dm).clean()) << findings(auditYear(dm));
        raiseMarchRates(dm);

        if (c.firstWithout) {
            const CliRun stale = recalc(false);
            EXPECT_EQ(stale.code, 1) << stale.err.toStdString();
            EXPECT_TRUE(stale.err.contains(QStringLiteral("--later-months"))) << stale.err.toStdString();
            for (int idn : workers)
                EXPECT_TRUE(stale.out.contains(QStringLiteral("employee %1 ").arg(idn) + u'(') &&
                            stale.out.contains(QStringLiteral("months 4,5,6,7,8,9,10,11,12")))
                    << idn << " " << stale.out.toStdString();
            // The self-audit flags later months of the workers, and nothing of March.
            const audit::AuditResult found = auditYear(dm);
            EXPECT_FALSE(found.clean());
            for (const auto& [idn, months] : flaggedMonths(found)) {
                EXPECT_NE(std::find(workers.begin(), workers.end(), idn), workers.end()) << findings(found);
                EXPECT_GT(*months.begin(), kMonth) << findings(found);
            }
        }

        const CliRun followed = recalc(true);
        EXPECT_EQ(followed.code, 0) << followed.err.toStdString() << followed.out.toStdString();
        EXPECT_TRUE(followed.out.contains(QStringLiteral("later months posted again: employee")))
            << followed.out.toStdString();
        expectLaterMonthsFollow(dm, workers);
        const audit::AuditResult after = auditYear(dm);
        EXPECT_TRUE(after.clean()) << findings(after);

        // Nothing moved since: the next run finds nothing out of date and posts nothing.
        const CliRun again = recalc(false);
        EXPECT_EQ(again.code, 0) << again.err.toStdString() << again.out.toStdString();
    }
}

// A closed later month is left as it is (no card log row, the same computed tax), the months after
// it go on from its stored figures, and the batch run says so with exit 1; only the closed month
// stays out of date.
TEST_F(RecalcLaterMonths, AClosedLaterMonthIsLeftAsItIs) {
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) {
        u.exec(
            QStringLiteral(
                "insert into obj_revoke (idn, tabl, god, mes, is_revoke, rab) values (900, ?, ?, 4, 1, ?)"),
            {QStringLiteral("zp_karta"), kYear, kEmployer});
    }));
    std::map<int, qint64> aprilLogs;
    std::map<int, Tax> aprilTax;
    for (int idn : workers) {
        aprilLogs[idn] = cardLogRows(dm, idn, 4);
        aprilTax[idn] = tax(dm, idn, 4);
    }
    raiseMarchRates(dm);

    const CliRun run = recalc(true);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("closed months 4 left as they are")))
        << run.err.toStdString();
    for (int idn : workers) {
        SCOPED_TRACE(idn);
        EXPECT_EQ(cardLogRows(dm, idn, 4), aprilLogs[idn]);
        EXPECT_EQ(tax(dm, idn, 4).computed, aprilTax[idn].computed);
        EXPECT_EQ(tax(dm, idn, 4).withheld, aprilTax[idn].withheld);
    }
    expectLaterMonthsFollow(dm, workers, 5);
    for (const audit::Finding& f : auditYear(dm).findings)
        EXPECT_EQ(f.month, 4) << f.idn << " " << f.what.toStdString();
}

// The window: after "Перерасчет ЗП сдельщиков" the clerk is told which workers' later months are
// posted, in the salary card's words, and asked; declined, they stay as they were (the self-audit
// flags them), agreed, each is posted again and the outcome said (the self-audit is clean).
TEST(RecalcLaterMonthsWindow, TheRecalculationOffersToPostTheLaterMonthsAgain) {
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        TF_Main& window = env.window();
        window.chooseMonth(kMonth);
        TDM& dm = *window.dm();
        const std::vector<int> workers = pieceWorkersPostedToDecember(dm);
        ASSERT_FALSE(workers.empty());
        raiseMarchRates(dm);
        ScriptedDialogs& dialogs = env.dialogs();
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.confirmAnswers = {agree};

        window.menuAction(QStringLiteral("Перерасчет ЗП сдельщиков"))->trigger();
        ASSERT_EQ(dialogs.questions.size(), 1) << dialogs.messages.join(u'|').toStdString();
        const QString& question = dialogs.questions[0];
        EXPECT_TRUE(question.startsWith(QStringLiteral("Карточки следующих месяцев уже проведены")))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral(": апрель - декабрь"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("Пересчитать и провести их заново?")));
        EXPECT_EQ(dialogs.asked.back().caption, QStringLiteral("Внимание!"));
        const audit::AuditResult found = auditYear(dm);
        if (!agree) {
            ASSERT_EQ(dialogs.messages.size(), 1); // the summary alone
            EXPECT_FALSE(found.clean());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 2);
        EXPECT_TRUE(dialogs.messages[1].contains(QStringLiteral("Проведены заново: апрель")))
            << dialogs.messages[1].toStdString();
        EXPECT_TRUE(found.clean()) << findings(found);
        expectLaterMonthsFollow(dm, workers);
    }
}

// The question names each worker with the later months (a run of three or more as its bounds) and
// counts the workers past the fifteenth; the outcome names every worker whose run stopped or met a
// closed month, however many were posted without a word to say.
TEST(RecalcLaterMonthsTexts, TheQuestionAndTheOutcomeNameTheWorkersAndMonths) {
    struct Case {
        std::vector<int> months;
        const char* text;
    };
    const Case cases[] = {
        {{4, 5, 6, 7, 8, 9, 10, 11, 12}, "апрель - декабрь"},
        {{11, 12}, "ноябрь, декабрь"},
        {{4, 6, 7}, "апрель, июнь, июль"},
        {{12}, "декабрь"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(piecework::monthsText(c.months), QString::fromUtf8(c.text));

    std::vector<piecework::LaterMonths> workers;
    for (int i = 1; i <= 17; ++i)
        workers.push_back({i, QStringLiteral("Работник%1 А. Б.").arg(i), {4, 5, 6}});
    const QString question = piecework::laterMonthsQuestion(workers);
    EXPECT_TRUE(question.contains(QStringLiteral("(работников: 17)"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Работник15 А. Б.: апрель - июнь")));
    EXPECT_FALSE(question.contains(QStringLiteral("Работник16")));
    EXPECT_TRUE(question.contains(QStringLiteral("и еще работников: 2")));

    std::vector<piecework::LaterMonthsDone> done;
    for (const piecework::LaterMonths& w : workers)
        done.push_back(
            {w, {{4, 5, 6}, {}, {}, true, QStringLiteral("Проведены заново: апрель, май, июнь.")}});
    done.back().repost = {{}, {}, {4}, false, QStringLiteral("Закрыты и не изменены: апрель.")};
    EXPECT_FALSE(piecework::allFollowed(done));
    const QString outcome = piecework::laterMonthsOutcome(done);
    EXPECT_TRUE(outcome.contains(QStringLiteral("Работник17 А. Б.: Закрыты и не изменены: апрель.")))
        << outcome.toStdString();
    EXPECT_FALSE(outcome.contains(QStringLiteral("Работник16")));
    EXPECT_TRUE(outcome.contains(QStringLiteral("и еще работников, проведенных заново: 1")));
    done.pop_back();
    EXPECT_TRUE(piecework::allFollowed(done));
}
