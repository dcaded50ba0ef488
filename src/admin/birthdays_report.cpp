/*
 * Fills the birthday template and saves it, returning a result rather than showing anything. A
 * wrapper takes the month, year, employer and forms folder from the session, reports through
 * Dialogs and opens the saved file.
 */
#include "admin/birthdays_report.h"

#include "admin/birthdays.h"
#include "admin/birthdays_store.h"
#include "app/open_saved_form.h"
#include "core/dialogs.h"
#include "core/session.h"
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

ReportResult writeBirthdayList(TDM& dm, const BirthdayListRequest& request) {
    // The month is checked before the template is loaded, so a missing month is what gets reported
    // even when the template is also unusable.
    if (request.month < 1 || request.month > 12)
        return ReportResult::failed(kNoMonthChosen);
    std::optional<ods::Document> doc = loadReportTemplate(QDir(request.formsDir).filePath(kBirthdayTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(QDir(request.formsDir).filePath(kBirthdayTemplate)));
    try {
        // The period text goes to the cell named "period". Each person then fills columns A to E
        // of one row, counting down from sheet row 4.
        doc->cellByName(QStringLiteral("period")).setText(birthdayPeriodText(request.monthStatus));
        const std::vector<BirthdayPerson> people =
            birthdayList(loadBirthdayPeople(dm, request.year, request.employer, request.month));

        ods::Sheet sheet = doc->sheet(0);
        int row = kFirstPersonRow;
        for (const BirthdayPerson& p : people) {
            sheet.cell(0, row).setText(p.fam);
            sheet.cell(1, row).setText(p.ima);
            sheet.cell(2, row).setText(p.otch);
            sheet.cell(3, row).setDate(p.dateRoj);
            // Ages are counted to the year of request.today, not the working year, by year
            // difference alone, whether or not the birthday has passed.
            sheet.cell(4, row).setNumber(ageInYear(p.dateRoj, request.today.year()));
            ++row;
        }
        // The frame runs from the title row to the last person: with three people that is rows 3
        // to 6, columns 0 to 4.
        FrameRange(sheet, 0, kTitleRow, kLastColumn, kTitleRow + int(people.size()));

        return ReportResult::wrote(
            doc->saveAs(birthdayDocumentPath(request.formsDir, QString::number(request.year), request.month)));
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

QString printBirthdayList(TDM& dm, const QString& monthStatus, const QDate& today) {
    const Session& s = session();
    BirthdayListRequest request;
    request.year = s.year();
    request.month = s.CurrMonth;
    // CurrOrgCode is text; toInt gives 0 when it is not a number.
    request.employer = s.CurrOrgCode.toInt();
    request.formsDir = s.FormsDir;
    request.monthStatus = monthStatus;
    request.today = today;
    const ReportResult result = writeBirthdayList(dm, request);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return {};
    }
    Dialogs::current().message(birthdaySavedMessage(result.paths.first()));
    openSavedForm(result.paths.first());
    return result.paths.first();
}
