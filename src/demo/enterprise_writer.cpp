#include "demo/enterprise_writer.h"

#include "demo/social_tax_rates.h"
#include "demo/work_year.h"
#include "data/TDM.h"
#include "payroll/timesheet/timesheet_store.h"
#include "piecework/output_store.h"

#include <algorithm>
#include <stdexcept>

namespace synth {

namespace {

// The article group the piece-work page opens on.
constexpr int kDefaultArticleGroup = 550;

struct Keys {
    std::vector<int> brigades; // SPR_BRIG.IDN by brigade index
    std::vector<int> articles; // SPR_ARTIKUL.IDN by article index
};

DayKinds readDayKinds(TDM& dm) {
    DayKinds kinds;
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select idn, simbol, tip from spr_tab_ob order by idn"));
    for (const fb::Row& row : t.rows) {
        const int idn = int(row[0].toInt());
        const QString symbol = row[1].toString().trimmed();
        if (symbol == u"Я" && !kinds.work)
            kinds.work = idn;
        else if (symbol == u"Б" && !kinds.sick)
            kinds.sick = idn;
        else if ((symbol == u"О" || symbol == u"ОТ") && !kinds.vacation)
            kinds.vacation = idn;
    }
    if (!kinds.work) { // no "Я": any attendance kind
        const auto attendance = std::find_if(t.rows.begin(), t.rows.end(),
                                             [](const fb::Row& row) { return row[2].toInt() == 2; });
        if (attendance != t.rows.end())
            kinds.work = int((*attendance)[0].toInt());
    }
    if (!kinds.work)
        throw std::runtime_error("the database has no attendance kind in SPR_TAB_OB");
    return kinds;
}

// The year's calendar, agreeing with the months the database's calendar already holds.
WorkCalendar readCalendar(TDM& dm, int year) {
    std::array<int, 12> known{};
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select mes, rabday from spr_rab_calend where god = ?"), {year});
    for (const fb::Row& row : t.rows)
        if (row[0].toInt() >= 1 && row[0].toInt() <= 12)
            known[size_t(row[0].toInt() - 1)] = int(row[1].toInt());
    return makeCalendar(year, known);
}

int writeEmployers(TDM& dm, const Enterprise& e) {
    int added = 0;
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        const auto exists = [&](int number) {
            return u.scalar(QStringLiteral("select count(*) from rabotodat where idn = ?"), {number})
                       .toInt() > 0;
        };
        // Employer numbers are positions in the list, so the numbering must have no gaps.
        if (!exists(1))
            throw std::runtime_error("the database has no employer 1");
        for (const Employer& r : e.employers) {
            if (exists(r.number))
                continue;
            u.exec(QStringLiteral(
                       "insert into rabotodat(idn, naim_full, naim_short, inn, kpp, pfr, adress, idn_esn, "
                       "dolg_ruk, fio_ruk, dolg_buh, fio_buh, number, coderaion, type_nalog, telefon, okato) "
                       "values(?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                   {r.number, r.fullName, r.shortName, r.inn, r.kpp, r.pfr, r.address, r.headPost, r.headName,
                    r.accountantPost, r.accountantName, r.number, r.districtCode, r.phone, r.okato});
            ++added;
        }
    });
    return added;
}

// The key of the row named `name` in a small name list, added when missing.
int namedRow(UnitOfWork& u, const QString& table, const QString& name, const QString& extraColumn = {},
             const fb::Value& extraValue = {}) {
    const fb::Value found =
        u.scalar(QStringLiteral("select min(idn) from %1 where naim = ?").arg(table), {name});
    if (!found.isNull())
        return int(found.toInt());
    const int idn = u.nextKey(table);
    if (extraColumn.isEmpty())
        u.exec(QStringLiteral("insert into %1(idn, naim) values(?, ?)").arg(table), {idn, name});
    else
        u.exec(QStringLiteral("insert into %1(idn, naim, %2) values(?, ?, ?)").arg(table, extraColumn),
               {idn, name, extraValue});
    return idn;
}

