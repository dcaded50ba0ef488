/*
 * Month lengths come from a fixed table, with February taking 29 days in leap years.
 */
#include "data/helpers/calendar.h"

#include <QDate>

int DaysInMonth(int month, int year, int fallback) {
    if (month < 1 || month > 12)
        return fallback;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && QDate::isLeapYear(year) ? 29 : days[month - 1];
}
