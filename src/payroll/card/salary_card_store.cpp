#include "payroll/card/salary_card_store.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "data/TDM.h"
#include "data/helpers/calendar.h"
#include "core/machine.h"
#include "data/helpers/month_checks.h"
#include "data/helpers/stored_row.h"
#include "data/sql_names.h"
#include "data/working_period.h"
#include "taxes/income_tax_store.h"
#include "payroll/timesheet/timesheet_store.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_card/esn_card_store.h"
#include "taxes/esn_month_store.h"
#include "piecework/piece_rules.h"

#include <QDateTime>

namespace {

// Brigades 1 … 5 share the rates of brigade 1.
constexpr int kFirstBrigadeOfOwnRates = 6;
const QString kExtraBonusGroup = QStringLiteral("премия");

Money money(const fb::Value& v) { return Money::fromDouble(v.toDouble()); }

// Amounts are stored with two decimals, as the card shows them.
fb::Value stored(Money m) { return card::kopecks(m).toDouble(); }
fb::Value flag(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }
// A flag column: anything but "N" (NULL included) means the amount was typed by hand.
bool manual(const fb::Value& v) { return v.toString().trimmed() != u"N"; }

QDate firstDay(const CardKey& k) { return QDate(k.year, k.month, 1); }
QDate lastDay(const CardKey& k) { return QDate(k.year, k.month, DaysInMonth(k.month, k.year, 28)); }
// Bonus groups are taken as valid on the 10th of the month.
QDate bonusDay(const CardKey& k) { return piecework::bonusDay(k.year, k.month); }

// A date of the card's month as a bound value. A year and month that make no date (the window
// always has a working month; other callers may not) are said with `failure` and bind NULL: the
// reading goes on, nothing matches and the amounts read as 0.
fb::Value monthDate(const QDate& date, const QString& failure = {}) {
    if (date.isValid())
        return date;
    if (!failure.isEmpty())
        Dialogs::current().message(failure);
    return nullptr;
}

// The amounts a stored card keeps and gives back as they are. The carry-over, the piece-rate pay,
// the bank payments and the norm figures are not among them: they are re-read or recomputed.
struct StoredAmount {
    const char* column;
    Money SalaryCard::*field;
};
constexpr StoredAmount kStoredAmounts[] = {
    {"POVREM", &SalaryCard::Povrem},          {"HOURS", &SalaryCard::Hours},
    {"SRSDELNO", &SalaryCard::SrSdelno},      {"SOVMESH", &SalaryCard::Sovmesh},
    {"GOSOB", &SalaryCard::GosOb},            {"KOMPOTP", &SalaryCard::KompOtp},
    {"UCHEN", &SalaryCard::Uchen},            {"UCHOTP", &SalaryCard::UchOtp},
    {"DOPVIH", &SalaryCard::DopVih},          {"SUMPREM", &SalaryCard::SumPrem},
    {"BL_PR", &SalaryCard::Bl_pr},            {"BL_SOC", &SalaryCard::BL_soc},
    {"PREM_BL", &SalaryCard::Prem_BL},        {"PREM_PROCH", &SalaryCard::Prem_Proch},
    {"NOCH", &SalaryCard::Noch},              {"SVERHUR", &SalaryCard::SverhUr},
    {"PROSTOY", &SalaryCard::Prostoy},        {"OTP_TEK", &SalaryCard::Otp_tek},
    {"OTP_BUD", &SalaryCard::Otp_bud},        {"VSEGO_DOH", &SalaryCard::Vsego_Doh},
    {"PODOH", &SalaryCard::Podoh},            {"PROF", &SalaryCard::Prof},
    {"ISP_DOK", &SalaryCard::Isp_dok},        {"PROCH1", &SalaryCard::Proch1},
    {"PROCH2", &SalaryCard::Proch2},          {"OSTATOK", &SalaryCard::Ostatok},
    {"VSEGO_VICH", &SalaryCard::Vsego_Vich},  {"SUMMAVID", &SalaryCard::SummaVid},
    {"OST_PERENOS", &SalaryCard::Ost_perenos}, {"VREDNOST", &SalaryCard::Vrednost},
    {"PROBEG", &SalaryCard::Probeg},          {"CLASSNOST", &SalaryCard::Classnost},
    {"PREM1", &SalaryCard::Prem1},            {"PRAZD_HOURS", &SalaryCard::Prazd_hours},
    {"PRAZD_DNI", &SalaryCard::Prazd_dni},    {"POL_KASSA", &SalaryCard::Pol_Kassa},
    {"PREM2", &SalaryCard::Prem2},            {"POL_KASSA_AVANS", &SalaryCard::Pol_kassa_avans},
    {"PO_DOGOVORU", &SalaryCard::Po_dogovoru}, {"UD_ERROR", &SalaryCard::Ud_Error},
    {"DOP_PREM", &SalaryCard::Prem_DOP},      {"ISP_AUTO", &SalaryCard::ARENDA_AUTO},
};

// A row of a fetched table, read by column name.
struct RowReader {
    const fb::Table& table;
    const fb::Row& row;
    const fb::Value& operator[](const char* column) const {
        static const fb::Value null;
        const int i = table.column(QString::fromLatin1(column));
        return i < 0 ? null : row[size_t(i)];
    }
};

// The card as it was stored, its computed fields included.
void loadStoredCard(SalaryCard& c, const RowReader& r) {
    for (const StoredAmount& a : kStoredAmounts)
        c.*a.field = money(r[a.column]);
    c.ProcNV = money(r["PROCNV"]);
    c.Normohours = money(r["NORMOHOURS"]);
    c.ProcPrem = int(r["PROCPREM"].toInt());
    c.RabDays = int(r["RAB_DAYS"].toInt());
    c.VsegoMonth = c.Vsego_Doh - money(r["OSTPROSHMES"]);
    c.Check_Prem = manual(r["PREM_PERS"]);
    c.Check_Prem_Boln = manual(r["PREM_BOLN"]);
    c.Check_Dop = manual(r["DOP_PREM_HAND"]);
    c.Rounded = card::savedRounded(c);
}

struct Employee {
    QString fio;
    int brigade = 0;
    QString brigadeName;
    EmployeeForRates forRates;
    int taxRegime = 0;
    int esnType = 0;
};

Employee readEmployee(TDM& dm, const CardKey& k) {
    const QString brigade = checkedName(QStringLiteral("brigada%1").arg(k.employer));
    const fb::Table t = dm.fetchKept(
        QStringLiteral("select p.fam, p.ima, p.otch, p.pol, p.date_roj, p.") + brigade +
            QStringLiteral(", e.is_invalid, e.upr_nalog, b.naim, r.type_nalog, r.idn_esn from personal p"
                           " left join pers_ext e on e.idn=p.idn and e.god=?"
                           " left join spr_brig b on b.rabotodat=? and b.idn=p.") +
            brigade + QStringLiteral(" left join rabotodat r on r.idn=? where p.idn=?"),
        {k.year, k.employer, k.employer, k.idn});
    Employee e;
    if (t.rows.empty())
        return e;
    const fb::Row& r = t.rows[0];
    e.fio = QStringList{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed()}.join(u' ');
    e.brigade = int(r[5].toInt());
    e.forRates = {r[3].toString().trimmed(), r[4].toDate(), r[6].toString(), r[7].toString()};
    e.brigadeName = r[8].toString().trimmed();
    e.taxRegime = int(r[9].toInt());
    e.esnType = int(r[10].toInt());
    return e;
}

// The bonus groups the card uses, read at once: whether a sick-leave bonus group is still valid
// in the month, its percentage on the 10th (the one lookup the piece-work recalculations share),
// and the divisor of the additional bonus.
void readBonusGroups(TDM& dm, const CardKey& k, OpenedCard& opened) {
    const fb::Table t = dm.fetchKept(
        QStringLiteral("select naim, proc, date_begin, date_end, id from spr_type_artikul"
                       " where naim like ? or naim like ? order by id"),
        {u'%' + piecework::kSickBonusGroupMark + u'%', u'%' + kExtraBonusGroup + u'%'});
    const QDate first = firstDay(k);
    if (!first.isValid())
        Dialogs::current().message(QStringLiteral("Ошибка преобразования даты"));
    std::vector<piecework::BonusGroup> groups;
    bool divisorFound = false;
    for (const fb::Row& r : t.rows) {
        const QString name = r[0].toString();
        const QDate begin = r[2].toDate(), end = r[3].toDate();
        if (name.contains(piecework::kSickBonusGroupMark)) {
            if (end.isValid() && end >= first)
                opened.sickBonusAvailable = true;
            groups.push_back({int(r[4].toInt()), name, int(r[1].toInt()), begin, end});
        }
        if (name.contains(kExtraBonusGroup) && !divisorFound && end.isValid() && end >= first) {
            opened.sources.extraBonusDivisor = int(r[1].toInt());
            divisorFound = true;
        }
    }
    opened.sources.sickBonusPercent = piecework::sickLeaveBonusPercent(groups, k.year, k.month);
}

} // namespace

