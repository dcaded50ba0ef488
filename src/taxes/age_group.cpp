/*
 * Maps sex and birth date to the pension age group by fixed date boundaries and derives the stored
 * redefinition group from it; for example, a woman born in 1955 gets 1 and a man born in 1955 gets
 * 2.
 */
#include "taxes/age_group.h"

int ageGroupOf(const QString& pol, const QDate& birthDate) {
    if (!birthDate.isValid())
        return 0;
    const bool woman = pol == u"Ж";
    // Women kept the older scale four birth years longer than men.
    const QDate lastOfGroup1 = woman ? QDate(1956, 12, 31) : QDate(1952, 12, 31);
    if (birthDate <= lastOfGroup1)
        return 1;
    if (birthDate <= QDate(1966, 12, 31))
        return 2;
    if (birthDate < QDate(2002, 12, 31))
        return 3;
    return 0;
}

int redefinedAgeGroupOf(const QString& pol, const QDate& birthDate) {
    const int group = ageGroupOf(pol, birthDate);
    return group == 0 && birthDate.isValid() ? 1 : group;
}
