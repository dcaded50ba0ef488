#include "audit/audit.h"

#include "payroll/card/salary_card.h"
#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_month_store.h"

#include <algorithm>
#include <stdexcept>

namespace audit {

QString checkTitle(Check check) {
    switch (check) {
    case Check::CardAndEsn:
        return QStringLiteral("Карточка и ЕСН");
    case Check::Contributions:
        return QStringLiteral("Взносы");
    case Check::IncomeRegister:
        return QStringLiteral("Доходы и налог");
    case Check::Deductions:
        return QStringLiteral("Вычеты");
    case Check::Sources:
        return QStringLiteral("Табель и сдельщина");
    case Check::ClosedMonth:
        return QStringLiteral("Закрытый месяц");
    case Check::Structure:
        return QStringLiteral("Состав строк");
    case Check::CardTotals:
        return QStringLiteral("Итоги карточки");
    }
    return {};
}

QString checkTitleEnglish(Check check) {
    switch (check) {
    case Check::CardAndEsn:
        return QStringLiteral("card vs ESN");
    case Check::Contributions:
        return QStringLiteral("contributions");
    case Check::IncomeRegister:
        return QStringLiteral("income register");
    case Check::Deductions:
        return QStringLiteral("deductions");
    case Check::Sources:
        return QStringLiteral("timesheet and piece-rate pay");
    case Check::ClosedMonth:
        return QStringLiteral("closed month");
    case Check::Structure:
        return QStringLiteral("structure");
    case Check::CardTotals:
        return QStringLiteral("card totals");
    }
    return {};
}

QString summaryLine(const AuditResult& result) {
    return QStringLiteral("%1 employee-months checked, %2 findings")
        .arg(result.employeeMonths)
        .arg(result.findings.size());
}

namespace {

const QString kPresent = QStringLiteral("есть");

// The ND_LGOT count columns, in the order of the children's deduction codes 108 … 125.
const std::array<const char*, 16> kCountColumns = {"KOL101", "KOL102", "KOL106", "KOL107", "KOL114", "KOL115",
                                                   "KOL116", "KOL117", "KOL118", "KOL119", "KOL120", "KOL121",
                                                   "KOL122", "KOL123", "KOL124", "KOL125"};

QString amount(Money m) { return card::kopecks(m).toString(2); }

// The findings of one employee-month.
class Month {
public:
    Month(const YearData& data, int idn, int month, std::vector<Finding>& out)
        : m_data(data), m_idn(idn), m_month(month), m_out(out) {}