namespace {

using Fetch = std::function<fb::Table(const QString&, const fb::Params&)>;

PieceRateFigures pieceRateFigures(const Fetch& fetch, const CardKey& k) {
    const fb::Value tenth = monthDate(bonusDay(k));
    const fb::Value first = monthDate(firstDay(k), QStringLiteral("Ошибка в дате первого дня."));
    // One request for the three sums: the month's output, its bonus and its bank payments.
    const fb::Row r =
        fetch(
              QStringLiteral(
                  "select"
                  " (select sum(a.zp_rasch) from sdelno a where a.idn=? and a.god=? and a.mes=? and a.rab=?),"
                  " (select sum(a.sum_vir * b.norma) from sdelno a left join spr_artikul b on a.art=b.idn"
                  "   where a.idn=? and a.god=? and a.mes=? and a.rab=?),"
                  // Each article's pay earns the percentage of its bonus group valid on the 10th.
                  " (select sum(a.zp_rasch * c.proc / 100) from sdelno a, spr_artikul b, spr_type_artikul c"
                  "   where a.art=b.idn and b.tp=c.id and a.idn=? and a.god=? and a.mes=?"
                  "   and c.date_begin<=? and c.date_end>=? and a.rab=?),"
                  " (select sum(summa) from sberbank where idn=? and data>=? and data<=? and rabotodat=?),"
                  " (select sum(summa) from sberbank where idn=? and data>=? and data<=? and rabotodat=?"
                  "   and opisanie like ?)"
                  " from rdb$database"),
              {k.idn, k.year, k.month, k.employer, k.idn, k.year, k.month, k.employer, k.idn, k.year, k.month, tenth,
               tenth, k.employer, k.idn, first, monthDate(lastDay(k)), k.employer, k.idn, first,
               monthDate(lastDay(k)), k.employer, QStringLiteral("%Аванс%")})
            .rows.at(0);
    PieceRateFigures f;
    f.pay = money(r[0]);
    f.normSeconds = money(r[1]);
    f.pieceworkBonus = money(r[2]);
    f.bankAdvance = money(r[4]);
    f.bankPaid = money(r[3]) - f.bankAdvance;
    return f;
}

} // namespace

