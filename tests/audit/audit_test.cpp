// The payroll self-audit on the small demo enterprise: clean as the demo writes it, and each
// inconsistency seeded by hand found with its employee, month and the figure the rules give.
#include "audit/audit_store.h"
#include "payroll/card/piecework_card_rules.h"
#include "payroll/card/salary_card_store.h"
#include "piecework/recalc_store.h"
#include "payroll/timesheet/timesheet_store.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every seeded case alters this month of employer 1. The month after it is where the cumulative
// tax of a late correction shows.
constexpr int kYear = 2012;
constexpr int kMonth = 3;

// A copy of the demo enterprise opened in a data module of its own.
class DemoCopy {
public:
    // The scripted dialogs are installed before the database opens, so any message during opening
    // goes to them. The destructor closes the database first and then puts back the dialogs that
    // were installed before.
    DemoCopy() : m_previous(Dialogs::install(&m_dialogs)) {
        m_path = m_home.file(QStringLiteral("demo.fdb"));
        copyDemoDatabase(m_path);
        m_dm.openMain(testDatabase(m_path), testCredentials());
    }
    ~DemoCopy() {
        m_dm.closeMain();
        Dialogs::install(m_previous);
    }
    TDM& dm() { return m_dm; }
    QString path() const { return m_path; }

    // Reads one value through the data module's shared Temp query and closes it at once, so the
    // next read, or the audit itself, can use Temp again.
    fb::Value value(const QString& sql, const fb::Params& params) {
        const fb::Value v = m_dm.Temp.scalar(sql, params);
        m_dm.Temp.close();
        return v;
    }
    // All statements run in one unit that throws on failure. A statement containing '?' gets the
    // employee's IDN as its only parameter, and any other statement gets none, so a statement can
    // hold at most one placeholder.
    void alter(const QStringList& statements, int idn) {
        m_dm.runUnitOrThrow([&](UnitOfWork& u) {
            for (const QString& sql : statements)
                u.exec(sql, sql.contains(u'?') ? fb::Params{idn} : fb::Params{});
        });
    }
    // The employee of the seeded cases: the first with a card of employer 1 in the month and the next.
    int employee() {
        // min() makes the choice repeatable from run to run. The exists clause also requires an
        // April card, which the cumulative-tax case reads.
        return int(value(QStringLiteral("select min(k.idn) from zp_karta k where k.god=2012 and k.mes=3 and "
                                        "k.rabotodat=1 and exists (select 1 from zp_karta n where n.idn=k.idn and "
                                        "n.god=2012 and n.mes=4 and n.rabotodat=1)"),
                         {})
                       .toInt());
    }

private:
    TempHome m_home;
    ScriptedDialogs m_dialogs;
    Dialogs* m_previous;
    QString m_path;
    TDM m_dm;
};

// Audits the test year for one employer over the months first to last, by default employer 1 over
// the whole year.
audit::AuditResult auditOf(TDM& dm, int employer = 1, int first = 1, int last = 12) {
    return audit::runAudit(dm, {kYear, first, last, employer});
}

// Narrows an update or a select to the seeded employee's March row of employer 1. Its single '?'
// is the IDN that alter or expectedFigure binds.
const QString kRow = QStringLiteral(" where idn=? and god=2012 and mes=3 and rabotodat=1");

// One inconsistency: the statements that make it (? is the employee), where it is found, and the
// figure the rules give — read before the change from the stored, consistent month, or a fixed text.
struct Seeded {
    const char* name;
    QStringList alter;
    // The check the finding must be filed under, matched together with the label, employee and
    // month.
    audit::Check check;
    // The label the finding names, the table and field for most checks, or the table alone for
    // structure checks.
    QString what;
    // The month the finding is reported for: the following month for the cumulative tax, and 0 for
    // a whole-year finding such as PERS_EXT.
    int month;
    QString expectedSql; // one value, read before the change; empty: `expectedText`
    // How the expected value is formatted. Amount and Roubles differ only in the precision given
    // to Money::toString (two digits and none), Count is a plain integer and Time is a date and
    // time.
    enum Kind { Amount, Count, Roubles, Time } kind = Amount;
    QString expectedText = {};
};