    void add(Check check, const QString& what, const QString& stored, const QString& expected) const {
        const auto name = m_data.names.find(m_idn);
        m_out.push_back({m_idn, name == m_data.names.end() ? QString() : name->second, m_month, check, what, stored,
                         expected});
    }
    // Amounts are stored with two decimals: they agree when they agree to the kopeck.
    void compare(Check check, const QString& what, Money stored, Money expected) const {
        if (card::kopecks(stored) != card::kopecks(expected))
            add(check, what, amount(stored), amount(expected));
    }

private:
    const YearData& m_data;
    int m_idn, m_month;
    std::vector<Finding>& m_out;
};

// The sums of the earlier months as the pay windows read them (readEsnEarlierMonths).
void addToYear(EsnYearToDate& y, const MonthPay& p) {
    y.Vsego += p.Vsego;
    y.Boln += p.Boln;
    y.Pos15 += p.Pos15;
    y.Pos3 += p.Pos3;
    y.Rod += p.Rod;
    y.Srok += p.Srok;
    y.Komp += p.Komp;
    y.Vihod += p.Vihod;
    y.Mat += p.Mat;
    y.Pens += p.Pens;
    y.Death += p.Death;
    y.Travm += p.Travm;
    y.Boln2day += p.Boln2day;
}

void checkCard(const Month& m, const StoredCard& c, const StoredEsn& e) {
    // The card's gross as its totals make it: the month's accruals without the carried remainder.
    SalaryCard card;
    card.Vsego = c.vsegoDoh - c.ostProshMes;
    card.ARENDA_AUTO = c.ispAuto;
    m.compare(Check::CardAndEsn, QStringLiteral("ESN.VSEGO"), e.pay.Vsego, card::esnGross(card));
    m.compare(Check::CardAndEsn, QStringLiteral("ESN.BOLN"), e.pay.Boln, c.blSoc);
    m.compare(Check::CardAndEsn, QStringLiteral("ESN.BOLN2DAY"), e.pay.Boln2day, c.blPr);
    // The tax the statements show withheld (the card's) is the one the cumulative tax subtracts.
    m.compare(Check::CardAndEsn, QStringLiteral("ESN.PODOH"), e.podoh, c.podoh);
}

// The card's pay parts add up to its totals, and its amount to pay with the remainder carried is
// what the totals leave: the card's own arithmetic (card::computeTotals) over its stored parts. A
// card whose parts were changed without its totals (a piece-rate pay or a bonus written alone) is
// found here; the totals' own consequences (its ESN row, its tax) are checked against the row.
void checkCardTotals(const Month& m, const StoredCard& c, const StoredEsn* esn) {
    SalaryCard computed = c.parts;
    // The panel's kinds (leave and child benefits, material aid, contracts …) are accruals of the
    // card kept in its ESN row only.
    if (esn) {
        const MonthPay& p = esn->pay;
        computed.Pos15 = p.Pos15;
        computed.Pos3 = p.Pos3;
        computed.Rod = p.Rod;
        computed.Srok = p.Srok;
        computed.Vihod = p.Vihod;
        computed.Mat = p.Mat;
        computed.Death = p.Death;
        computed.Pens = p.Pens;
        computed.Travm = p.Travm;
        computed.Dogovor = p.Dogovor;
    }
    card::computeTotals(computed);
    m.compare(Check::CardTotals, QStringLiteral("ZP_KARTA.VSEGO_DOH"), c.parts.Vsego_Doh, computed.Vsego_Doh);
    m.compare(Check::CardTotals, QStringLiteral("ZP_KARTA.VSEGO_VICH"), c.parts.Vsego_Vich, computed.Vsego_Vich);
    // Paid and carried together make what the stored totals leave, whether or not rounded.
    const Money left = c.parts.Vsego_Doh - c.parts.Vsego_Vich;
    m.compare(Check::CardTotals, QStringLiteral("ZP_KARTA.SUMMAVID"), c.parts.SummaVid, left - c.parts.Ost_perenos);
}

void checkContributions(const Month& m, const YearData& d, const StoredEsn& e, const ContributionRates& rates,
                        const esn::CardFigures& figures, int month) {
    m.compare(Check::Contributions, QStringLiteral("ESN.") + monthpay::contributionBaseColumn(d.year).toUpper(),
              e.base, figures.contributionBase);
    // Each contribution from the base as stored: a wrong base is one finding, not eleven.
    const Contributions x = ComputeContributions(rates, month, e.base, e.pay.Dogovor, d.esnType);
    const std::pair<const char*, Money Contributions::*> columns[] = {
        {"S14", &Contributions::S14},     {"S12", &Contributions::S12},     {"N2", &Contributions::N2},
        {"S11", &Contributions::S11},     {"N3", &Contributions::N3},       {"FED_B", &Contributions::FED_B},
        {"FFOMC", &Contributions::FFOMC}, {"TFOMC", &Contributions::TFOMC}, {"FCC", &Contributions::FCC},
        {"FCC_NP", &Contributions::FCC_NP}};
    for (const auto& [column, field] : columns)
        m.compare(Check::Contributions, QStringLiteral("ESN.") + QLatin1String(column), e.stored.*field, x.*field);
}

void checkIncomes(const Month& m, const YearData& d, const Key& key, const StoredEsn& e,
                  const esn::CardFigures& figures) {
    static const std::map<QString, StoredIncome> none;
    const auto found = d.incomes.find(key);
    const std::map<QString, StoredIncome>& rows = found == d.incomes.end() ? none : found->second;
    const std::optional<Money> tax = computedTaxFromText(figures.computedTax);

    const auto checkRow = [&](const QString& code, std::optional<Money> expected) {
        const auto row = rows.find(code);
        const QString what = QStringLiteral("ND_DOXN ") + code;
        if (row == rows.end()) {
            if (expected)
                m.add(Check::IncomeRegister, what, kMissing, amount(*expected));
            return;
        }
        if (!expected) {
            m.add(Check::IncomeRegister, what, amount(row->second.income), kMissing);
            return;
        }
        m.compare(Check::IncomeRegister, what + QStringLiteral(" SUMNAC"), row->second.income, *expected);
        if (tax && row->second.tax != *tax)
            m.add(Check::IncomeRegister, what + QStringLiteral(" NALUD"), row->second.tax.toString(0),
                  tax->toString(0));
    };
    // The tax withheld is the row's, in whole roubles as the cumulative tax counts it; it is
    // registered with the pay, the sick-pay row withholds nothing.
    if (const auto pay = rows.find(kIncomePay); pay != rows.end()) {
        const Money withheld = e.podoh.rounded(Money::Step::Rouble, Money::Halves::ToEven);
        if (pay->second.withheld != withheld)
            m.add(Check::IncomeRegister, QStringLiteral("ND_DOXN ") + kIncomePay + QStringLiteral(" UD_REAL"),
                  pay->second.withheld.toString(0), withheld.toString(0));
    }
    // Pay + sick pay + the exempt kinds = the gross: each income as the one rule derives it.
    checkRow(kIncomePay, storedIncome(monthpay::payIncome(e.pay)));
    const Money sick = monthpay::sickIncome(e.pay);
    checkRow(kIncomeSickPay, sick > Money() ? std::optional<Money>(sick) : std::nullopt);
}

void checkDeductions(const Month& m, const YearData& d, const Key& key, const StoredEsn& e) {
    const auto row = d.deductions.find(key);
    if (row == d.deductions.end()) {
        m.add(Check::Deductions, QStringLiteral("ND_LGOT"), kMissing, kPresent);
        return;
    }
    m.compare(Check::Deductions, QStringLiteral("ND_LGOT.VICNP"), row->second.vicnp, e.pay.deductions[0]);
    std::array<int, 16> counts{};
    try {
        counts = deductionCounts(e.pay.deductions, d.deductionValues);
    } catch (const std::runtime_error&) {
        m.add(Check::Deductions, QStringLiteral("SPR_NALOG"), kMissing, QStringLiteral("значение вычета"));
        return;
    }
    for (size_t i = 0; i < counts.size(); ++i)
        if (row->second.counts[i] != counts[i])
            m.add(Check::Deductions, QStringLiteral("ND_LGOT.") + QLatin1String(kCountColumns[i]),
                  QString::number(row->second.counts[i]), QString::number(counts[i]));
}

void checkSources(const Month& m, const YearData& d, const Key& key, const StoredCard& c) {
    const auto hours = d.timesheetHours.find(key);
    m.compare(Check::Sources, QStringLiteral("ZP_KARTA.HOURS"), c.hours,
              hours == d.timesheetHours.end() ? Money() : hours->second);
    const auto pay = d.pieceworkPay.find(key);
    m.compare(Check::Sources, QStringLiteral("ZP_KARTA.SDELNO"), c.sdelno,
              pay == d.pieceworkPay.end() ? Money() : pay->second);
}

bool inSelection(const YearData& d, int month) { return month >= d.firstMonth && month <= d.lastMonth; }

} // namespace

AuditResult auditYear(const YearData& d) {
    AuditResult result;
    std::set<Key> months;
    for (const auto& [key, card] : d.cards)
        if (inSelection(d, key.second))
            months.insert(key);

    // The ESN rows in order of employee and month: the earlier months of each are summed on the way.
    int idn = 0;
    EsnYearToDate earlier;
    EarlierMonths earlierTax;
    for (const auto& [key, e] : d.esn) {
        if (key.first != idn) {
            idn = key.first;
            earlier = {};
            earlierTax = {};
        }
        const int month = key.second;
        if (inSelection(d, month)) {
            months.insert(key);
            const Month m(d, idn, month, result.findings);
            const auto rates = d.rates.find(idn);
            const bool listed = rates != d.rates.end();
            const ContributionRates r = listed ? rates->second : ContributionRates{};
            // The month as either pay window computes it from this row and the earlier ones.
            const esn::CardFigures figures = esn::computeCard(e.pay, earlier, earlierTax, r, d.year, month, d.esnType);
            if (const auto card = d.cards.find(key); card != d.cards.end())
                checkCard(m, card->second, e);
            // Outside the year's list the pay windows find no rates either: that is the finding.
            if (listed)
                checkContributions(m, d, e, r, figures, month);
            else
                m.add(Check::Structure, QStringLiteral("PERSONAL_%1_%2").arg(d.year).arg(d.employer), kMissing,
                      kPresent);
            checkIncomes(m, d, key, e, figures);
            checkDeductions(m, d, key, e);
        }
        addToYear(earlier, e.pay);
        earlierTax.add(monthpay::incomeTaxBase(e.pay), e.podoh);
    }

    for (const auto& [key, card] : d.cards) {
        if (!inSelection(d, key.second))
            continue;
        const Month m(d, key.first, key.second, result.findings);
        const auto esn = d.esn.find(key);
        checkCardTotals(m, card, esn == d.esn.end() ? nullptr : &esn->second);
        checkSources(m, d, key, card);
        if (!d.esn.count(key))
            m.add(Check::Structure, QStringLiteral("ESN"), kMissing, kPresent);
        if (!d.loggedCards.count(key))
            m.add(Check::Structure, QStringLiteral("ZP_KARTA_LOG"), kMissing, kPresent);
    }
    for (const auto& [key, rows] : d.incomes)
        if (inSelection(d, key.second) && !d.cards.count(key))
            Month(d, key.first, key.second, result.findings)
                .add(Check::Structure, QStringLiteral("ZP_KARTA"), kMissing, kPresent);
    for (const YearData::LateLogRow& row : d.lateLogRows)
        if (inSelection(d, row.month))
            Month(d, row.idn, row.month, result.findings)
                .add(Check::ClosedMonth, row.table, row.written.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                     QStringLiteral("до ") + row.closedBy.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    for (int person : d.withoutPersExt)
        Month(d, person, 0, result.findings).add(Check::Structure, QStringLiteral("PERS_EXT"), kMissing, kPresent);

    result.employeeMonths = int(months.size());
    std::stable_sort(result.findings.begin(), result.findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.idn, a.month, a.check) < std::tie(b.idn, b.month, b.check);
    });
    return result;
}

} // namespace audit