PieceRateFigures readPieceRateFigures(TDM& dm, const CardKey& k) {
    return pieceRateFigures([&dm](const QString& sql, const fb::Params& p) { return dm.fetchKept(sql, p); }, k);
}

PieceRateFigures readPieceRateFigures(UnitOfWork& u, const CardKey& k) {
    return pieceRateFigures([&u](const QString& sql, const fb::Params& p) { return u.selectKept(sql, p); }, k);
}

void applyPieceRateFigures(SalaryCard& card, CardSources& sources, const PieceRateFigures& f) {
    card.Sdelno = f.pay;
    card.Pol_tek = f.bankPaid;
    card.Avans = f.bankAdvance;
    sources.normSeconds = f.normSeconds;
    sources.pieceworkBonus = f.pieceworkBonus;
    card::computeNormFulfilment(card, f.normSeconds);
}

OpenedCard openSalaryCard(TDM& dm, const CardKey& k) {
    OpenedCard o;
    SalaryCard& c = o.card;
    CardSources& s = o.sources;
    s.year = k.year;
    s.month = k.month;

    const Employee e = readEmployee(dm, k);
    o.fio = e.fio;
    o.brigadeLabel =
        (e.brigade < kFirstBrigadeOfOwnRates ? QStringLiteral("1") : QString::number(e.brigade)) +
        QStringLiteral(" (1=1..5)");
    o.disabled = monthFlag(e.forRates.isInvalid, k.month) != QChar() && monthFlag(e.forRates.isInvalid, k.month) != u'0';
    s.seamstresses = e.brigadeName == card::kSeamstresses;
    s.esnType = e.esnType;
    s.rates = FindContributionRates(dm, e.forRates, k.year, e.taxRegime);
    readBonusGroups(dm, k, o);

    // The month's card and the previous month's (December of the year before for January), whose
    // remainder is carried into this one.
    const int prevYear = k.month == 1 ? k.year - 1 : k.year;
    const int prevMonth = k.month == 1 ? 12 : k.month - 1;
    const fb::Table cards = dm.fetchKept(
        QStringLiteral("select * from zp_karta where idn=? and rabotodat=? and ((god=? and mes=?) or (god=? and mes=?))"),
        {k.idn, k.employer, k.year, k.month, prevYear, prevMonth});
    const PieceRateFigures figures = readPieceRateFigures(dm, k);
    c.Hours = Money::fromRoubles(timesheet::cardHours(dm, k.idn, k.year, k.month));
    applyPieceRateFigures(c, s, figures);
    for (const fb::Row& row : cards.rows) {
        const RowReader r{cards, row};
        if (r["GOD"].toInt() == k.year && r["MES"].toInt() == k.month) {
            o.stored = true;
            o.storedRow.card.values = row;
            loadStoredCard(c, r);
        } else {
            c.OstProshMes = money(r["OST_PERENOS"]);
        }
    }

    // Read before the amounts: a save between the two reads then shows as a change at posting
    // rather than passing unnoticed.
    o.storedRow.esn = readStoredRow(dm, esn::esnRowKey(k.idn, k.year, k.month, k.employer));
    const EsnMonthContext esnRows = readEsnMonthContext(dm, k.idn, k.year, k.month, k.employer);
    if (const std::optional<EsnMonthAmounts>& esn = esnRows.month) {
        o.esnStored = true;
        c.Vsego = esn->Vsego;
        c.Boln = esn->Boln;
        c.Pos15 = esn->Pos15;
        c.Pos3 = esn->Pos3;
        c.Rod = esn->Rod;
        c.Srok = esn->Srok;
        c.Komp = esn->Komp;
        c.Vihod = esn->Vihod;
        c.Mat = esn->Mat;
        c.Pens = esn->Pens;
        c.Death = esn->Death;
        c.Travm = esn->Travm;
        c.Dogovor = esn->Dogovor;
        c.Boln2day = esn->Boln2day;
        c.DopVih2 = esn->DopVih;
        c.deductions = esn->deductions;
    } else {
        c.deductions = esnRows.previousDeductions;
    }
    c.VsegoY = esnRows.earlier.Vsego;
    s.earlier = esnRows.earlierTax;
    s.earlierIncome = monthpay::incomeBeforeDeductions(esnRows.earlier);

    if (o.stored) {
        // What the card shows is what one recomputation gives: the clerk sees now, not after the
        // first field left, where the current sources moved the stored figures.
        const SalaryCard stored = c;
        card::recompute(c, s);
        o.changedFields = card::changedOnOpening(stored, c);
    }

    o.monthClosed = IsMonthClosed(dm, QStringLiteral("zp_karta"), k.year, k.month, k.employer);
    o.deductionHints = deductionHints(dm, k.year);
    return o;
}

