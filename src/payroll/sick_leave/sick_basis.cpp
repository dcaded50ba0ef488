/*
 * Plain helpers of the basis window: the pay it proposes and its caption.
 */
#include "payroll/sick_leave/sick_basis.h"

#include "payroll/sick_leave/sick_leave_store.h"

#include <QStringList>

namespace sickleave {

Money proposedPay(const BasisRow& row) {
    // For example, pay 0 with gross 25000 proposes 25000, pay 0 with a gross of 0 or less proposes
    // 0, and pay 12000 proposes 12000 whatever the gross.
    return row.pay.isZero() && row.gross > Money() ? row.gross : row.pay;
}

QString basisCaption(const QString& periodText, const QString& fam, const QString& ima, const QString& otch) {
    const QString period = periodText.trimmed().section(u' ', 0, 0).toUpper();
    const auto initial = [](const QString& name) {
        const QString t = name.trimmed();
        // An empty name part gives an empty initial, but the caption still puts the dot after it.
        return t.isEmpty() ? QString() : t.left(1).toUpper();
    };
    return period + QStringLiteral(": ") + fam.trimmed() + u' ' + initial(ima) + QStringLiteral(". ") + initial(otch) +
           u'.';
}

} // namespace sickleave