// A bonus group for the articles: the first one that is not a sick-leave rate, or a new one.
int bonusGroup(UnitOfWork& u) {
    const fb::Value found =
        u.scalar(QStringLiteral("select min(id) from spr_type_artikul where naim not like ?"),
                 {QStringLiteral("%б/л%")});
    if (!found.isNull())
        return int(found.toInt());
    const int id = u.nextKey(QStringLiteral("SPR_TYPE_ARTIKUL"), QStringLiteral("ID"));
    u.exec(QStringLiteral(
               "insert into spr_type_artikul(id, naim, proc, date_begin, date_end) values(?, ?, ?, ?, ?)"),
           {id, QStringLiteral("Основная"), 10, QDate(2000, 1, 1), QDate(2030, 12, 31)});
    return id;
}

// The group the articles go to: the one the piece-work page opens on, created when the
// database has no row of that number.
int articleGroup(UnitOfWork& u) {
    const QString name = QStringLiteral("Швейное производство");
    const fb::Table found =
        u.select(QStringLiteral("select parent from spr_artikul where idn = ?"), {kDefaultArticleGroup});
    if (found.rows.empty()) {
        u.exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(?, ?, 1)"),
               {kDefaultArticleGroup, name});
        return kDefaultArticleGroup;
    }
    if (found.rows[0][0].toInt() == 1)
        return kDefaultArticleGroup;
    const int idn = u.nextKey(QStringLiteral("SPR_ARTIKUL")); // that number is an article: a group of our own
    u.exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(?, ?, 1)"), {idn, name});
    return idn;
}

Keys writeReference(UnitOfWork& u, const Enterprise& e, const WorkCalendar& calendar) {
    Keys keys;
    for (const Brigade& b : e.brigades) {
        const int idn = u.nextKey(QStringLiteral("SPR_BRIG"));
        // Brigades are numbered per employer.
        const fb::Value last =
            u.scalar(QStringLiteral("select max(nomer) from spr_brig where rabotodat = ?"), {b.employer});
        const int nomer = int(last.toInt()) + 1;
        u.exec(QStringLiteral("insert into spr_brig(idn, nomer, naim, rabotodat) values(?, ?, ?, ?)"),
               {idn, nomer, b.name, b.employer});
        keys.brigades.push_back(idn);
    }
    std::vector<int> operations;
    for (const QString& name : e.operations)
        operations.push_back(
            namedRow(u, QStringLiteral("SPR_ARTIKUL_OPERACIA"), name, QStringLiteral("rab"), 1));
    const int bonus = bonusGroup(u);
    const int group = articleGroup(u);
    for (const Article& a : e.articles) {
        const int idn = u.nextKey(QStringLiteral("SPR_ARTIKUL"));
        // BRIGADA 1 is the rate brigade the production card looks articles up by in periods
        // up to February 2009; later periods go by the article group.
        u.exec(QStringLiteral(
                   "insert into spr_artikul(idn, naim, norma, rasc, rasc2, brigada, data2, data_start, "
                   "data_end, parent, tp, operacia, idn_naim) values(?, ?, ?, ?, 0, 1, 200902, ?, ?, ?, "
                   "?, ?, ?)"),
               {idn, a.product, a.norm, a.rate, QDate(e.year, 1, 1), QDate(2030, 12, 31), group, bonus,
                operations.at(size_t(a.operation)),
                namedRow(u, QStringLiteral("SPR_ARTIKUL_NAIM"), a.product)});
        keys.articles.push_back(idn);
    }
    // A year of the social tax gets its rates when the database has none (a new database holds
    // those of the contribution years only).
    addSocialTaxRatesWhenMissing(u, e.year);
    // Months the calendar lacks get the generator's count of working days.
    const QString known = QStringLiteral("select count(*) from spr_rab_calend where god = ? and mes = ?");
    for (int month = 1; month <= 12; ++month) {
        if (u.scalar(known, {e.year, month}).toInt() > 0)
            continue;
        u.exec(QStringLiteral("insert into spr_rab_calend(god, mes, rabday) values(?, ?, ?)"),
               {e.year, month, int(calendar.days[size_t(month - 1)].size())});
    }
    return keys;
}

