#include "admin/birthdays_report.h"

#include "admin/birthdays.h"
#include "admin/birthdays_store.h"
#include "app/dialogs.h"
#include "app/session.h"
#include "data/fb/db_error.h"
#include "reports/frame_range.h"
#include "reports/report_template.h"

#include <QDir>

namespace {

// Sheet rows (0-based): the column titles, then one row per person.
constexpr int kTitleRow = 3;
constexpr int kFirstPersonRow = 4;
constexpr int kLastColumn = 4; // A … E

} // namespace

QString printBirthdayList(TDM& dm, const QString& monthStatus, const QDate& today) {
    const Session& s = session();
    if (s.CurrMonth <= 0) {
        Dialogs::current().message(kNoMonthChosen);
        return {};
    }
    std::optional<ods::Document> doc = openReportTemplate(QDir(s.FormsDir).filePath(kBirthdayTemplate));
    if (!doc)
        return {};
    try {
        doc->cellByName(QStringLiteral("period")).setText(birthdayPeriodText(monthStatus));
        const std::vector<BirthdayPerson> people =
            birthdayList(loadBirthdayPeople(dm, s.year(), s.CurrOrgCode.toInt(), s.CurrMonth));

        ods::Sheet sheet = doc->sheet(0);
        int row = kFirstPersonRow;
        for (const BirthdayPerson& p : people) {
            sheet.cell(0, row).setText(p.fam);
            sheet.cell(1, row).setText(p.ima);
            sheet.cell(2, row).setText(p.otch);
            sheet.cell(3, row).setDate(p.dateRoj);
            sheet.cell(4, row).setNumber(ageInYear(p.dateRoj, today.year()));
            ++row;
        }
        FrameRange(sheet, 0, kTitleRow, kLastColumn, kTitleRow + int(people.size()));

        const QString path = doc->saveAs(birthdayDocumentPath(s.FormsDir, s.CurrYear, s.CurrMonth));
        Dialogs::current().message(birthdaySavedMessage(path));
        return path;
    } catch (const fb::DbError& e) {
        Dialogs::current().message(e.message());
    } catch (const std::exception& e) {
        Dialogs::current().message(QString::fromStdString(e.what()));
    }
    return {};
}
