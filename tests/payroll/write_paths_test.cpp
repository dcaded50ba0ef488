// Every path that writes a month of pay data, held to the same rules: a month closed after its
// window opened refuses the write and keeps every row; a save is one unit, so a failing register
// leaves nothing of the save behind; and the diagnostic log never stops a posting.
#include "app/TF_Main.h"
#include "core/logs.h"
#include "core/paths.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/month_closing.h"
#include "payroll/card/salary_card_store.h"
#include "payroll/timesheet/timesheet_store.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/esn_card/esn_card_store.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kEmployer = 1;
constexpr int kYear = 2012;
constexpr int kMonth = 2;
const QString kWork = QStringLiteral("Я ");

Money rub(double v) {
    return Money::fromDouble(v);
}

// A write path as a window drives it: `open` reads what the window reads when it opens and
// returns the save its button runs later.
using Save = std::function<MonthWrite()>;

class WritePaths : public ::testing::Test {
public: // the tables of cases below drive the fixture from lambdas
    void SetUp() override {
        session() = Session();
        session().CurrYear = QString::number(kYear);
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QString::number(kEmployer);
        session().CurrMonth = kMonth;
        prepareEmployeeTables(dm(), kYear, kEmployer);
        NewEmployee p;
        p.fam = QStringLiteral("Орлова");
        p.ima = QStringLiteral("Вера");
        p.otch = QStringLiteral("Павловна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1970, 4, 2);
        p.typeNalog = QStringLiteral("1");
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, kYear, kEmployer); }));
        // The month as an earlier save left it: a card with its registers, and a day of the timesheet.
        ASSERT_EQ(postCard(8000)(), MonthWrite::Written);
        ASSERT_EQ(timesheet::addEntry(dm(), month(), 1, kWork, 8), timesheet::AddResult::Written);
        db.dialogs().messages.clear();
    }
    void TearDown() override { session() = Session(); }

    TDM& dm() { return db.dm(); }
    timesheet::Month month() const { return {idn, kYear, kMonth, kEmployer}; }

    Save postCard(double povrem) {
        const CardKey key{idn, kYear, kMonth, kEmployer};
        OpenedCard o = openSalaryCard(dm(), key);
        o.card.Povrem = rub(povrem);
        o.card.Podoh = rub(povrem * 0.13);
        o.card.BL_soc = rub(500); // sick pay: the card also writes the "БОЛ" income
        o.card.deductions[5] = rub(1400);
        return [this, key, o]() mutable {
            const CardPreview preview = card::recompute(o.card, o.sources);
            return postSalaryCard(dm(), key, o.card, preview);
        };
    }
    Save saveEsnCard(double vsego) {
        esn::openCard(dm(), idn, kYear, kMonth, kEmployer);
        esn::CardRow r;
        r.idn = idn;
        r.year = kYear;
        r.month = kMonth;
        r.employer = kEmployer;
        r.amounts.Vsego = rub(vsego);
        r.amounts.deductions[5] = rub(2800);
        r.computedTax = QStringLiteral("1300");
        return [this, r] { return esn::saveCard(dm(), r); };
    }

    // Every row a save of the month may touch, counted and summed.
    std::vector<double> monthRows() {
        static const char* const kProbes[] = {
            "select count(*), coalesce(sum(hours),0) from tabel where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(povrem),0) from zp_karta where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(povrem),0) from zp_karta_log where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(vsego),0) from esn where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(vsego),0) from esn_log where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(sumnac),0) from nd_doxn where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(sumnac),0) from nd_doxn_log where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(kol114),0) from nd_lgot where idn=? and god=2012 and mes=2",
        };
        std::vector<double> figures;
        for (const char* sql : kProbes) {
            const fb::Table t = dm().Temp.fetchAll(QString::fromLatin1(sql), {idn});
            for (const fb::Value& v : t.rows.at(0))
                figures.push_back(v.toDouble());
        }
        return figures;
    }

    void exec(const QString& sql) {
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { u.exec(sql); }));
    }

    struct Path {
        const char* name;
        std::function<Save(WritePaths&)> open;
    };
    static std::vector<Path> paths() {
        return {
            {"timesheet: add an entry",
             [](WritePaths& t) {
                 return [&t] {
                     switch (timesheet::addEntry(t.dm(), t.month(), 2, kWork, 8)) {
                     case timesheet::AddResult::Written:
                         return MonthWrite::Written;
                     case timesheet::AddResult::MonthClosed:
                         return MonthWrite::MonthClosed;
                     default:
                         return MonthWrite::Failed;
                     }
                 };
             }},
            {"timesheet: delete the day's entries",
             [](WritePaths& t) {
                 return [&t] { return timesheet::deleteEntries(t.dm(), t.month(), 1, kWork); };
             }},
            {"salary card", [](WritePaths& t) { return t.postCard(20000); }},
            {"social-tax card", [](WritePaths& t) { return t.saveEsnCard(30000); }},
        };
    }

    TestDb db;
    int idn = 0;
};

