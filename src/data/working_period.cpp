/*
 * Builds the texts that show the working month and year, and maps the entries of the social-tax
 * period list to month ranges. periodEntries is built once and feeds both reportPeriodEntries and
 * reportPeriodFor, so the texts shown and the texts looked up come from one ordered table.
 * YearPersons chooses between the flagged PERSONAL table and the per-year view by year.
 * personalSqlForYear and the FROM-clause helpers read the persons through it.
 */
#include "data/working_period.h"

#include "data/sql_names.h"
#include "data/year_view.h"

namespace {

const QStringList& monthNames() {
    static const QStringList names{
        QStringLiteral("январь"),  QStringLiteral("февраль"), QStringLiteral("март"),
        QStringLiteral("апрель"),  QStringLiteral("май"),     QStringLiteral("июнь"),
        QStringLiteral("июль"),    QStringLiteral("август"),  QStringLiteral("сентябрь"),
        QStringLiteral("октябрь"), QStringLiteral("ноябрь"),  QStringLiteral("декабрь")};
    return names;
}

struct PeriodEntry {
    QString text;
    ReportPeriod period;
};

const std::vector<PeriodEntry>& periodEntries() {
    static const std::vector<PeriodEntry> entries = [] {
        std::vector<PeriodEntry> list;
        for (int m = 1; m <= 12; ++m) {
            // The list has always spelled February with a full stop.
            const QString text = m == 2 ? QStringLiteral("февраль.") : monthName(m);
            // A single month: first and last month are both m, and range stays false.
            list.push_back({text, {m, m, false}});
        }
        // Quarters and longer spans set range, so they get range totals rather than month totals.
        list.push_back({QStringLiteral("I квартал"), {1, 3, true}});
        list.push_back({QStringLiteral("II квартал"), {4, 6, true}});
        list.push_back({QStringLiteral("III квартал"), {7, 9, true}});
        list.push_back({QStringLiteral("IV квартал"), {10, 12, true}});
        list.push_back({QStringLiteral("январь-ноябрь"), {1, 11, true}});
        list.push_back({QStringLiteral("январь-сентябрь"), {1, 9, true}});
        list.push_back({QStringLiteral("весьгод"), {1, 12, true}});
        return list;
    }();
    return entries;
}

} // namespace

QString monthName(int month) {
    // A month outside 1..12 gives an empty text instead of reaching at() with a bad index.
    return month >= 1 && month <= 12 ? monthNames().at(month - 1) : QString();
}

QString monthStatusText(int month, int year) {
    // For example, (3, 2012) gives "март 2012 год".
    return monthName(month) + u' ' + QString::number(year) + QStringLiteral(" год");
}

QString yearStatusText(int year) {
    return QStringLiteral("Год:") + QString::number(year);
}

QString periodCaption(int year) {
    return QStringLiteral("Период: ") + QString::number(year);
}

QString YearPersons::condition(const QString& alias) const {
    // View years have no flag, because the view already holds only that year's persons.
    if (flag.isEmpty())
        return {};
    // With alias "p" and flag "y2005" this gives p.y2005="Y"; an empty alias leaves the column
    // unqualified.
    return (alias.isEmpty() ? QString() : alias + u'.') + flag + QStringLiteral("=\"Y\"");
}

QString YearPersons::source(const QString& alias) const {
    // A flagged year reads PERSONAL under the alias. A view year gets the view's select as a
    // derived table, so no view has to exist.
    if (!flag.isEmpty())
        return table + u' ' + checkedName(alias);
    return yearPersonsSource(year, employer, alias);
}

YearPersons yearPersons(int year, int employer) {
    // Up to 2005 the year is a flag column of PERSONAL, for example y2004, and is the same for
    // every employer.
    if (year <= 2005)
        return {QStringLiteral("PERSONAL"), checkedName(QStringLiteral("y%1").arg(year)), year, employer};
    // From 2006 the persons come from the view of the year and employer, for example
    // PERSONAL_2012_1, and there is no flag.
    return {checkedName(QStringLiteral("PERSONAL_%1_%2").arg(year).arg(employer)), QString(), year, employer};
}

QString personalSqlForYear(int year, int employer) {
    const YearPersons persons = yearPersons(year, employer);
    // The where clause is added only for flagged years.
    const QString where = persons.flag.isEmpty() ? QString() : QStringLiteral(" where ") + persons.condition();
    return QStringLiteral("select * from ") + persons.table + where + QStringLiteral(" order by FAM,IMA,OTCH");
}

const QStringList& reportPeriodEntries() {
    static const QStringList texts = [] {
        QStringList list;
        for (const PeriodEntry& e : periodEntries())
            list << e.text;
        // Appended after all table entries so that it is last. Having no ReportPeriod, it makes
        // reportPeriodFor return nullopt.
        list << kArbitraryPeriodEntry;
        return list;
    }();
    return texts;
}

std::optional<ReportPeriod> reportPeriodFor(const QString& entry) {
    // Linear search by exact text; the first match wins.
    for (const PeriodEntry& e : periodEntries()) {
        if (e.text == entry)
            return e.period;
    }
    return std::nullopt;
}
