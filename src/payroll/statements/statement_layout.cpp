/*
 * Turns statement cards into where things go on the spreadsheet forms, without touching a
 * spreadsheet or database. Static tables map each amount column, or pay-sheet line, to one or more
 * card fields, read through `k` or through `e` when flagged as social tax, and the per-form
 * functions sum them and add per-row formulas. Separate pure functions place rows: the single page
 * break of the full statement, brigade blocks of the summary, and pay-sheet blocks grown to fit
 * their lines. They also tally timesheet entries by day and total grouping rows by accounting
 * group.
 */
#include "payroll/statements/statement_layout.h"

#include "core/text.h"

#include <algorithm>
#include <set>

namespace statements {

namespace {


// "=SUM(I7:AQ7)-K7" from a pattern with {n} for the row number.
QString rowFormula(const char* pattern, int row) {
    // `row` is 0-based while the spreadsheet numbers rows from 1, so row 6 with
    // "=SUM(I{n}:AQ{n})-K{n}" gives "=SUM(I7:AQ7)-K7".
    return QString::fromLatin1(pattern).replace(QStringLiteral("{n}"), QString::number(row + 1));
}

// An amount column of the full statement: up to three card or social-tax columns added.
struct Source {
    // 0-based column index: 7 is H, 57 is BF.
    int column;
    // When true the fields are read from the card's social-tax side (`e`), otherwise from the card
    // itself (`k`).
    bool esn;
    // Unlisted trailing entries are null after aggregate initialisation; `sum` skips them.
    const char* fields[3];
};

// Columns H…BF but the formulas, AM, and Y (which depends on the bonus).
const Source kStatementSources[] = {
    {7, false, {"OSTPROSHMES"}}, {8, false, {"SDELNO"}},    {9, false, {"POVREM"}},
    {10, false, {"HOURS"}},      {11, false, {"PREM1"}},    {12, false, {"PREM2"}},
    {13, false, {"SRSDELNO"}},   {14, false, {"SOVMESH"}},  {15, false, {"GOSOB"}},
    {16, false, {"KOMPOTP"}},    {17, false, {"UCHEN"}},    {18, false, {"UCHOTP"}},
    {19, false, {"DOPVIH"}},     {20, true, {"VIHOD"}},     {21, false, {"SUMPREM"}},
    {22, false, {"BL_PR"}},      {23, false, {"BL_SOC"}},   {25, true, {"POS15", "POS3"}},
    {26, true, {"ROD"}},         {27, true, {"SROK"}},      {28, true, {"MAT", "DEATH", "TRAVM"}},
    {29, false, {"PREM_PROCH"}}, {30, false, {"NOCH"}},     {31, false, {"SVERHUR"}},
    {32, false, {"PROSTOY"}},    {33, false, {"OTP_TEK"}},  {34, false, {"OTP_BUD"}},
    {35, false, {"VREDNOST"}},   {36, false, {"PROBEG"}},   {37, false, {"CLASSNOST"}},
    {39, false, {"PRAZD_HOURS"}}, {40, false, {"PRAZD_DNI"}}, {41, false, {"PO_DOGOVORU"}},
    {42, false, {"ISP_AUTO"}},   {45, false, {"POL_TEK", "AVANS"}}, {46, false, {"POL_KASSA"}},
    {47, false, {"POL_KASSA_AVANS"}}, {48, false, {"PODOH"}}, {49, false, {"PROF"}},
    {50, false, {"ISP_DOK"}},    {51, false, {"PROCH1"}},   {52, false, {"PROCH2"}},
    {53, false, {"OSTATOK"}},    {54, false, {"UD_ERROR"}}, {56, false, {"SUMMAVID"}},
    {57, false, {"OST_PERENOS"}},
};

// Adds every non-null field of the source, e.g. column 25 is POS15 plus POS3 from the social-tax
// side.
Money sum(const StatementCard& card, const Source& s) {
    Money m;
    for (const char* f : s.fields)
        if (f)
            m += s.esn ? card.e(f) : card.k(f);
    return m;
}

// Column Y (24) shows one of two card fields chosen by the caller's flag, which is why it is left
// out of kStatementSources.
Money bonusColumn(const StatementCard& card, bool sickLeaveBonus) {
    return sickLeaveBonus ? card.k("PREM_BL") : card.k("DOP_PREM");
}

// The health-care form's columns H…AX, all read from the card; AL (37), AM (38) and AV (47) are
// formulas added in healthCells.
const Source kHealthSources[] = {
    {7, false, {"OSTPROSHMES"}}, {8, false, {"SDELNO"}},     {9, false, {"NORMOHOURS"}},  {10, false, {"POVREM"}},
    {11, false, {"HOURS"}},      {12, false, {"PROCNV"}},    {13, false, {"SRSDELNO"}},   {14, false, {"SOVMESH"}},
    {15, false, {"GOSOB"}},      {16, false, {"KOMPOTP"}},   {17, false, {"UCHEN"}},      {18, false, {"UCHOTP"}},
    {19, false, {"DOPVIH"}},     {20, false, {"PROCPREM"}},  {21, false, {"SUMPREM"}},    {22, false, {"BL_PR"}},
    {23, false, {"BL_SOC"}},     {24, false, {"PREM_BL"}},   {25, false, {"PREM_PROCH"}}, {26, false, {"NOCH"}},
    {27, false, {"SVERHUR"}},    {28, false, {"PROSTOY"}},   {29, false, {"OTP_TEK"}},    {30, false, {"OTP_BUD"}},
    {31, false, {"VREDNOST"}},   {32, false, {"PROBEG"}},    {33, false, {"CLASSNOST"}},  {34, false, {"PREM1"}},
    {35, false, {"PRAZD_HOURS"}}, {36, false, {"PRAZD_DNI"}}, {39, false, {"POL_TEK"}},   {40, false, {"AVANS"}},
    {41, false, {"PODOH"}},      {42, false, {"PROF"}},      {43, false, {"ISP_DOK"}},    {44, false, {"PROCH1"}},
    {45, false, {"PROCH2"}},     {46, false, {"OSTATOK"}},   {48, false, {"SUMMAVID"}},   {49, false, {"OST_PERENOS"}},
};

// A pay-sheet line: its printed name and up to two fields summed into one amount.
struct LineSource {
    const char* name;
    bool esn;
    const char* fields[2];
};

// The array order is the order lines are printed on the pay sheet, card accruals first and
// social-tax benefits last.
const LineSource kAccruals[] = {
    {"Сдельно", false, {"SDELNO"}},
    {"Повременно", false, {"POVREM"}},
    {"Среднесдельно", false, {"SRSDELNO"}},
    {"Совмещение", false, {"SOVMESH"}},
    {"Гособязанности", false, {"GOSOB"}},
    {"Компенсация неисп. отпуска", false, {"KOMPOTP"}},
    {"Ученические", false, {"UCHEN"}},
    {"Учен. отпуск", false, {"UCHOTP"}},
    {"Доп. выходной", false, {"DOPVIH"}},
    {"Премия", false, {"SUMPREM"}},
    {"Болн. листы", false, {"BL_PR", "BL_SOC"}},
    {"Премия за отсутствие. б/листов", false, {"PREM_BL"}},
    {"Премия (прочие)", false, {"PREM_PROCH"}},
    {"Ночные", false, {"NOCH"}},
    {"Сверхурочные", false, {"SVERHUR"}},
    {"Простой", false, {"PROSTOY"}},
    {"Отпуск за текущий период", false, {"OTP_TEK"}},
    {"Отпуск за будущий период", false, {"OTP_BUD"}},
    {"Доплата за вредность", false, {"VREDNOST"}},
    {"Доплата за пробег", false, {"PROBEG"}},
    {"Доплата за классность", false, {"CLASSNOST"}},
    {"Работа в праздничные часы", false, {"PRAZD_HOURS"}},
    {"Работа в праздничные дни", false, {"PRAZD_DNI"}},
    {"Премия (часть 1)", false, {"PREM1"}},
    {"Премия (часть 2)", false, {"PREM2"}},
    {"По договору", false, {"PO_DOGOVORU"}},
    {"Дополнительная премия 10%", false, {"DOP_PREM"}},
    {"Исп. личного авто.транспорта", false, {"ISP_AUTO"}},
    {"Пособия по уходу (1,5 и 3 года)", true, {"POS15", "POS3"}},
    {"Выплаты по родам", true, {"ROD"}},
    {"Ранние сроки беременности", true, {"SROK"}},
    {"Выходное пособие", true, {"VIHOD"}},
    {"Мат. помощь", true, {"MAT"}},
    {"Пособие по смерти", true, {"DEATH"}},
    {"Пособие по выходу на пенсию", true, {"PENS"}},
};

const LineSource kDeductions[] = {
    {"Получено в текущем месяце", false, {"POL_TEK"}},
    {"Выплачен аванс", false, {"AVANS"}},
    {"Подоходный налог", false, {"PODOH"}},
    {"Профсоюз", false, {"PROF"}},
    {"Удержано по исп. листу", false, {"ISP_DOK"}},
    {"Прочие 1", false, {"PROCH1"}},
    {"Прочие 2", false, {"PROCH2"}},
    {"Получено в кассе", false, {"POL_KASSA"}},
    {"Получено в кассе (аванс)", false, {"POL_KASSA_AVANS"}},
    {"Удержано ошибочно начисленное", false, {"UD_ERROR"}},
};

// Shared by accrualLines and deductionLines: sums each source's fields and keeps only lines whose
// total differs from zero Money, so BL_PR 100 with BL_SOC -100 prints no line.
template <size_t N>
std::vector<PayLine> nonZeroLines(const StatementCard& card, const LineSource (&sources)[N]) {
    std::vector<PayLine> lines;
    for (const LineSource& s : sources) {
        Money m;
        for (const char* f : s.fields)
            if (f)
                m += s.esn ? card.e(f) : card.k(f);
        if (m != Money())
            lines.push_back({QString::fromUtf8(s.name), m});
    }
    return lines;
}

} // namespace

// ---- full statement

QString StatementLayout::employeeRanges(const QString& column) const {
    // No employees gives an empty string rather than a bare column name.
    if (rows.empty())
        return {};
    QStringList parts;
    // `first` starts each run of consecutive rows; looping to `i == rows.size()` flushes the last
    // run. Rows 6…57 and 62…69 with column "H" give "H7:H58;H63:H70".
    size_t first = 0;
    for (size_t i = 1; i <= rows.size(); ++i)
        if (i == rows.size() || rows[i] != rows[i - 1] + 1) {
            parts << column + QString::number(rows[first] + 1) + u':' + column + QString::number(rows[i - 1] + 1);
            first = i;
        }
    return parts.join(u';');
}

// For 60 employees: rows 6…57 hold the first 52, the break gives breakRow 59, rows 62…69 hold the
// other 8 and totalRow is 70.
StatementLayout statementLayout(int employees) {
    StatementLayout l;
    int row = kFirstEmployeeRow;
    for (int k = 1; k <= employees; ++k) {
        l.rows.push_back(row);
        ++row;
        // The break comes only when an employee is left for the second page: a statement of
        // exactly 52 ends with its totals on the first.
        if (k == kRowsBeforeBreak && k < employees) {
            l.breakRow = row + 1; // the blank tall row `row`, then the headings
            // Skips the blank row and the three repeated heading rows (kHeaderTop…kHeaderBottom),
            // so the 53rd employee lands four rows below the 52nd's next row.
            row += 4;
        }
    }
    // The totals come directly after the last employee; with no employees they sit on
    // kFirstEmployeeRow.
    l.totalRow = row;
    return l;
}

// Cells are pushed table first, then Y and the formulas, and sorted so callers get them left to
// right by column.
std::vector<StatementCell> statementCells(const StatementCard& card, int row, bool sickLeaveBonus) {
    std::vector<StatementCell> cells;
    for (const Source& s : kStatementSources)
        cells.push_back({s.column, sum(card, s), {}});
    cells.push_back({24, bonusColumn(card, sickLeaveBonus), {}});
    // AR is the month's accruals I…AQ less K, which holds hours, not money.
    cells.push_back({43, {}, rowFormula("=SUM(I{n}:AQ{n})-K{n}", row)});
    // AS adds the remainder brought from the previous month (H).
    cells.push_back({44, {}, rowFormula("=AR{n}+H{n}", row)});
    // BD totals the deduction columns AT…BC.
    cells.push_back({55, {}, rowFormula("=SUM(AT{n}:BC{n})", row)});
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
    return cells;
}

// ---- summary of all brigades

SummaryLayout summaryLayout(const std::vector<StatementCard>& cards) {
    // Keyed by brigade so brigades come out in ascending order; `operator[]` creates each brigade
    // on its first card, and cards keep their input order within it.
    std::map<int, SummaryBrigade> byBrigade;
    for (size_t i = 0; i < cards.size(); ++i) {
        SummaryBrigade& b = byBrigade[cards[i].brigade];
        b.brigade = cards[i].brigade;
        b.cards.push_back(i);
    }
    SummaryLayout l;
    int row = kFirstEmployeeRow;
    for (auto& [number, b] : byBrigade) {
        // Two brigades of 2 and 1 cards: heading 6, rows 7 and 8, total 9; heading 10, row 11,
        // total 12; overall total 13.
        b.headingRow = row++;
        for (size_t k = 0; k < b.cards.size(); ++k)
            b.rows.push_back(row++);
        b.totalRow = row++;
        l.brigades.push_back(std::move(b));
    }
    l.totalRow = row;
    return l;
}

// ---- health-care statement

std::vector<StatementCell> healthCells(const StatementCard& card, int row) {
    std::vector<StatementCell> cells;
    for (const Source& s : kHealthSources)
        cells.push_back({s.column, sum(card, s), {}});
    // The month's accruals leave out the columns that are no money: norm hours, hours and the
    // two percentages.
    cells.push_back({37, {}, rowFormula("=SUM(I{n}:AK{n})-J{n}-L{n}-M{n}-U{n}", row)});
    // AM adds the remainder brought from the previous month (H) to the month's accruals.
    cells.push_back({38, {}, rowFormula("=AL{n}+H{n}", row)});
    // AV totals the deduction columns AN…AU.
    cells.push_back({47, {}, rowFormula("=SUM(AN{n}:AU{n})", row)});
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
    return cells;
}

// The same four columns (J, L, M, U) that AL's formula subtracts.
bool healthColumnUntotalled(int column) { return column == 9 || column == 11 || column == 12 || column == 20; }

// ---- pay sheets

std::vector<PayLine> accrualLines(const StatementCard& card) { return nonZeroLines(card, kAccruals); }
std::vector<PayLine> deductionLines(const StatementCard& card) { return nonZeroLines(card, kDeductions); }

// Blocks stack with no gap: each top is the previous top plus its height. A card with 12 accrual
// and 7 deduction lines gets extraRows max(0, 2, 1) = 2 and height 20. Every sixth card after the
// first (k = 6, 12, …) starts a new page.
std::vector<PaySheetBlock> paySheetBlocks(const std::vector<StatementCard>& cards) {
    std::vector<PaySheetBlock> blocks;
    int top = 0;
    for (size_t k = 0; k < cards.size(); ++k) {
        PaySheetBlock b;
        b.top = top;
        const int accruals = int(accrualLines(cards[k]).size());
        const int deductions = int(deductionLines(cards[k]).size());
        b.extraRows = std::max({0, accruals - kSheetAccrualLines, deductions - kSheetDeductionLines});
        b.pageBreakBefore = k > 0 && k % kSheetsPerPage == 0;
        blocks.push_back(b);
        top += b.height();
    }
    return blocks;
}

// Days with a presence entry when the month has any entry for the person, otherwise the card's own
// count.
int paySheetWorkedDays(const StatementCard& card, const std::vector<TimesheetEntry>& timesheet) {
    return timesheet.empty() ? card.rabDays : tallyTimesheet(timesheet).worked;
}

QString payMonthTitle(int month) {
    static const char* const names[] = {"Январь ", "Февраль ", "Март ",     "Апрель ",  "Май ",    "Июнь ",
                                        "Июль ",   "Август ",  "Сентябрь ", "Октябрь ", "Ноябрь ", "Декабрь "};
    // Months outside 1…12 give an empty title instead of reading past the array.
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// ---- timesheet

const QStringList& absenceSymbols() {
    // Order matters: the n-th symbol belongs to the n-th of the twelve columns AS…BD.
    static const QStringList symbols = {
        QStringLiteral("В"), QStringLiteral("Г"), QStringLiteral("О"), QStringLiteral("Б"),
        QStringLiteral("Р"), QStringLiteral("П"), QStringLiteral("Н"), QStringLiteral("А"),
        QStringLiteral("Ш"), QStringLiteral("У"), QStringLiteral("И"), QStringLiteral("Х")};
    return symbols;
}

// Day 1 → 4 (E), day 15 → 18, day 16 → 21 (V); columns 19 and 20 lie between the halves.
int timesheetDayColumn(int day) { return day <= 15 ? day + 3 : day + 5; }

namespace {

// Presence at work: day work, overtime, idle time not caused by the worker.
bool isPresenceSymbol(const QString& symbol) { return symbol == u"Я" || symbol == u"С" || symbol == u"Ц"; }

} // namespace

TimesheetTally tallyTimesheet(const std::vector<TimesheetEntry>& entries) {
    // A day counts once however many entries it holds: entries written before a day was kept to
    // one kind of time (a vacation mark beside 8 hours of presence) never make two days of it,
    // nor its hours twice. A day of presence has the hours of its presence entries (day work and
    // overtime add up); a day without presence the hours of its longest entry.
    struct Day {
        bool presence = false;
        int presenceHours = 0;
        int otherHours = 0;
        std::set<QString> symbols;
        int hours() const { return presence ? presenceHours : otherHours; }
    };
    // Ordered by day number; the map collapses all entries of a day into one Day.
    std::map<int, Day> days;
    TimesheetTally t;
    for (const TimesheetEntry& e : entries) {
        Day& d = days[e.day];
        d.symbols.insert(e.symbol);
        if (isPresenceSymbol(e.symbol)) {
            d.presence = true;
            d.presenceHours += e.hours;
            // Worked hours add every presence entry, so day work 8 and overtime 2 on one day count
            // 10.
            t.workedHours += e.hours;
        } else {
            // Non-presence entries keep only the longest: a vacation mark of 8 beside presence of
            // 8 still yields 8 for that day, not 16.
            d.otherHours = std::max(d.otherHours, e.hours);
        }
        // These per-symbol hour totals add every entry, independent of the per-day rules.
        if (e.symbol == u"Я")
            t.hoursYa += e.hours;
        else if (e.symbol == u"Ц")
            t.hoursTs += e.hours;
        else if (e.symbol == u"С")
            t.hoursS += e.hours;
    }
    for (const auto& [day, d] : days) {
        // A day whose hours come to 0 counts in neither half, though a presence entry still counts
        // it in `worked`.
        if (d.hours() > 0) {
            if (day <= 15) {
                ++t.days1;
                t.hours1 += d.hours();
            } else {
                ++t.days2;
                t.hours2 += d.hours();
            }
        }
        if (d.presence)
            ++t.worked;
        // `symbols` is a set, so a symbol repeated on one day counts once; a day holding two
        // absence symbols adds two to notWorked.
        for (const QString& symbol : d.symbols) {
            ++t.bySymbol[symbol];
            if (absenceSymbols().contains(symbol))
                ++t.notWorked;
        }
    }
    return t;
}

// ---- grouping

std::vector<GroupTotals> groupRows(const std::vector<GroupingRow>& rows) {
    // Ordered by group name. Rows with an empty group go to `none`, which is appended last and
    // only when it has rows; a group whose text equals kNoGroup stays a separate named entry.
    std::map<QString, GroupTotals> named;
    GroupTotals none;
    none.name = kNoGroup;
    for (const GroupingRow& r : rows) {
        GroupTotals& g = r.group.isEmpty() ? none : named[r.group];
        // Set on first use of a map entry; `none` already carries kNoGroup.
        if (g.name.isEmpty())
            g.name = r.group;
        g.employees.push_back(r);
        g.gross += r.gross;
        g.insurance += r.insurance;
        g.funded += r.funded;
        g.ffoms += r.ffoms;
        g.fss += r.fss;
        g.tfoms += r.tfoms;
        g.base2011 += r.base2011;
    }
    std::vector<GroupTotals> groups;
    for (auto& [name, g] : named)
        groups.push_back(std::move(g));
    if (!none.employees.empty())
        groups.push_back(std::move(none));
    return groups;
}

// Each of the eight characters in the set is replaced by '_', e.g. group "A/B" gives
// "пофамильно-A_B"; the length is not limited here.
QString groupSheetName(const QString& group) {
    QString name = QStringLiteral("пофамильно-") + group;
    for (QChar& c : name)
        if (QStringLiteral("[]*?:/\\'").contains(c))
            c = u'_';
    return name;
}

} // namespace statements