const std::vector<Seeded>& seededCases() {
    using audit::Check;
    // Built once and shared by every run of the loop. Most cases read the expected figure from the
    // row they are about to change. Cases whose derived field must move instead fold the change
    // into their query, such as `vsego_doh+100` for a bonus raised by 100.
    static const std::vector<Seeded> cases = {
        {"gross of the ESN row", {QStringLiteral("update esn set vsego=vsego+100") + kRow}, Check::CardAndEsn,
         QStringLiteral("ESN.VSEGO"), kMonth, QStringLiteral("select vsego from esn") + kRow},
        {"sick pay of the ESN row", {QStringLiteral("update esn set boln=coalesce(boln,0)+12.5") + kRow},
         Check::CardAndEsn, QStringLiteral("ESN.BOLN"), kMonth, QStringLiteral("select coalesce(boln,0) from esn") + kRow},
        {"a contribution", {QStringLiteral("update esn set fcc=fcc+1.23") + kRow}, Check::Contributions,
         QStringLiteral("ESN.FCC"), kMonth, QStringLiteral("select fcc from esn") + kRow},
        {"the contribution base", {QStringLiteral("update esn set oblag_pfr2011=oblag_pfr2011-50") + kRow},
         Check::Contributions, QStringLiteral("ESN.OBLAG_PFR2011"), kMonth,
         QStringLiteral("select oblag_pfr2011 from esn") + kRow},
        {"the pay income", {QStringLiteral("update nd_doxn set sumnac=sumnac+10") + kRow + QStringLiteral(" and kodnac=\"ОПЛ\"")},
         Check::IncomeRegister, QStringLiteral("ND_DOXN ОПЛ SUMNAC"), kMonth,
         QStringLiteral("select sumnac from nd_doxn") + kRow + QStringLiteral(" and kodnac=\"ОПЛ\"")},
        // 100 more withheld in March: April's cumulative tax is 100 less than the one stored.
        {"the cumulative tax after a late correction", {QStringLiteral("update esn set podoh=podoh+100") + kRow},
         Check::IncomeRegister, QStringLiteral("ND_DOXN ОПЛ NALUD"), kMonth + 1,
         QStringLiteral("select nalud-100 from nd_doxn where idn=? and god=2012 and mes=4 and rabotodat=1 and "
                        "kodnac=\"ОПЛ\""),
         Seeded::Roubles},
        {"the tax withheld in the register", {QStringLiteral("update nd_doxn set ud_real=ud_real+7") + kRow +
                                                  QStringLiteral(" and kodnac=\"ОПЛ\"")},
         Check::IncomeRegister, QStringLiteral("ND_DOXN ОПЛ UD_REAL"), kMonth,
         QStringLiteral("select ud_real from nd_doxn") + kRow + QStringLiteral(" and kodnac=\"ОПЛ\""), Seeded::Roubles},
        {"a deduction count", {QStringLiteral("update nd_lgot set kol101=coalesce(kol101,0)+1") + kRow},
         Check::Deductions, QStringLiteral("ND_LGOT.KOL101"), kMonth,
         QStringLiteral("select coalesce(kol101,0) from nd_lgot") + kRow, Seeded::Count},
        {"the card's hours", {QStringLiteral("update zp_karta set hours=hours+8") + kRow}, Check::Sources,
         QStringLiteral("ZP_KARTA.HOURS"), kMonth, QStringLiteral("select hours from zp_karta") + kRow},
        {"the card's piece-rate pay", {QStringLiteral("update zp_karta set sdelno=coalesce(sdelno,0)+50") + kRow},
         Check::Sources, QStringLiteral("ZP_KARTA.SDELNO"), kMonth,
         QStringLiteral("select coalesce(sdelno,0) from zp_karta") + kRow},
        // The card's parts changed without its totals, as the piece-work recalculation once left
        // them (new piece-rate pay and bonus beside the old total): the parts' sum is expected.
        {"a card whose parts no longer add up to its total",
         {QStringLiteral("update zp_karta set sumprem=coalesce(sumprem,0)+100") + kRow}, Check::CardTotals,
         QStringLiteral("ZP_KARTA.VSEGO_DOH"), kMonth, QStringLiteral("select vsego_doh+100 from zp_karta") + kRow},
        {"piece-rate pay and bonus rewritten alone",
         {QStringLiteral("update zp_karta set sdelno=coalesce(sdelno,0)+300, sumprem=coalesce(sumprem,0)+60") + kRow},
         Check::CardTotals, QStringLiteral("ZP_KARTA.VSEGO_DOH"), kMonth,
         QStringLiteral("select vsego_doh+360 from zp_karta") + kRow},
        {"deductions that no longer add up", {QStringLiteral("update zp_karta set prof=coalesce(prof,0)+25") + kRow},
         Check::CardTotals, QStringLiteral("ZP_KARTA.VSEGO_VICH"), kMonth,
         QStringLiteral("select vsego_vich+25 from zp_karta") + kRow},
        {"an amount to pay that is not what the totals leave",
         {QStringLiteral("update zp_karta set summavid=summavid+10") + kRow}, Check::CardTotals,
         QStringLiteral("ZP_KARTA.SUMMAVID"), kMonth, QStringLiteral("select summavid from zp_karta") + kRow},
        {"the card's tax withheld beside its ESN row's", {QStringLiteral("update zp_karta set podoh=podoh+7") + kRow},
         Check::CardAndEsn, QStringLiteral("ESN.PODOH"), kMonth, QStringLiteral("select podoh+7 from zp_karta") + kRow},
        {"a log row after the closing",
         {QStringLiteral("insert into obj_revoke (idn, tabl, god, mes, is_revoke, rab) values (1, \"zp_karta\", 2012, "
                         "3, 1, 1)"),
          QStringLiteral("insert into esn_log (idn, god, mes, rabotodat, data, comp) values (?, 2012, 3, 1, "
                         "\"01-JAN-2030\", \"isql\")")},
         Check::ClosedMonth, QStringLiteral("ESN_LOG"), kMonth,
         QStringLiteral("select max(data) from zp_karta_log where god=2012 and mes=4 and rabotodat=1 and idn>?"),
         Seeded::Time},
        {"a card without its ESN row", {QStringLiteral("delete from esn") + kRow}, Check::Structure,
         QStringLiteral("ESN"), kMonth, {}, Seeded::Amount, QStringLiteral("есть")},
        {"a card without its log row", {QStringLiteral("delete from zp_karta_log") + kRow}, Check::Structure,
         QStringLiteral("ZP_KARTA_LOG"), kMonth, {}, Seeded::Amount, QStringLiteral("есть")},
        {"income rows without a card", {QStringLiteral("delete from zp_karta") + kRow}, Check::Structure,
         QStringLiteral("ZP_KARTA"), kMonth, {}, Seeded::Amount, QStringLiteral("есть")},
        {"a person of the year without PERS_EXT", {QStringLiteral("delete from pers_ext where idn=? and god=2012")},
         Check::Structure, QStringLiteral("PERS_EXT"), 0, {}, Seeded::Amount, QStringLiteral("есть")},
    };
    return cases;
}

