#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The working year and month as the main window shows them, and the report periods of the
// social-tax page. Plain texts and numbers; the database side is in year_view.h,
// month_closing.h and period_totals_store.h.

// "январь" … "декабрь"; empty for a number outside 1..12.
QString monthName(int month);
// Status panel 0 for a chosen month: "март 2012 год".
QString monthStatusText(int month, int year);
// Status panel 4: "Год:2012".
QString yearStatusText(int year);
// The tool bar's `CurrGod`: "Период: 2012".
QString periodCaption(int year);

// Where the persons of a working year are found: up to 2005 they are flagged per year in
// PERSONAL itself (Y2005 = "Y"); later years have the per-year view of the employer. Every
// list of a year and every display beside it reads the same source, so that what a display
// shows is about the row the list shows.
struct YearPersons {
    QString table; // "PERSONAL" or "PERSONAL_2012_1"
    QString flag;  // the year's flag column of PERSONAL ("y2005"), empty for a view
    int year = 0, employer = 0;
    // The condition that keeps the year's persons, for a table named `alias` (empty text when
    // the view holds only them): "p.y2005=\"Y\"".
    QString condition(const QString& alias = {}) const;
    // The persons as a FROM item named `alias` that needs no view: "PERSONAL p", or for a view
    // year the view's own select as a derived table. Batch runs and reports read through it.
    QString source(const QString& alias) const;
};
YearPersons yearPersons(int year, int employer);

// The query of the employee grid (`Personal`) after choosing a year, over yearPersons().
QString personalSqlForYear(int year, int employer);

// A report period of the social-tax page: months first..last. A single month gives month
// totals; the quarters and the longer periods give range totals, whose age-group deductions
// include the compensation for unused leave.
struct ReportPeriod {
    int firstMonth = 0;
    int lastMonth = 0;
    bool range = false;

    bool operator==(const ReportPeriod&) const = default;
};

// The entries of the list `ComboPer`, in order.
const QStringList& reportPeriodEntries();
// The months of an entry; nothing for "произвольно месяцы..." and for an unknown text.
std::optional<ReportPeriod> reportPeriodFor(const QString& entry);
// The last entry, which has no months yet, and what the page shows for it.
inline const QString kArbitraryPeriodEntry = QStringLiteral("произвольно месяцы...");
inline const QString kArbitraryPeriodMessage = QStringLiteral("Пока опция остается нереализованной... :-(");
