#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The birthday list: the employees of the working year and employer born in the working month,
// printed from the template "именинники.ods" of the forms folder. Plain values here; the query is
// in birthdays_store.h, the printing in birthdays_report.h.

inline const QString kBirthdayTemplate = QStringLiteral("именинники.ods");
inline const QString kNoMonthChosen = QStringLiteral("Сначала определитесь с месяцем данных!");
// The list keeps at most this many characters of each name part.
inline constexpr int kBirthdayNameLength = 20;

struct BirthdayPerson {
    QString fam, ima, otch; // surname, first name, patronymic
    QDate dateRoj;          // date of birth
    int day = 0;            // its day of the month
};

// The list as printed: name parts trimmed and cut to 20 characters, the day of the month taken
// from the date, ordered by that day; persons born on the same day keep the order they came in
// (the query's order by date of birth).
std::vector<BirthdayPerson> birthdayList(std::vector<BirthdayPerson> rows);

// The English month abbreviation ("JAN" … "DEC") the database writes dates with.
QString monthAbbreviation(int month);

// The period cell: "за " + the month status text ("май 2012 год") + "а" → "за май 2012 года".
QString birthdayPeriodText(const QString& monthStatus);

// Where the list is saved: FormsDir + "Именинники_" + year + "_" + month (no leading zero) + ".ods".
QString birthdayDocumentPath(const QString& formsDir, const QString& year, int month);

// "Документ сохранён в \r\n" + path.
QString birthdaySavedMessage(const QString& path);

// The age a person born on `born` reaches in `year`.
inline int ageInYear(const QDate& born, int year) {
    return year - born.year();
}
