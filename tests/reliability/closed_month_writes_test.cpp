// Every writer of a month's data, held to one rule: a month closed after the writer read it is
// refused inside the writer's own unit of work, and every row of the month stays as it was. The
// same write, with the month opened again, goes through, so the refusal came from the closing.
#include "core/session.h"
#include "data/TDM.h"
#include "data/month_closing.h"
#include "payroll/card/piecework_card_rules.h"
#include "payroll/card/salary_card_store.h"
#include "payroll/sick_leave/sick_leave_store.h"
#include "payroll/timesheet/timesheet_store.h"
#include "personnel/employee_store.h"
#include "piecework/article_store.h"
#include "piecework/output_store.h"
#include "piecework/recalc_store.h"
#include "support/qt_printers.h"
#include "support/test_env.h"
#include "taxes/esn_card/esn_card_store.h"
#include "taxes/esn_recalc/esn_recalc.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The probe queries below hard-code god=2012 and mes=2, so these constants must stay in step with
// them.
constexpr int kEmployer = 1;
constexpr int kYear = 2012;
constexpr int kMonth = 2;
// The day-kind symbol includes its trailing space; SetUp looks up the kind whose symbol equals it
// exactly.
const QString kWork = QStringLiteral("Я ");

Money rub(double v) {
    return Money::fromDouble(v);
}

// What became of one write, whatever the writer's own way of saying it.
enum class Outcome { Written, Refused, Failed };

// Lets gtest print outcome names in failure messages instead of raw values.
std::ostream& operator<<(std::ostream& os, Outcome o) {
    return os << (o == Outcome::Written ? "Written" : o == Outcome::Refused ? "Refused" : "Failed");
}

// Each writer's result maps to three outcomes; anything other than written or month-closed counts
// as Failed, so a refusal for another reason cannot pass as Refused.
Outcome of(MonthWrite w) {
    return w == MonthWrite::Written ? Outcome::Written : w == MonthWrite::MonthClosed ? Outcome::Refused : Outcome::Failed;
}
Outcome of(timesheet::AddResult r) {
    using A = timesheet::AddResult;
    return r == A::Written ? Outcome::Written : r == A::MonthClosed ? Outcome::Refused : Outcome::Failed;
}
Outcome of(const piecework::RecalcResult& r) {
    using S = piecework::RecalcResult::Status;
    return r.status == S::Done ? Outcome::Written : r.status == S::MonthClosed ? Outcome::Refused : Outcome::Failed;
}
Outcome of(const esnrecalc::Result& r) {
    using S = esnrecalc::Result::Status;
    return r.status == S::Done ? Outcome::Written : r.status == S::MonthClosed ? Outcome::Refused : Outcome::Failed;
}
Outcome of(piecework::HoursWrite w) {
    using H = piecework::HoursWrite;
    return w == H::Written ? Outcome::Written : w == H::MonthClosed ? Outcome::Refused : Outcome::Failed;
}

// A write as its window or batch command drives it: `open` reads what the writer reads before
// the month is closed and returns the write it runs afterwards.
using Write = std::function<Outcome()>;

// One worker, a piece-work catalogue and a month already holding a card, a timesheet day and an
// output row; the writer table reaches its helpers through a reference, so they are public.
class ClosedMonthWrites : public ::testing::Test {
public: // the table of writers drives the fixture from lambdas
    // The session is reset, then set to year 2012, employer 1 and month 2 before any store is
    // used.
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

