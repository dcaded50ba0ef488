#pragma once

#include "core/money.h"
#include "payroll/card/salary_card.h"
#include "taxes/contributions.h"
#include "taxes/income_tax.h"
#include "taxes/month_pay.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The payroll self-audit: every stored employee-month of a year checked against its own sources —
// the salary card against its social-tax row, the row against the contribution rule and the
// cumulative income tax, the registers against the row, the card against the timesheet and the
// month's output, closed months against their logs, and the rows that must come together. The
// expected figures come from the rules the pay windows compute with, never from a copy of them.
// Nothing here reads the database: audit_store reads a year set-based into YearData.
namespace audit {

enum class Check {
    CardAndEsn = 1,    // the card's gross, sick pay and tax withheld as the month's ESN row holds them
    Contributions = 2, // the contribution base and the contributions of the ESN row
    IncomeRegister = 3, // ND_DOXN against the ESN row: the incomes and the cumulative tax
    Deductions = 4,    // ND_LGOT against the deductions of the ESN row
    Sources = 5,       // the card's hours and piece-rate pay against the timesheet and the output
    ClosedMonth = 6,   // nothing written into a month after its closing
    Structure = 7,     // rows that must come together
    CardTotals = 8,    // the card's parts add up to its totals and its amount to pay
};

// One disagreement: whose, which month, which check and figure, what is stored and what the rule
// gives. `stored` / `expected` are amounts with two decimals, counts, or "нет" for a missing row.
struct Finding {
    int idn = 0;
    QString name; // surname and initials' full words, blank-separated
    int month = 0;
    Check check = Check::Structure;
    QString what; // the figure, as "ESN.VSEGO" or "ND_DOXN ОПЛ SUMNAC"
    QString stored;
    QString expected;
};

// What the auditor's findings are called in the grid and in the form (Russian) and on the command
// line (English).
QString checkTitle(Check check);
QString checkTitleEnglish(Check check);
// The text of a row that is missing.
inline const QString kMissing = QStringLiteral("нет");

// A stored salary card: the columns the checks compare.
struct StoredCard {
    Money vsegoDoh, ostProshMes, ispAuto; // VSEGO_DOH, OSTPROSHMES, ISP_AUTO
    Money blSoc, blPr;                    // BL_SOC, BL_PR: the fund's and the employer's sick pay
    Money hours, sdelno;                  // HOURS, SDELNO
    Money podoh;                          // PODOH: the tax withheld
    SalaryCard parts;                     // the whole row as the card it holds (storedCard)
};

// A stored ESN row: the month's pay and what was stored from it.
struct StoredEsn {
    MonthPay pay;
    Money podoh;             // the tax withheld
    Money base;              // the year's contribution base column
    Contributions stored;    // as stored, two decimals
};

// A month's ND_DOXN row of one income code.
struct StoredIncome {
    Money income;   // SUMNAC
    Money tax;      // NALUD: the computed tax, whole roubles
    Money withheld; // UD_REAL: the tax really withheld, whole roubles
};

// A month's ND_LGOT row.
struct StoredDeductions {
    Money vicnp;                // the taxpayer's own deduction, an amount
    std::array<int, 16> counts; // KOL101 … KOL125 in the order of the codes 108 … 125
};

using Key = std::pair<int, int>; // IDN, month

// A year of one employer as the audit reads it, months `firstMonth` … `lastMonth` (the ESN rows
// of the earlier months are there too: the cumulative tax needs them).
struct YearData {
    int year = 0;
    int employer = 0;
    int firstMonth = 1, lastMonth = 12;
    int esnType = 0;
    std::map<int, ContributionRates> rates;  // by IDN; an employee without one computes with zeros
    std::map<int, Money> deductionValues;    // SPR_NALOG of the year by code
    std::map<int, QString> names;            // by IDN
    std::map<Key, StoredCard> cards;
    std::map<Key, StoredEsn> esn;            // every month up to lastMonth
    std::map<Key, std::map<QString, StoredIncome>> incomes; // by income code
    std::map<Key, StoredDeductions> deductions;
    std::map<Key, Money> timesheetHours;     // hours of the kinds the card takes
    std::map<Key, Money> pieceworkPay;       // Σ SDELNO.ZP of the month and employer
    std::set<Key> loggedCards;               // months with a ZP_KARTA_LOG row
    std::set<int> closedMonths;              // closed for salary cards
    // Log rows of a closed month written after its closing: the table and the time of writing.
    struct LateLogRow {
        int idn = 0;
        int month = 0;
        QString table;
        QDateTime written;
        QDateTime closedBy;
    };
    std::vector<LateLogRow> lateLogRows;
    std::vector<int> withoutPersExt;         // in the year's list of the employer, no PERS_EXT row
};

struct AuditResult {
    int employeeMonths = 0; // employee-months with a card or an ESN row in the selection
    std::vector<Finding> findings;
    bool clean() const { return findings.empty(); }
};

// Every check over the year's data, findings ordered by employee, month and check.
AuditResult auditYear(const YearData& data);

// "N employee-months checked, K findings".
QString summaryLine(const AuditResult& result);

} // namespace audit
