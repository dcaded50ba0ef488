/*
 * Summarises a list of people left out of an export for the windows and the batch commands:
 * whether any of them needs mending, their total income, and the list as text for a window or as
 * lines for a command.
 */
#include "filing/left_out.h"

#include <algorithm>

namespace filing {

bool anyToMend(const QList<LeftOut>& list) {
    // False for an empty list.
    return std::any_of(list.cbegin(), list.cend(), [](const LeftOut& l) { return l.toMend; });
}

Money incomeOf(const QList<LeftOut>& list) {
    Money sum;
    for (const LeftOut& l : list)
        sum += l.income;
    return sum;
}

QString leftOutText(const QList<LeftOut>& list) {
    if (list.isEmpty())
        return {};
    // The count heads the text, and each entry follows on its own line after a CR LF.
    QString text = QStringLiteral("Не вошли в отчет (%1):").arg(list.size());
    for (const LeftOut& l : list)
        text += QStringLiteral("\r\n") + l.name + QStringLiteral(" - ") + l.reason;
    return text;
}

QStringList leftOutLines(const QList<LeftOut>& list) {
    QStringList lines;
    for (const LeftOut& l : list)
        lines << QStringLiteral("left out: %1 (IDN %2): %3").arg(l.name).arg(l.idn).arg(l.reason);
    return lines;
}

} // namespace filing