// Called before the alteration, so the figure comes from the month while it is still consistent.
// Example: a stored total of 5000.00, with the bonus then raised by 100, expects 5100.00 for
// ZP_KARTA.VSEGO_DOH. Cases without a query return their fixed text.
QString expectedFigure(DemoCopy& db, const Seeded& c, int idn) {
    if (c.expectedSql.isEmpty())
        return c.expectedText;
    // The closing query takes "idn>?" only to bind the employee: every IDN is above zero.
    const fb::Value v = db.value(c.expectedSql, {c.kind == Seeded::Time ? 0 : idn});
    switch (c.kind) {
    case Seeded::Amount:
        return Money::fromDouble(v.toDouble()).toString(2);
    case Seeded::Count:
        return QString::number(v.toInt());
    case Seeded::Roubles:
        return Money::fromDouble(v.toDouble()).toString(0);
    case Seeded::Time:
        // The time is prefixed with "до " and shown as day, month, year, then hours, minutes and
        // seconds.
        return QStringLiteral("до ") + v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    // Every enumerator returns inside the switch; this return is reached only by a value outside
    // the enum.
    return {};
}

// All four of employee, month, check and label must match, and the first match is returned.
// nullptr means the audit did not report that inconsistency, and the caller asserts on it.
const audit::Finding* findingOf(const audit::AuditResult& r, int idn, int month, audit::Check check,
                                const QString& what) {
    for (const audit::Finding& f : r.findings)
        if (f.idn == idn && f.month == month && f.check == check && f.what == what)
            return &f;
    return nullptr;
}

} // namespace