        // The piece-work catalogue: a bonus group and an article valid all year.
        exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(550, ?, 1)"),
             {QStringLiteral("Швейное производство")});
        // Operation 1 and bonus group 3 (20 %, valid 2010 to 2030) are the ids the article's
        // operacia and tp point at; parent 550 is the production group inserted above.
        exec(QStringLiteral("insert into spr_artikul_operacia(idn, naim, rab) values(1, ?, 1)"), {QStringLiteral("пошив")});
        exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end) values(3, ?, 20, ?, ?)"),
             {QStringLiteral("Пошив"), QDate(2010, 1, 1), QDate(2030, 12, 31)});
        piecework::Article a;
        a.naim = QStringLiteral("Платье");
        a.rasc = rub(2);
        a.norma = rub(60);
        a.start = QDate(2012, 1, 1);
        a.end = QDate(2030, 12, 31);
        a.parent = 550;
        a.tp = 3;
        a.operacia = 1;
        // A new article saved through the store; on refusal its reason text is printed.
        const piecework::ArticleSave s = piecework::saveArticle(dm(), piecework::EditMode::New, a, 0);
        ASSERT_TRUE(s.saved) << s.refusal.toStdString();
        article = s.idn;

        // The month as earlier writes left it: a card with its registers, a day of the
        // timesheet and a piece-work output row.
        ASSERT_EQ(postCard(8000)(), Outcome::Written);
        // Day 1 gets 8 hours of work, the entry the "delete the day's entries" writer removes
        // later.
        ASSERT_EQ(timesheet::addEntry(dm(), month(), 1, kWork, 8), timesheet::AddResult::Written);
        // Ten pieces on day 1 at rate 2, the row the repricing and deletion writers act on.
        ASSERT_EQ(saveOutput(10)(), Outcome::Written);
        // The work kind's id is looked up after the timesheet exists; the batch writer needs it.
        for (const timesheet::DayKind& k : timesheet::loadDayKinds(dm()))
            if (k.symbol == kWork)
                workKind = k.idn;
        ASSERT_NE(workKind, 0);
        // Setup writes may leave dialog messages; clearing them lets each writer be checked for
        // showing none.
        db.dialogs().messages.clear();
    }
    // Resets the session so no later test inherits this year, employer and month.
    void TearDown() override { session() = Session(); }

    TDM& dm() { return db.dm(); }
    timesheet::Month month() const { return {idn, kYear, kMonth, kEmployer}; }
    piecework::OutputKey outputKey() const { return {idn, kYear, kMonth, kEmployer, article}; }

    // An ASSERT here returns from exec alone; the calling lambda keeps running after a failed
    // unit.
    void exec(const QString& sql, const fb::Params& params = {}) {
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); }));
    }

    // The card is opened and edited now, before the month is closed, and the returned write posts
    // that captured copy. Tax is 13 % of the time pay: 8000 gives 1040.
    Write postCard(double povrem) {
        const CardKey key{idn, kYear, kMonth, kEmployer};
        OpenedCard o = openSalaryCard(dm(), key);
        o.card.Povrem = rub(povrem);
        o.card.Podoh = rub(povrem * 0.13);
        o.card.BL_soc = rub(500); // sick pay: the card also writes the "БОЛ" income
        o.card.deductions[5] = rub(1400);
        // Mutable so the captured card can be passed to recompute and postSalaryCard each time the
        // write runs, including the second run after reopening.
        return [this, key, o]() mutable {
            const CardPreview preview = card::recompute(o.card, o.sources);
            return of(postSalaryCard(dm(), key, o.card, preview));
        };
    }
    // The social-tax card is opened here, the read, and the row is built at once; only saveCard
    // runs later.
    Write saveEsnCard(double vsego) {
        esn::openCard(dm(), idn, kYear, kMonth, kEmployer);
        esn::CardRow r;
        r.idn = idn;
        r.year = kYear;
        r.month = kMonth;
        r.employer = kEmployer;
        r.amounts.Vsego = rub(vsego);
        r.amounts.deductions[5] = rub(2800);
        r.computedTax = QStringLiteral("1300");
        return [this, r] { return of(esn::saveCard(dm(), r)); };
    }
    // Pieces are parsed as typed text into day 1 and priced with the article's rate read now: 10
    // pieces at 2 give 20.
    Write saveOutput(int pieces) {
        piecework::DayPieces d{};
        d[0] = *piecework::parsePieces(QString::number(pieces));
        const piecework::OutputCard c = piecework::pricedCard(d, piecework::readArticle(dm(), article)->rasc);
        return [this, c] {
            return of(piecework::saveOutput(dm(), outputKey(), c, QStringLiteral("ws1"), QDateTime::currentDateTime()));
        };
    }
    // The batch writer (the demo's year of timesheets): a closed month throws before anything of
    // it is written, and the unit rolls back.
    Write batchTimesheet() {
        // Days 3 and 4 are written in one unit; the month-closed error is caught before the
        // generic handler, so the refusal is told apart from other failures.
        return [this] {
            try {
                dm().runUnitOrThrow([&](UnitOfWork& u) {
                    timesheet::MonthWriter(u).write(month(), {{3, workKind, 8}, {4, workKind, 8}});
                });
                return Outcome::Written;
            } catch (const timesheet::MonthClosedError&) {
                return Outcome::Refused;
            } catch (const std::exception&) {
                return Outcome::Failed;
            }
        };
    }

    // Every row a write of the month may touch, counted and summed.
    std::vector<double> monthRows() {
        // Each probe returns one row of a count and sums, flattened into a single vector; a row
        // added, removed or changed in the timesheet, card, social-tax, income, benefit or output
        // tables alters it.
        static const char* const kProbes[] = {
            "select count(*), coalesce(sum(hours),0) from tabel where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(povrem),0), coalesce(sum(sdelno),0), coalesce(sum(hours),0)"
            " from zp_karta where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(povrem),0) from zp_karta_log where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(vsego),0), coalesce(sum(fcc),0), coalesce(sum(s14),0),"
            " coalesce(sum(d_b),0), coalesce(sum(s_b),0) from esn"
            " where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(vsego),0) from esn_log where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(sumnac),0) from nd_doxn where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(sumnac),0) from nd_doxn_log where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(kol114),0) from nd_lgot where idn=? and god=2012 and mes=2",
            "select count(*), coalesce(sum(zp),0), coalesce(sum(art_rasc),0) from sdelno where idn=? and god=2012 and mes=2",
            "select count(*) from sdelno_log where idn=? and god=2012 and mes=2",
        };
        std::vector<double> figures;
        for (const char* sql : kProbes) {
            // Read outside any writer's unit, after it has committed or rolled back.
            const fb::Table t = dm().Temp.fetchAll(QString::fromLatin1(sql), {idn});
            for (const fb::Value& v : t.rows.at(0))
                figures.push_back(v.toDouble());
        }
        return figures;
    }

    struct Writer {
        const char* name;
        // Runs while the month is open: prepares data, reads what the writer reads, and returns
        // the write to run after closing.
        std::function<Write(ClosedMonthWrites&)> open;
        // When false, the reopened run is not required to change any probed figure, only to report
        // Written.
        bool changesRows; // whether the write, let through, changes a probed row
    };
    // Order matters: each writer runs twice within one test, so every successful write changes the
    // data the later writers start from.
    static std::vector<Writer> writers() {
        return {
            {"timesheet: add an entry",
             [](ClosedMonthWrites& t) { return [&t] { return of(timesheet::addEntry(t.dm(), t.month(), 2, kWork, 8)); }; },
             true},
            {"timesheet: delete the day's entries",
             [](ClosedMonthWrites& t) { return [&t] { return of(timesheet::deleteEntries(t.dm(), t.month(), 1, kWork)); }; },
             true},
            {"timesheet: batch writer", [](ClosedMonthWrites& t) { return t.batchTimesheet(); }, true},
            {"salary card with its income registers", [](ClosedMonthWrites& t) { return t.postCard(20000); }, true},
            {"social-tax card with its income registers", [](ClosedMonthWrites& t) { return t.saveEsnCard(30000); },
             true},
            {"social tax: recalculation of the month",
             [](ClosedMonthWrites& t) {
                 // Contributions no calculation gives, so that the recalculation changes the row.
                 t.exec(QStringLiteral("update esn set fcc=-7, s14=-7 where idn=? and god=? and mes=? and rabotodat=?"),
                        {t.idn, kYear, kMonth, kEmployer});
                 // The contributions are set to -7 before closing, while the month is still open.
                 return [&t] { return of(esnrecalc::recalculateMonth(t.dm(), {kYear, kMonth, kEmployer})); };
             },
             true},
            {"sick-leave basis",
             [](ClosedMonthWrites& t) {
                 return [&t] { return of(sickleave::saveBasis(t.dm(), t.idn, kYear, kMonth, kEmployer, 12, rub(15000))); };
             },
             true},
            {"piece-work output: save", [](ClosedMonthWrites& t) { return t.saveOutput(25); }, true},
            {"piece-work: hours on the salary card",
             [](ClosedMonthWrites& t) {
                 return [&t] { return of(piecework::saveCardHours(t.dm(), t.idn, kYear, kMonth, kEmployer, rub(151))); };
             },
             true},
            {"piece-work: repricing",
             [](ClosedMonthWrites& t) {
                 // Rate 2 becomes 3.5 before closing so the repricing has something to change: the
                 // 25 pieces saved by the output writer above go from 50.00 to 87.50.
                 t.exec(QStringLiteral("update spr_artikul set rasc=3.5 where idn=?"), {t.article});
                 return [&t] { return of(piecework::recalcPieceRates(t.dm(), kYear, kMonth, kEmployer, salaryCardRules())); };
             },
             true},
            {"piece-work: bonuses and norm hours",
             [](ClosedMonthWrites& t) {
                 return [&t] {
                     return of(piecework::recalcBonuses(t.dm(), kYear, kMonth, kEmployer, salaryCardRules()));
                 };
             },
             false},
            // Last: the rows the writers above reprice are gone after it.
            {"piece-work output: delete",
             [](ClosedMonthWrites& t) {
                 // Deletion reports only true or false; true counts as Written and false as
                 // Refused.
                 return [&t] { return piecework::deleteOutput(t.dm(), t.outputKey()) ? Outcome::Written : Outcome::Refused; };
             },
             true},
        };
    }

    // Supplies the database behind dm() and records the dialog messages checked in the test.
    TestDb db;
    int idn = 0;
    int article = 0;
    int workKind = 0;
};

} // namespace

// For each writer: reopen, read, close, then the write must be refused with every probed figure
// unchanged; reopened, the same write object must go through.
TEST_F(ClosedMonthWrites, EveryWriterRefusesAClosedMonthAndKeepsEveryRow) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        // false reopens the month, so each writer starts from an open month whatever the previous
        // one left.
        ASSERT_TRUE(MonthClosing::writeRows(dm(), kYear, kMonth, kEmployer, false));
        const Write write = w.open(*this);
        // Another workstation closes the month after the writer read it.
        ASSERT_TRUE(MonthClosing::writeRows(dm(), kYear, kMonth, kEmployer, true));
        const std::vector<double> before = monthRows();
        EXPECT_EQ(write(), Outcome::Refused);
        EXPECT_EQ(monthRows(), before);
        // The store shows no dialog; the refusal comes back only through the outcome.
        EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "the window says it, not the store";

        ASSERT_TRUE(MonthClosing::writeRows(dm(), kYear, kMonth, kEmployer, false));
        // The same Write runs again with the state it captured before closing, so the only
        // difference from the refused run is the reopening.
        EXPECT_EQ(write(), Outcome::Written);
        if (w.changesRows) {
            EXPECT_NE(monthRows(), before);
        }
    }
}
