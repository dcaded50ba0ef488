#pragma once

#include <QDate>
#include <QString>

// The age group of the pension contributions (PERSONAL.TYPE_NALOG) by sex and date of birth:
//   1  men born up to 31.12.1952, women up to 31.12.1956;
//   2  men born 01.01.1953 – 31.12.1966, women 01.01.1957 – 31.12.1966;
//   3  anyone born 01.01.1967 – 30.12.2002;
//   0  none of them: born on 31.12.2002 or later, or no valid date of birth.
// `pol` "Ж" is a woman; any other value (including empty) counts as a man. What a 0 becomes is
// the caller's choice: the employee card stores "1" for a new person and "0" with a warning for
// a correction; the age-group redefinition stores "1" for the young (see below).
int ageGroupOf(const QString& pol, const QDate& birthDate);

// The group the age-group redefinition stores: that of ageGroupOf, and "1" for anyone born on
// 31.12.2002 or later, as the employee card gives a new person. A stored 0 would drop the person
// out of every report's totals. Without a valid date of birth it stays 0 (to be corrected).
int redefinedAgeGroupOf(const QString& pol, const QDate& birthDate);
