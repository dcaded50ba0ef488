#pragma once

#include "data/TDM.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The reads behind what the main window shows about the selected employee. Each function takes
// the employee's IDN and the working year and employer from the session.
namespace display {

// "Сдельщики": whether the employee has card rows this year, and the brigade name.
bool hasCardRows(TDM& dm, int idn);
QString brigadeName(TDM& dm, const fb::Value& brigade);

// "З/п персонала": the year's total accrual per month (index 0 = January; empty = no row).
std::array<std::optional<double>, 12> monthTotals(TDM& dm, int idn);
// The pension contributions of months first…last: S14 + S12, and N2.
std::pair<double, double> pensionContributions(TDM& dm, int idn, int first, int last);
// The month range of a period-list text ("1 полугодие" …); {0, -1} for any other text.
std::pair<int, int> periodMonths(const QString& text);

// "Форма 1-НДФЛ": income and income after tax per month (years that kept monthly tables).
struct NdflMonth {
    bool present = false;
    double vsego = 0, vRuki = 0;
};
std::array<NdflMonth, 12> ndflMonths(TDM& dm, int idn);

// "Нарушители труд. дисц.": date, offence, penalty.
std::vector<QStringList> offences(TDM& dm, int idn);

// "СберБанк": the payment of that date and description, if any.
std::optional<double> bankPayment(TDM& dm, int idn, const QDate& date, const QString& description);

// "Отдел кадров": the work periods inside the reporting period (item of PeriodPFR), or the
// contract rows when there are none; and the employer's month flags of the year.
std::vector<QStringList> workPeriods(TDM& dm, int idn, int periodItem);
QString monthFlags(TDM& dm, int idn);

// "Отчет в ГНИ": the year's income, withheld tax and taxable amount.
struct IncomeTaxYear {
    double income = 0, tax = 0, taxable = 0;
};
IncomeTaxYear incomeTaxYear(TDM& dm, int idn);
// "Заполнено: …" counter of the page, or an empty text when the year has no counter.
QString filledCounter(TDM& dm);

// The year's pension contributions of an employee: the insurance part (S14 + S12 + S11) and the
// funded part (N2 + N3). Up to 2005 from the monthly tables (a month without its table adds
// nothing), later from the year's ESN rows. Throws fb::DbError when a read fails.
struct PensionSums {
    double insurance = 0, funded = 0;
};
PensionSums pensionYearSums(TDM& dm, int idn);

// Text of an amount as the page shows it: two decimals and " р.".
QString roubles(double amount);

} // namespace display
