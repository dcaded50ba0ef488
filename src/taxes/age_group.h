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
// a correction; the age-group redefinition stores "0".
int ageGroupOf(const QString& pol, const QDate& birthDate);
