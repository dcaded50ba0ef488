#include "payroll/timesheet/working_calendar.h"

#include "core/dialogs.h"
#include "data/TDM.h"
#include "payroll/timesheet/timesheet.h"
#include "payroll/timesheet/timesheet_store.h"

namespace timesheet {

bool editWorkingCalendar(TDM& dm, int year, int month, const QString& periodText) {
    Dialogs& dialogs = Dialogs::current();
    // Month 0 (none chosen) would be stored as a month of its own.
    if (month < 1 || month > 12) {
        dialogs.message(kChooseMonthFirst);
        return false;
    }
    std::optional<int> stored;
    try {
        stored = workingDays(dm, year, month);
    } catch (const std::exception& error) {
        dialogs.message(QString::fromUtf8(error.what()));
        return false;
    }
    const std::optional<QString> answer =
        dialogs.input(kWorkingDaysCaption, QStringLiteral("Период:") + periodText,
                      stored ? QString::number(*stored) : QString());
    if (!answer)
        return false;
    // The answer is read inside the unit, so that a wrong one is rolled back and logged as a
    // failed statement would be.
    const bool ok = dm.runUnit(
        [&](UnitOfWork& u) {
            const std::optional<int> days = parseWorkingDays(*answer, year, month);
            if (!days)
                throw std::invalid_argument(QStringLiteral("not a number of working days of %1.%2: \"%3\"")
                                                .arg(month)
                                                .arg(year)
                                                .arg(*answer)
                                                .toStdString());
            writeWorkingDays(u, year, month, *days);
        },
        kRollbackMessage + QStringLiteral("\r\n") + kWorkingDaysInputHint);
    if (ok)
        dialogs.message(QStringLiteral("Сделано!"));
    return ok;
}

} // namespace timesheet
