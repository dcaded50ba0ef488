/*
 * Holds the fixed choice lists of the period editor and the checks and date arithmetic it applies
 * to a WorkPeriod. periodRefusal blocks saving, while lacksDepartment only warns.
 * preferentialService splits working days into months and days, and reportingBounds and
 * newPeriodDates turn a reporting period's name into dates.
 */
#include "personnel/staj/work_period.h"

namespace staj {

QStringList specialConditionCodes() {
    return {QStringLiteral("ЗП12Г"), QStringLiteral("ЗП12Б"), QStringLiteral("ЗП12А"), QStringLiteral("ЗП80ПД")};
}

QStringList additionalGrounds() {
    return {QStringLiteral("ДЕТИ"),     QStringLiteral("ДЕКРЕТ"),  QStringLiteral("АДМИНИСТР"),
            QStringLiteral("ВРНЕТРУД"), QStringLiteral("ДЛОТПУСК"), QStringLiteral("ДОГОВОР"),
            QStringLiteral("УВПЕРИОД")};
}

QStringList specialListCodes() {
    return {QStringLiteral("1110200А-13227"), QStringLiteral("23200000-19756")};
}

QStringList departments() {
    return {QStringLiteral("Ткацкий участок"), QStringLiteral("Уточно-перемоточный участок"),
            QStringLiteral("Приготовительный отдел")};
}

QStringList professions() {
    return {QStringLiteral("Ткач"), QStringLiteral("Оператор мотального оборудования"),
            QStringLiteral("Оператор сновального оборудования"), QStringLiteral("Оператор узловязальных машин")};
}

std::optional<QString> periodRefusal(const WorkPeriod& period) {
    if (!period.begin.isValid() || !period.end.isValid())
        return kDatesMissing;
    if (period.begin > period.end)
        return kStartAfterEnd;
    return std::nullopt;
}

bool lacksDepartment(const WorkPeriod& period) {
    return !period.osobUsl.trimmed().isEmpty() && period.podr.trimmed().isEmpty();
}

ServiceSpan preferentialService(int workingDays) {
    // 21.2 days = 212 tenths: whole numbers only, no binary fraction to round the wrong way.
    const int months = workingDays * 10 / 212;
    return {months % 12, workingDays - months * 212 / 10};
}

QStringList reportingPeriods() {
    return {QStringLiteral("1 полугодие"), QStringLiteral("2 полугодие"), QStringLiteral("1 квартал"),
            QStringLiteral("2 квартал"),   QStringLiteral("3 квартал"),   QStringLiteral("4 квартал")};
}

std::optional<std::pair<QDate, QDate>> reportingBounds(const QString& period, int year) {
    // First and last month of each period, in the order of reportingPeriods().
    static const int months[6][2] = {{1, 6}, {7, 12}, {1, 3}, {4, 6}, {7, 9}, {10, 12}};
    // The text must match a reportingPeriods() entry exactly; its index selects the row of months.
    const qsizetype i = reportingPeriods().indexOf(period);
    if (i < 0)
        return std::nullopt;
    const QDate first(year, months[i][0], 1);
    const QDate lastMonth(year, months[i][1], 1);
    // The last day comes from the month's own length. For example, "1 квартал" in 2004 gives
    // 2004-01-01 to 2004-03-31, and "1 полугодие" gives 2004-01-01 to 2004-06-30.
    return std::make_pair(first, QDate(year, months[i][1], lastMonth.daysInMonth()));
}

std::pair<QDate, QDate> newPeriodDates(std::optional<QDate> lastEnd, int year, int employer,
                                       const QString& reportingPeriod, const QDate& today) {
    const auto bounds = reportingBounds(reportingPeriod, year);
    // After an existing period, the new one starts the next day. For example, lastEnd 2003-03-31
    // with "2 квартал" gives 2003-04-01 to 2003-06-30, and an unknown period name ends it today.
    if (lastEnd && lastEnd->isValid())
        return {lastEnd->addDays(1), bounds ? bounds->second : today};
    // In 2003 the reporting period is ignored: employers 1 and 2 have fixed first days, and any
    // other employer starts today.
    if (year == 2003) {
        if (employer == 1)
            return {QDate(2003, 1, 1), today};
        if (employer == 2)
            return {QDate(2003, 9, 1), today};
        return {today, today};
    }
    return bounds ? *bounds : std::make_pair(today, today);
}

} // namespace staj