// Each of the three demo employers is audited over the whole year. Any finding fails the test with
// its employee, month, label and the stored and expected figures.
TEST(Audit, TheDemoEnterpriseIsClean) {
    DemoCopy db;
    for (int employer = 1; employer <= 3; ++employer) {
        const audit::AuditResult r = auditOf(db.dm(), employer);
        for (const audit::Finding& f : r.findings)
            ADD_FAILURE() << employer << ": " << f.idn << " " << f.month << " " << f.what.toStdString() << " "
                          << f.stored.toStdString() << " / " << f.expected.toStdString();
        // Every card and every ESN row of the employer's year is an employee-month checked.
        const int months = int(db.value(QStringLiteral("select count(*) from (select idn, mes from zp_karta where god=2012 "
                                                       "and rabotodat=? union select idn, mes from esn where god=2012 and "
                                                       "rabotodat=?)"),
                                        {employer, employer})
                                   .toInt());
        EXPECT_GT(months, 0);
        EXPECT_EQ(r.employeeMonths, months) << employer;
    }
}

// A newly created database holds no cards and no ESN rows, so nothing is checked. The summary line
// still comes out in its fixed wording with zeros.
TEST(Audit, ACreatedDatabaseHasNothingToFind) {
    TestDb db;
    const audit::AuditResult r = audit::runAudit(db.dm(), {kYear, 1, 12, 1});
    EXPECT_EQ(r.employeeMonths, 0);
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(audit::summaryLine(r), QStringLiteral("0 employee-months checked, 0 findings"));
}

// Each case gets a fresh demo copy, because an alteration stays in the database and would turn up
// as a finding in every later case.
TEST(Audit, EachSeededInconsistencyIsFoundWithTheRulesFigure) {
    for (const Seeded& c : seededCases()) {
        SCOPED_TRACE(c.name);
        DemoCopy db;
        const int idn = db.employee();
        ASSERT_GT(idn, 0);
        // Read before alter, because the alteration changes or deletes the very row the figure
        // comes from.
        const QString expected = expectedFigure(db, c, idn);
        db.alter(c.alter, idn);
        const audit::AuditResult r = auditOf(db.dm());
        const audit::Finding* f = findingOf(r, idn, c.month, c.check, c.what);
        ASSERT_NE(f, nullptr) << r.findings.size() << " findings";
        EXPECT_EQ(f->expected, expected);
        // The stored and expected figures must differ, so a finding that reports two equal values
        // cannot pass.
        EXPECT_NE(f->stored, f->expected);
        EXPECT_FALSE(f->name.isEmpty());
        // Only the employee changed is found.
        for (const audit::Finding& other : r.findings)
            EXPECT_EQ(other.idn, idn) << other.what.toStdString();
    }
}

