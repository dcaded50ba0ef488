/*
 * Marks a month as closed or open for editing in obj_revoke for four fixed tables. The menu
 * commands ask the user first; opening also checks a password through the caller's callback.
 * writeRows then deletes the month's four rows and inserts new ones in a single unit of work. The
 * success message follows only when that unit committed.
 */
#include "data/month_closing.h"

#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"

namespace MonthClosing {

namespace {

// The order of these names is the order in which rows are deleted and inserted; each name gets one
// delete and one insert.
const char* const kTables[] = {"esn", "sdelno", "zp_karta", "tabel"};

bool writeWorkingMonth(TDM& dm, bool closed) {
    const Session& s = session();
    // The session's working year, month and employer pick the rows.
    if (!writeRows(dm, s.year(), s.CurrMonth, s.CurrOrg, closed))
        return false;
    Dialogs::current().message(QStringLiteral("Сделано!"));
    return true;
}

} // namespace

bool writeRows(TDM& dm, int year, int month, int employer, bool closed) {
    // Both loops run inside the one unit, so the deletes and inserts commit together, and
    // runUnit's result is what writeRows returns.
    return dm.runUnit([&](UnitOfWork& u) {
        for (const char* table : kTables)
            u.exec(QStringLiteral("delete from obj_revoke where tabl=\"%1\" and god=%2 and mes=%3 and rab=%4")
                       .arg(QLatin1String(table))
                       .arg(year)
                       .arg(month)
                       .arg(employer));
        for (const char* table : kTables) {
            // Read through the browse transaction, which does not see this unit's rows yet: the
            // four rows of one closing get the same number.
            const int idn =
                int(dm.Temp.scalar(QStringLiteral("select max(idn) from obj_revoke")).toInt()) + 1;
            u.exec(QStringLiteral(
                       "insert into obj_revoke(idn,tabl,god,mes,is_revoke,rab) values(%1,\"%2\",%3,%4,%5,%6)")
                       .arg(idn)
                       .arg(QLatin1String(table))
                       .arg(year)
                       .arg(month)
                       .arg(closed ? 1 : 0)
                       .arg(employer));
        }
    });
}

bool closeMonth(TDM& dm, const QString& periodText) {
    if (!Dialogs::current().confirm(
            QStringLiteral("Вы уверены, что хотите закрыть для редактирования данные \r\nна ") +
            periodText.trimmed() + u'?'))
        return false;
    return writeWorkingMonth(dm, true);
}

bool openMonth(TDM& dm, const QString& periodText, const PasswordCheck& passwordAccepted) {
    const std::optional<QString> answer =
        Dialogs::current().password(QStringLiteral("Внимание! Введите пароль:"),
                                    QStringLiteral("Открывается: ") + periodText.trimmed());
    // A cancelled prompt, an empty callback and a rejected answer all end here before any
    // confirmation is asked.
    if (!answer || !passwordAccepted || !passwordAccepted(*answer))
        return false;
    if (!Dialogs::current().confirm(
            QStringLiteral(
                "Вы уверены, что хотите Открыть для редактирования данные \r\nо ЗП и начислениях на ") +
            periodText + u'?'))
        return false;
    return writeWorkingMonth(dm, false);
}

} // namespace MonthClosing