namespace {

// The card's row of ZP_KARTA, in the table's column order up to UD_ERROR and after it.
struct CardRow {
    fb::Params head; // IDN … UD_ERROR
    fb::Params tail; // DOP_PREM, ISP_AUTO, DOP_PREM_HAND
};

CardRow cardRow(const CardKey& k, const SalaryCard& c) {
    CardRow r;
    r.head = {k.idn,         k.year,          k.month,         stored(c.OstProshMes), stored(c.Sdelno),
              stored(c.Povrem), stored(c.Hours), stored(c.ProcNV), stored(c.SrSdelno), stored(c.Sovmesh),
              stored(c.GosOb), stored(c.KompOtp), stored(c.Uchen), stored(c.UchOtp), stored(c.DopVih),
              c.ProcPrem,    stored(c.SumPrem), stored(c.Bl_pr), stored(c.BL_soc), stored(c.Prem_BL),
              stored(c.Prem_Proch), stored(c.Noch), stored(c.SverhUr), stored(c.Prostoy), stored(c.Otp_tek),
              stored(c.Otp_bud), stored(c.Vsego_Doh), stored(c.Pol_tek), stored(c.Avans), stored(c.Podoh),
              stored(c.Prof), stored(c.Isp_dok), stored(c.Proch1), stored(c.Proch2), stored(c.Ostatok),
              stored(c.Vsego_Vich), stored(c.SummaVid), stored(c.Ost_perenos), stored(c.Normohours),
              0.0, // DOLG: no longer kept
              k.employer,    stored(c.Vrednost), stored(c.Probeg), stored(c.Classnost), stored(c.Prem1),
              stored(c.Prazd_hours), stored(c.Prazd_dni), stored(c.Pol_Kassa), stored(c.Prem2),
              flag(c.Check_Prem), flag(c.Check_Prem_Boln), stored(c.Pol_kassa_avans), c.RabDays,
              stored(c.Po_dogovoru), stored(c.Ud_Error)};
    r.tail = {stored(c.Prem_DOP), stored(c.ARENDA_AUTO), flag(c.Check_Dop)};
    return r;
}

QString placeholders(size_t n) {
    QStringList marks;
    for (size_t i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

QString describe(const QString& sql, const fb::Params& params) {
    QStringList values;
    for (const fb::Value& v : params)
        values << (v.isNull() ? QStringLiteral("null") : v.toString());
    return sql + QStringLiteral(" -- ") + values.join(QStringLiteral(", "));
}

// The ESN columns the card owns. The days of sick leave and unpaid leave, the sick-leave and
// vacation calculation figures and the other columns of the social-tax windows are theirs: a
// re-saved card keeps them (a new row starts them at zero). Accident insurance and the
// contribution base depend on the amounts the card changes: the card writes them, the base into
// the column the year's readers take it from.
QString esnCardColumns(int year) {
    return QStringLiteral(
               "idn,god,mes,rabotodat,vsego,boln,pos15,pos3,rod,srok,komp,vihod,mat,death,pens,s14,s12,n2,s11,n3,"
               "fed_b,ffomc,tfomc,fcc,travm,dogovor,boln2day,dopvih,podoh,c103,c108,c109,c110,c111,c114,c115,c116,"
               "c117,c118,c119,c120,c121,c122,c123,c124,c125,fcc_np,") +
           checkedName(monthpay::contributionBaseColumn(year));
}
const QString kEsnLogColumns = QStringLiteral(
    "idn,vsego,boln,pos15,pos3,rod,srok,komp,vihod,mat,death,pens,s14,s12,n2,s11,n3,fed_b,ffomc,tfomc,fcc,"
    "travm,daysboln,daysnozp,d_b,s_b,d_o,s_o,dogovor,boln2day,dopvih,god,mes,rabotodat,c103,c108,c109,c110,c111,"
    "podoh,c114,c115,c116,c117,c118,c119,c120,c121,c122,c123,c124,c125");

fb::Params esnRow(const CardKey& k, const SalaryCard& c, const Contributions& x) {
    fb::Params p{k.idn,           k.year,         k.month,         k.employer,      stored(card::esnGross(c)),
                 stored(c.Boln),  stored(c.Pos15), stored(c.Pos3), stored(c.Rod),   stored(c.Srok),
                 stored(c.Komp),  stored(c.Vihod), stored(c.Mat),  stored(c.Death), stored(c.Pens),
                 stored(x.S14),   stored(x.S12),  stored(x.N2),    stored(x.S11),   stored(x.N3),
                 stored(x.FED_B), stored(x.FFOMC), stored(x.TFOMC), stored(x.FCC),  stored(c.Travm),
                 stored(c.Dogovor), stored(c.Boln2day), stored(c.DopVih2), stored(c.Podoh)};
    for (const Money& d : c.deductions)
        p.push_back(stored(d));
    p.push_back(stored(x.FCC_NP));
    p.push_back(stored(card::contributionBase(c, k.year)));
    return p;
}

} // namespace

namespace {

// The month's income-tax registers of the card: the pay and sick-pay incomes and the deduction
// counts. A card re-saved without sick pay leaves no sick-pay income of the month behind.
void writeRegisters(UnitOfWork& u, const CardKey& k, const SalaryCard& c, const CardPreview& preview) {
    bool sickPay = false;
    for (const card::IncomeRow& income : card::incomeRows(c)) {
        writeIncomeRow(u, k.idn, preview.taxText, income.code, income.withheld, income.income, k.year, k.month,
                       k.employer);
        sickPay = sickPay || income.code == kIncomeSickPay;
    }
    if (!sickPay)
        removeIncomeRow(u, k.idn, kIncomeSickPay, k.year, k.month, k.employer);
    writeDeductionCounts(u, k.idn, c.deductions, k.year, k.month, k.employer);
}

} // namespace

RowKey cardRowKey(const CardKey& k) {
    return {QStringLiteral("zp_karta"), QStringLiteral("idn=? and god=? and mes=? and rabotodat=?"),
            {k.idn, k.year, k.month, k.employer}};
}

CardRowsAsOpened readCardRows(TDM& dm, const CardKey& k) {
    return {readStoredRow(dm, cardRowKey(k)), readStoredRow(dm, esn::esnRowKey(k.idn, k.year, k.month, k.employer))};
}

namespace {

// Which of the rows a card opened on was saved elsewhere since.
enum class ChangedRow { None, Card, Esn };

// The card's statement: the month's row replaced. Every column is given, so updating a stored
// row leaves what a delete and an insert would, and keeps the row where it is (its index entries
// stay as they are, so the commit writes fewer pages).
QString cardReplaceSql(size_t columns) {
    return QStringLiteral("update or insert into zp_karta values(") + placeholders(columns) +
           QStringLiteral(") matching (idn,god,mes,rabotodat)");
}

fb::Params allColumns(const CardRow& row) {
    fb::Params all = row.head;
    all.insert(all.end(), row.tail.begin(), row.tail.end());
    return all;
}

// The posting; with `opened`, only while the stored card and the month's ESN row are still the
// ones the window opened (`changed` tells which was not, and then nothing is written).
MonthWrite post(TDM& dm, const CardKey& k, const SalaryCard& c, const CardPreview& preview,
                const CardRowsAsOpened* opened, ChangedRow& changed) {
    QString trace;
    const MonthWrite result = writeUnlessClosed(
        dm, {QStringLiteral("zp_karta"), k.year, k.month, k.employer},
        [&](UnitOfWork& u) {
            // Read in the unit that writes: a save of the other workstation either committed
            // before (and is seen here) or waits on this unit's row lock and fails. The card's
            // own row first: when both moved, the clerk is told who saved the card.
            if (opened && readStoredRow(u, cardRowKey(k)) != opened->card) {
                changed = ChangedRow::Card;
                return;
            }
            if (opened && esn::esnRowChangedSince(u, k.idn, k.year, k.month, k.employer, opened->esn)) {
                changed = ChangedRow::Esn;
                return;
            }
            trace = writeCardRows(u, k, c, preview);
        },
        kCardSaveFailed);
    // Every card written is traced in the error log with its values. The log is no part of the
    // posting: it is written once the outcome is known, and a log that cannot be written changes
    // nothing of it.
    if (!trace.isEmpty())
        WriteErrorLog(trace);
    return result;
}

} // namespace

QString writeCardRows(UnitOfWork& u, const CardKey& k, const SalaryCard& c, const CardPreview& preview) {
    const fb::Params key{k.idn, k.year, k.month, k.employer};
    const CardRow row = cardRow(k, c);
    const fb::Params all = allColumns(row);
    const QString replace = cardReplaceSql(all.size());
    u.execKept(replace, all);

    fb::Params logged = row.head;
    logged.push_back(QDateTime::currentDateTime());
    logged.push_back(ComputerName());
    logged.insert(logged.end(), row.tail.begin(), row.tail.end());
    u.execKept(QStringLiteral("insert into zp_karta_log values(") + placeholders(logged.size()) + u')', logged);

    const QString esnColumns = esnCardColumns(k.year);
    u.execKept(QStringLiteral("update or insert into esn (") + esnColumns + QStringLiteral(") values(") +
                   placeholders(size_t(esnColumns.count(u',') + 1)) +
                   QStringLiteral(") matching (idn,god,mes,rabotodat)"),
               esnRow(k, c, preview.contributions));
    u.execKept(QStringLiteral("update esn set daysboln=coalesce(daysboln,0), daysnozp=coalesce(daysnozp,0),"
                              " d_b=coalesce(d_b,0), s_b=coalesce(s_b,0), d_o=coalesce(d_o,0),"
                              " s_o=coalesce(s_o,0) where idn=? and god=? and mes=? and rabotodat=?"),
               key);
    fb::Params logKey{QDateTime::currentDateTime(), ComputerName()};
    logKey.insert(logKey.end(), key.begin(), key.end());
    u.execKept(QStringLiteral("insert into esn_log (") + kEsnLogColumns + QStringLiteral(",data,comp) select ") +
                   kEsnLogColumns + QStringLiteral(",cast(? as timestamp),cast(? as varchar(64)) from esn"
                                                   " where idn=? and god=? and mes=? and rabotodat=?"),
               logKey);

    writeRegisters(u, k, c, preview);
    return describe(replace, all);
}

MonthWrite postSalaryCard(TDM& dm, const CardKey& k, const SalaryCard& c, const CardPreview& preview) {
    ChangedRow changed = ChangedRow::None;
    return post(dm, k, c, preview, nullptr, changed);
}

CardPosting postOpenedSalaryCard(TDM& dm, const CardKey& k, const SalaryCard& c, const CardPreview& preview,
                                 const CardRowsAsOpened& opened) {
    CardPosting posting;
    ChangedRow changed = ChangedRow::None;
    posting.outcome = post(dm, k, c, preview, &opened, changed);
    if (posting.outcome != MonthWrite::Written)
        return posting;
    if (changed == ChangedRow::Card) {
        posting.changedElsewhere = true;
        posting.lastWrite = readLastWrite(dm, QStringLiteral("zp_karta_log"), cardRowKey(k));
    }
    posting.esnChangedElsewhere = changed == ChangedRow::Esn;
    return posting;
}

SalaryCard storedCard(const fb::Table& table, const fb::Row& row) {
    const RowReader r{table, row};
    SalaryCard c;
    loadStoredCard(c, r);
    // The figures a card re-reads when it opens, as this row stored them.
    c.OstProshMes = money(r["OSTPROSHMES"]);
    c.Sdelno = money(r["SDELNO"]);
    c.Pol_tek = money(r["POL_TEK"]);
    c.Avans = money(r["AVANS"]);
    return c;
}

std::optional<Money> readCardPayable(TDM& dm, const CardKey& k) {
    const fb::Table t = dm.fetchKept(
        QStringLiteral("select summavid from zp_karta where idn=? and god=? and mes=? and rabotodat=?"),
        {k.idn, k.year, k.month, k.employer});
    if (t.rows.empty())
        return std::nullopt;
    return card::kopecks(money(t.rows[0][0]));
}

QMap<int, Money> readMonthPayables(TDM& dm, int year, int month, int employer) {
    QMap<int, Money> payables;
    for (const fb::Row& r :
         dm.fetchKept(QStringLiteral("select idn, summavid from zp_karta where god=? and mes=? and rabotodat=?"),
                      {year, month, employer})
             .rows)
        payables.insert(int(r[0].toInt()), card::kopecks(money(r[1])));
    return payables;
}

namespace {

// Whether the card row about to be written differs from the stored one: amounts to the kopeck,
// flags and whole numbers as written (a NULL reads as 0 or as an empty flag).
bool cardRowDiffers(const fb::Params& written, const fb::Row& stored) {
    if (written.size() != stored.size())
        return true;
    for (size_t i = 0; i < written.size(); ++i) {
        const fb::Value& w = written[i];
        const fb::Value& s = stored[i];
        if (w.isText() || s.isText()) {
            if (w.toString().trimmed() != s.toString().trimmed())
                return true;
        } else if (card::kopecks(Money::fromDouble(w.toDouble())) != card::kopecks(Money::fromDouble(s.toDouble()))) {
            return true;
        }
    }
    return false;
}

Money wholeRoubles(Money m) { return m.rounded(Money::Step::Rouble, Money::Halves::ToEven); }

// The computed tax the month's register holds (NALUD of the pay income), none without a row.
std::optional<Money> registeredTax(UnitOfWork& u, const CardKey& k) {
    const fb::Table t = u.selectKept(
        QStringLiteral("select nalud from nd_doxn where idn=? and god=? and mes=? and kodnac=? and rabotodat=?"),
        {k.idn, k.year, k.month, kIncomePay, k.employer});
    if (t.rows.empty() || t.rows[0][0].isNull())
        return std::nullopt;
    return money(t.rows[0][0]);
}

} // namespace

RepostedCard repostStoredCard(TDM& dm, UnitOfWork& u, const CardKey& k, const RepostOptions& options) {
    using Outcome = RepostedCard::Outcome;
    // Opened through browsing, as the window opens it: what the unit has not written is read as
    // committed. The month's output, which the caller's unit may have rewritten, is read again
    // through the unit below.
    OpenedCard opened = openSalaryCard(dm, k);
    if (!opened.stored)
        return {Outcome::NoCard, {}};
    if (!opened.sources.rates.found)
        return {Outcome::NoRates, {}};
    if (readStoredRow(u, cardRowKey(k)) != opened.storedRow.card ||
        esn::esnRowChangedSince(u, k.idn, k.year, k.month, k.employer, opened.storedRow.esn))
        return {Outcome::ChangedElsewhere, {}};

    SalaryCard& c = opened.card;
    applyPieceRateFigures(c, opened.sources, readPieceRateFigures(u, k));
    if (options.clearBonusPercent)
        c.ProcPrem = 0;
    CardPreview preview = card::recompute(c, opened.sources);
    const std::optional<Money> registered = registeredTax(u, k);
    const Money computed = computedTaxFromText(preview.taxText).value_or(Money());
    if (registered && wholeRoubles(*registered) == wholeRoubles(c.Podoh)) {
        // The month withheld what it computed: it goes on withholding the computed tax.
        c.Podoh = computed > Money() ? wholeRoubles(computed) : Money();
        preview = card::recompute(c, opened.sources);
    }
    const bool taxMoved = !registered || wholeRoubles(*registered) != wholeRoubles(computed);
    if (!taxMoved && opened.storedRow.card.values &&
        !cardRowDiffers(allColumns(cardRow(k, c)), *opened.storedRow.card.values))
        return {Outcome::Unchanged, {}};
    return {Outcome::Written, writeCardRows(u, k, c, preview)};
}

std::vector<int> laterPostedMonths(TDM& dm, const CardKey& k) {
    std::vector<int> months;
    for (const fb::Row& r :
         dm.fetchKept(QStringLiteral("select mes from zp_karta where idn=? and god=? and mes>? and rabotodat=?"
                                     " order by mes"),
                      {k.idn, k.year, k.month, k.employer})
             .rows)
        months.push_back(int(r[0].toInt()));
    return months;
}

LaterMonthsRepost repostLaterMonths(TDM& dm, const CardKey& k) {
    LaterMonthsRepost result;
    for (int month : laterPostedMonths(dm, k)) {
        const CardKey key{k.idn, k.year, month, k.employer};
        bool closed = false;
        RepostedCard reposted;
        try {
            dm.runUnitOrThrow([&](UnitOfWork& u) {
                closed = IsMonthClosed(u, QStringLiteral("zp_karta"), key.year, key.month, key.employer);
                if (!closed)
                    reposted = repostStoredCard(dm, u, key);
            });
        } catch (const std::exception& e) {
            result.stoppedAt = month;
            result.stopReason = RepostedCard::Outcome::Written;
            result.error = QString::fromUtf8(e.what());
            return result;
        }
        if (!reposted.trace.isEmpty())
            WriteErrorLog(reposted.trace);
        if (closed) {
            result.closed.push_back(month);
            continue;
        }
        switch (reposted.outcome) {
        case RepostedCard::Outcome::Written:
            result.written.push_back(month);
            break;
        case RepostedCard::Outcome::Unchanged:
        case RepostedCard::Outcome::NoCard: // removed meanwhile: nothing to follow
            result.unchanged.push_back(month);
            break;
        case RepostedCard::Outcome::NoRates:
        case RepostedCard::Outcome::ChangedElsewhere:
            result.stoppedAt = month;
            result.stopReason = reposted.outcome;
            return result;
        }
    }
    return result;
}

namespace {

QString monthList(const std::vector<int>& months) {
    QStringList names;
    for (int m : months)
        names << monthName(m);
    return names.join(QStringLiteral(", "));
}

} // namespace

QString laterMonthsText(const LaterMonthsRepost& r) {
    QStringList lines;
    if (!r.written.empty())
        lines << QStringLiteral("Проведены заново: %1.").arg(monthList(r.written));
    if (!r.unchanged.empty())
        lines << QStringLiteral("Без изменений: %1.").arg(monthList(r.unchanged));
    if (!r.closed.empty())
        lines << QStringLiteral("Закрыты и не изменены: %1.").arg(monthList(r.closed));
    if (!r.complete()) {
        QString why;
        switch (r.stopReason) {
        case RepostedCard::Outcome::NoRates:
            why = QStringLiteral("не найден тариф страховых взносов");
            break;
        case RepostedCard::Outcome::ChangedElsewhere:
            why = QStringLiteral("карточку в это время сохранили на другом рабочем месте");
            break;
        default:
            why = r.error;
            break;
        }
        lines << QStringLiteral("Карточка за %1 не проведена (%2); следующие месяцы не пересчитаны.")
                     .arg(monthName(r.stoppedAt), why);
    }
    return lines.join(QStringLiteral("\r\n"));
}