// Only March's contribution is raised. An audit of April to December finds nothing, and one of
// March alone finds it, so the month range limits what is reported.
TEST(Audit, AMonthOutsideTheSelectionIsNotReported) {
    DemoCopy db;
    const int idn = db.employee();
    db.alter({QStringLiteral("update esn set fcc=fcc+1") + kRow}, idn);
    EXPECT_TRUE(auditOf(db.dm(), 1, 4, 12).clean());
    EXPECT_FALSE(auditOf(db.dm(), 1, 3, 3).clean());
}

// The set-based reads of the timesheet and of the output give each card what its own reads give.
TEST(Audit, TimesheetHoursAndPieceRatePayAgreeWithTheCardsOwnReads) {
    DemoCopy db;
    // March alone for employer 1. A card missing from one of the set-based maps counts as a zero
    // Money, which must equal what the card's own read gives.
    const audit::YearData d = audit::readYear(db.dm(), {kYear, kMonth, kMonth, 1});
    ASSERT_FALSE(d.cards.empty());
    int withPiecework = 0;
    for (const auto& [key, card] : d.cards) {
        const auto hours = d.timesheetHours.find(key);
        // The timesheet's hours are put into Money so they compare with the map's values exactly.
        EXPECT_EQ(hours == d.timesheetHours.end() ? Money() : hours->second,
                  Money::fromRoubles(timesheet::cardHours(db.dm(), key.first, kYear, kMonth)))
            << key.first;
        const auto pay = d.pieceworkPay.find(key);
        const Money read = readPieceRateFigures(db.dm(), {key.first, kYear, kMonth, 1}).pay;
        EXPECT_EQ(pay == d.pieceworkPay.end() ? Money() : pay->second, read) << key.first;
        // At least one card must carry piece-rate pay. Otherwise the pay comparison would only
        // ever compare zeros.
        withPiecework += read > Money() ? 1 : 0;
    }
    EXPECT_GT(withPiecework, 0);
}

