/*
 * Writes an employee's accounting group to PERSONAL in one unit of work.
 */
#include "payroll/payroll_page/payroll_page_store.h"

#include "data/TDM.h"

bool writeAccountingGroup(TDM& dm, int idn, const QString& group) {
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update personal set gr_buh=? where idn=?"), {group, idn});
    });
}
