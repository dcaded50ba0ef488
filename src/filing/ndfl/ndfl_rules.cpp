#include "filing/ndfl/ndfl_rules.h"

#include "exports/export_error.h"

#include <algorithm>

namespace ndfl {

QString incomeCode(const QString& kodnac) {
    if (kodnac == kPayCode)
        return QStringLiteral("2000");
    if (kodnac == kSickPayCode)
        return QStringLiteral("2300");
    return {};
}

YearSums yearSums(const QList<IncomeRow>& rows) {
    YearSums s;
    int lastMonth = 0;
    for (const IncomeRow& row : rows) {
        s.income += row.sumnac;
        if (row.kodnac != kSickPayCode) {
            s.withheld += row.udReal;
            lastMonth = std::max(lastMonth, row.month);
        }
    }
    // A month's computed tax is the tax due on the year to that month less what the earlier months
    // withheld: the year's is the last month's computed tax plus the earlier months' withholding.
    // Adding up the months' computed taxes would count twice whatever a month computed and did
    // not withhold, once in that month and again in the next one that caught it up.
    for (const IncomeRow& row : rows) {
        if (row.kodnac == kSickPayCode)
            continue;
        s.computed += row.month == lastMonth ? row.nalud : row.udReal;
    }
    return s;
}

QList<Deduction> yearDeductions(const QList<DeductionRow>& months, const QHash<int, Money>& values, int year) {
    QList<Deduction> list;
    Money own;
    for (const DeductionRow& d : months)
        own += d.vicnp;
    if (own > Money())
        list.append({103, own});
    for (const auto& [column, code] : countColumns()) {
        int count = 0;
        for (const DeductionRow& d : months)
            count += d.count(code);
        if (count <= 0)
            continue;
        const auto value = values.constFind(code);
        if (value == values.constEnd())
            throw ExportError(QStringLiteral("В справочнике вычетов нет кода %1 за %2 год").arg(code).arg(year));
        list.append({code, Money::fromUnits(value->units() * count)});
    }
    return list;
}

QDate lastDayOfMonth(int year, int month) {
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

QString signerName(const QString& fio) {
    const QStringList words = fio.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QString name = words[0].left(1).toUpper() + words[0].mid(1).toLower();
    if (words.size() > 1)
        name += u' ';
    for (int i = 1; i < words.size() && i <= 2; ++i)
        name += words[i].left(1).toUpper() + u'.';
    return name;
}

QStringList addressElements(const QString& adPfr) {
    const QStringList parts = adPfr.split(u',');
    QStringList elements;
    for (int i = 1; i <= 9; ++i)
        elements << (i < parts.size() ? parts[i].trimmed() : QString());
    return elements;
}

QString regionCode(const QString& region) {
    return region.trimmed().toUpper() == QStringLiteral("ИВАНОВСКАЯ ОБЛ") ? QStringLiteral("37") : QString();
}

} // namespace ndfl