// The year's timesheet through the timesheet's own store, month by month as the entries come.
void writeTimesheet(timesheet::MonthWriter& writer, timesheet::Month month,
                    const std::vector<TimesheetEntry>& year) {
    std::vector<timesheet::Entry> entries;
    for (size_t i = 0; i < year.size(); ++i) {
        entries.push_back({year[i].day, year[i].kind, year[i].hours});
        if (i + 1 == year.size() || year[i + 1].month != year[i].month) {
            month.month = year[i].month;
            writer.write(month, entries);
            entries.clear();
        }
    }
}


} // namespace

WriteCounts writeEnterprise(TDM& dm, const Enterprise& e, const std::function<void(int)>& progress) {
    WriteCounts counts;
    const DayKinds kinds = readDayKinds(dm);
    const WorkCalendar calendar = readCalendar(dm, e.year);
    counts.employersAdded = writeEmployers(dm, e);
    for (int employer = 1; employer <= 3; ++employer)
        prepareEmployeeTables(dm, e.year, employer);
    Keys keys;

    // Several workers share a unit of work: a commit waits for the disk, and one per worker
    // would cost more than the rows themselves.
    constexpr size_t kWorkersPerUnit = 50;
    for (size_t first = 0; first < e.workers.size(); first += kWorkersPerUnit) {
        const size_t end = std::min(e.workers.size(), first + kWorkersPerUnit);
        WriteCounts batch;
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            // Brigades and articles commit with the first employees: a run stopped before them
            // leaves no reference rows that the next run would add a second time, and a run
            // stopped after them leaves employees, which the demo command refuses to add to.
            if (first == 0)
                keys = writeReference(u, e, calendar);
            timesheet::MonthWriter timesheets(u);
            for (size_t i = first; i < end; ++i) {
                const Worker& w = e.workers[i];
                const WorkYear work = makeWorkYear(e, i, kinds, calendar);
                const int idn = addEmployee(u, w.person, e.year, w.employer);
                if (w.brigade >= 0)
                    u.exec(QStringLiteral("update personal set brigada%1 = ? where idn = ?").arg(w.employer),
                           {keys.brigades.at(size_t(w.brigade)), idn});
                // Most people are paid onto a bank card, so the bank tab and its exports have
                // accounts to list; every tenth has not brought a number yet.
                if (i % 10 != 9)
                    u.exec(QStringLiteral("update personal set sberbank = ? where idn = ?"),
                           {QStringLiteral("40817810%1").arg(idn, 12, 10, QChar(u'0')), idn});
                writeTimesheet(timesheets, {idn, e.year, 0, w.employer}, work.timesheet);
                // The output as the production card saves it: priced by the piece-work rules.
                for (const ProductionRow& p : work.production) {
                    piecework::DayPieces days{};
                    for (size_t d = 0; d < days.size(); ++d)
                        days[d] = piecework::milliPieces(p.pieces[d]);
                    const Money rate = Money::fromDouble(e.articles.at(size_t(p.article)).rate);
                    piecework::writeOutputRow(u, {idn, e.year, p.month, w.employer, keys.articles.at(size_t(p.article))},
                                              piecework::pricedCard(days, rate));
                }
                ++batch.employees[size_t(w.employer - 1)];
                batch.timesheetRows += qint64(work.timesheet.size());
                batch.productionRows += qint64(work.production.size());
            }
        });
        for (size_t k = 0; k < counts.employees.size(); ++k)
            counts.employees[k] += batch.employees[k];
        counts.timesheetRows += batch.timesheetRows;
        counts.productionRows += batch.productionRows;
        if (progress)
            progress(int(end));
    }
    counts.brigades = int(keys.brigades.size());
    counts.articles = int(keys.articles.size());
    return counts;
}

} // namespace synth
