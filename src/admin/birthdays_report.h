#pragma once

#include "reports/report_result.h"

#include <QDate>
#include <QString>

class TDM;

// What the birthday list is made for: the month, year and employer, the forms folder (its
// template "именинники.ods" and where the list is saved), the month's status text ("май 2012
// год") and the day ages are counted to (its year).
struct BirthdayListRequest {
    int year = 0;
    int month = 0; // 1…12; anything else: "Сначала определитесь с месяцем данных!"
    int employer = 0;
    QString formsDir; // ends with '/'
    QString monthStatus;
    QDate today = QDate::currentDate();
};

// Fills the template with the people of the year and employer born in the month and saves it as
// formsDir + "Именинники_<year>_<month>.ods". Shows nothing: the result holds the saved path, or
// why nothing was saved (no month, the template unusable, a database error, a failed save).
ReportResult writeBirthdayList(TDM& dm, const BirthdayListRequest& request);

// The personnel page's button "Получить список именинников": the list of the working month,
// year and employer of the session, with its outcome shown through Dialogs (the saved path or the
// reason); after the message the saved list is opened in the desktop's spreadsheet program.
// Returns the saved path, empty when nothing was saved.
QString printBirthdayList(TDM& dm, const QString& monthStatus, const QDate& today = QDate::currentDate());
