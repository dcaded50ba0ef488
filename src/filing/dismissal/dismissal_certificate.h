#pragma once

#include "reports/report_result.h"

#include <QDate>
#include <QString>

class TDM;

// The certificates of earnings a departing employee takes to the next employer, who computes
// sick-leave benefit from them. The ordinary one ("справка на увольнение (форма).ods") shows the
// contribution base of the two years before the working year month by month; the closing one
// ("справка на увольнение (закрытие).ods") the accruals by kind of three years, for the closing
// of the enterprise. Both carry the employer's requisites, the person's identity, passport and
// address and the period worked on the first sheet, and are saved in the forms folder's
// "Справки". The payroll page's buttons "Справка У-1" and "Справка У-2" and
// `veltron-cli dismissal` make them.
namespace dismissal {

enum class Kind { Ordinary, Closing };

inline const QString kOrdinaryTemplate = QStringLiteral("справка на увольнение (форма).ods");
inline const QString kClosingTemplate = QStringLiteral("справка на увольнение (закрытие).ods");

// The contribution base the ordinary certificate shows is kept month by month from this year.
inline constexpr int kFirstYear = 2009;

struct Request {
    Kind kind = Kind::Ordinary;
    int idn = 0;
    int year = 0;  // the working year
    int month = 0; // the working month, in the file name
    int employer = 0;
    QString formsDir;
    QDate today = QDate::currentDate();
};

// The path saved, or why nothing was (a year before kFirstYear, no such employee or employer,
// the template unusable, a database error).
ReportResult writeCertificate(TDM& dm, const Request& request);

// The question the payroll page asks before printing.
QString question(Kind kind);
// "Документ \"Справка на увольнение\" сохранён в " + line break + path (or the closing one's).
QString savedMessage(const QString& path, Kind kind);

// The years whose months the ordinary certificate shows for a working year, in the order of its
// two blocks: the two years before it after 2010, 2009 and 2010 for 2010, 2009 alone for 2009
// (second 0).
struct OrdinaryYears {
    int first = 0;
    int second = 0;
};
OrdinaryYears ordinaryYears(int year);

// A year cell of the first sheet from a month label of the second ("Декабрь 2010 г." →
// "   2010 г."); empty for an empty label.
QString yearCellText(const QString& label);

} // namespace dismissal