TEST(Audit, TheBatchCommandSaysItsFindingsAndExitStatus) {
    DemoCopy db;
    const QString path = db.path();
    const int idn = db.employee();
    // The data module is closed around each command run, so the command opens the file on its own.
    // It is reopened afterwards, both to seed the change and so the destructor finds it open.
    db.dm().closeMain();

    CliRun clean = runCliWith({QStringLiteral("audit"), QStringLiteral("--year"), QStringLiteral("2012"),
                               QStringLiteral("--main"), path});
    EXPECT_EQ(clean.code, 0) << clean.err.toStdString();
    // A whole year of employer 1 on the clean demo checks 132 employee-months and exits 0. With
    // --month 3 and one seeded change, the run checks 11 employee-months, reports one finding and
    // exits 1.
    EXPECT_TRUE(clean.out.endsWith(QStringLiteral("132 employee-months checked, 0 findings\n")))
        << clean.out.toStdString();

    db.dm().openMain(testDatabase(path), testCredentials());
    db.alter({QStringLiteral("update esn set fcc=fcc+1") + kRow}, idn);
    db.dm().closeMain();
    CliRun found = runCliWith({QStringLiteral("audit"), QStringLiteral("--year"), QStringLiteral("2012"),
                               QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--main"), path});
    EXPECT_EQ(found.code, 1);
    // A finding's line starts with the employee's IDN followed by a tab.
    EXPECT_TRUE(found.out.contains(QStringLiteral("%1\t").arg(idn))) << found.out.toStdString();
    EXPECT_TRUE(found.out.contains(QStringLiteral("ESN.FCC")));
    EXPECT_TRUE(found.out.endsWith(QStringLiteral("11 employee-months checked, 1 findings\n")))
        << found.out.toStdString();
    db.dm().openMain(testDatabase(path), testCredentials());

    // Without --year the command line itself is refused, with status 2.
    EXPECT_EQ(runCliWith({QStringLiteral("audit"), QStringLiteral("--main"), path}).code, 2);
    // A database that cannot be opened is a failure, not a wrong command line.
    EXPECT_EQ(runCliWith({QStringLiteral("audit"), QStringLiteral("--year"), QStringLiteral("2012"),
                          QStringLiteral("--main"), path + QStringLiteral(".none")})
                  .code,
              1);
}

// Months closed one after another, with nothing written into them afterwards, are clean: the
// closing time the audit assumes does not catch the months' own writing.
TEST(Audit, MonthsClosedInTurnAreClean) {
    DemoCopy db;
    // One closing row per month in a single unit, with the month number bound both as the row's
    // idn and as its month.
    db.dm().runUnitOrThrow([&](UnitOfWork& u) {
        for (int month = 1; month <= 12; ++month)
            u.exec(QStringLiteral("insert into obj_revoke (idn, tabl, god, mes, is_revoke, rab) values (?, ?, 2012, ?, "
                                  "1, 1)"),
                   {month, QStringLiteral("zp_karta"), month});
    });
    const audit::AuditResult r = auditOf(db.dm());
    EXPECT_TRUE(r.clean()) << r.findings.size();
}

// The piece-work recalculations on the demo after the article rates went up: every card they
// concern is posted again through the card's own computation, so the month stays consistent and
// the self-audit finds nothing; each card is what opening it computes. Before, the cards took the
// new piece-rate pay and bonuses beside their old totals and tax, and the audit (without the check
// of the card's totals) found nothing either.
TEST(Audit, ThePieceworkRecalculationsLeaveTheMonthConsistent) {
    DemoCopy db;
    // Every positive article rate rises by 37 percent, so every piece-rate card's pay changes. The
    // statement has no '?', so the 0 passed as the employee is never bound.
    db.alter({QStringLiteral("update spr_artikul set rasc=rasc*1.37 where rasc>0")}, 0);
    const piecework::RecalcResult pay = piecework::recalcPieceRates(db.dm(), kYear, kMonth, 1, salaryCardRules());
    // The piece-rate pass must finish and post at least one card.
    ASSERT_EQ(pay.status, piecework::RecalcResult::Status::Done) << pay.error.toStdString();
    EXPECT_GT(pay.cardsWritten, 0);
    const piecework::RecalcResult bonuses = piecework::recalcBonuses(db.dm(), kYear, kMonth, 1, salaryCardRules());
    ASSERT_EQ(bonuses.status, piecework::RecalcResult::Status::Done) << bonuses.error.toStdString();
    // The bonus pass runs second and must find nothing left to write.
    EXPECT_EQ(bonuses.cardsWritten, 0) << "the repricing posted every card already";

    const audit::AuditResult month = auditOf(db.dm(), 1, kMonth, kMonth);
    for (const audit::Finding& f : month.findings)
        ADD_FAILURE() << f.idn << " " << f.month << " " << f.what.toStdString() << " " << f.stored.toStdString()
                      << " / " << f.expected.toStdString();
    // Every worker with positive piece-rate pay in March is opened again. Opening computes the
    // card, so an empty list of changed fields means the stored card already equals that
    // computation.
    const fb::Table workers = db.dm().Temp.fetchAll(
        QStringLiteral("select distinct idn from sdelno where god=2012 and mes=3 and rab=1 and zp>0"));
    db.dm().Temp.close();
    ASSERT_FALSE(workers.rows.empty());
    for (const fb::Row& w : workers.rows) {
        const CardKey key{int(w[0].toInt()), kYear, kMonth, 1};
        const OpenedCard opened = openSalaryCard(db.dm(), key);
        EXPECT_TRUE(opened.changedFields.isEmpty()) << key.idn << ": " << opened.changedFields.join(u' ').toStdString();
        // The payable amount read from the database must equal the opened card's SummaVid in
        // kopecks.
        EXPECT_EQ(readCardPayable(db.dm(), key), card::kopecks(opened.card.SummaVid)) << key.idn;
    }
}