TEST_F(WritePaths, MonthClosedAfterOpeningIsRefusedAndKeepsEveryRow) {
    for (const Path& path : paths()) {
        SCOPED_TRACE(path.name);
        ASSERT_TRUE(MonthClosing::writeRows(dm(), kYear, kMonth, kEmployer, false));
        const Save save = path.open(*this);
        // Another workstation closes the month while the window is open.
        ASSERT_TRUE(MonthClosing::writeRows(dm(), kYear, kMonth, kEmployer, true));
        const std::vector<double> before = monthRows();
        EXPECT_EQ(save(), MonthWrite::MonthClosed);
        EXPECT_EQ(monthRows(), before);
        EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "the window says it, not the store";

        // Opened again, the same save goes through: the refusal came from the closing alone.
        ASSERT_TRUE(MonthClosing::writeRows(dm(), kYear, kMonth, kEmployer, false));
        EXPECT_EQ(save(), MonthWrite::Written);
        EXPECT_NE(monthRows(), before);
    }
}

TEST_F(WritePaths, FailingRegisterLeavesNothingOfTheSave) {
    // The deduction counts are the last statement of both cards' saves.
    exec(QStringLiteral("create exception no_counts 'no deduction counts'"));
    exec(QStringLiteral("create trigger nd_lgot_refuse for nd_lgot before insert or update as begin "
                        "exception no_counts; end"));
    const struct {
        const char* name;
        std::function<Save(WritePaths&)> open;
        QString told;
    } cases[] = {
        {"salary card", [](WritePaths& t) { return t.postCard(20000); }, kCardSaveFailed},
        {"social-tax card", [](WritePaths& t) { return t.saveEsnCard(30000); }, kRollbackMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.dialogs().messages.clear();
        const Save save = c.open(*this);
        const std::vector<double> before = monthRows();
        EXPECT_EQ(save(), MonthWrite::Failed);
        EXPECT_EQ(monthRows(), before) << "the card and its rows stand or fall with the registers";
        EXPECT_EQ(db.dialogs().messages, QStringList{c.told});
    }
}

TEST_F(WritePaths, UnwritableErrorLogDoesNotStopAPosting) {
    Registry registry;
    writeRegistryDefaults(registry);
    TF_Main window;
    // The main window starts without a working month; the posting below names its own.
    session().CurrOrg = kEmployer;
    session().CurrMonth = kMonth;
    // The error log's folder is a file: the log can be neither created nor opened.
    const QString blocker = db.home().file(QStringLiteral("not_a_folder"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString logPath = blocker + QStringLiteral("/error_log.txt");
    QSettings(paths::iniFile(), QSettings::IniFormat).setValue(QStringLiteral("Common/Log"), logPath);
    window.setPanel(2, QString());

    ASSERT_EQ(postCard(20000)(), MonthWrite::Written);
    EXPECT_EQ(window.panel(2), logUnavailableText(logPath));
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
    EXPECT_DOUBLE_EQ(
        dm().Temp.scalar(QStringLiteral("select povrem from zp_karta where idn=?"), {idn}).toDouble(), 20000);
    EXPECT_EQ(dm().Temp.scalar(QStringLiteral("select count(*) from nd_lgot where idn=?"), {idn}).toInt(), 1);

    // Said once: the next posting does not say it again while the log stays unwritable.
    window.setPanel(2, QString());
    ASSERT_EQ(postCard(21000)(), MonthWrite::Written);
    EXPECT_EQ(window.panel(2), QString());

    // A failure is still reported as such when its log line cannot be written.
    exec(QStringLiteral("create exception no_card 'no card'"));
    exec(QStringLiteral("create trigger zp_karta_refuse for zp_karta before insert or update as begin "
                        "exception no_card; end"));
    EXPECT_EQ(postCard(22000)(), MonthWrite::Failed);
    EXPECT_EQ(db.dialogs().messages, QStringList{kCardSaveFailed});
}

} // namespace
