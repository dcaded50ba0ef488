/*
 * Prepares the values of the birthday list: it cleans and orders the rows read from the database,
 * and builds the month abbreviation, period text, save path and saved message.
 */
#include "admin/birthdays.h"

#include "data/helpers/sql_literals.h"

#include <QDir>

#include <algorithm>

std::vector<BirthdayPerson> birthdayList(std::vector<BirthdayPerson> rows) {
    for (BirthdayPerson& p : rows) {
        p.fam = p.fam.trimmed().left(kBirthdayNameLength);
        p.ima = p.ima.trimmed().left(kBirthdayNameLength);
        p.otch = p.otch.trimmed().left(kBirthdayNameLength);
        p.day = p.dateRoj.day();
    }
    // Days 15, 3, 15 in query order come out as 3, 15, 15.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BirthdayPerson& a, const BirthdayPerson& b) { return a.day < b.day; });
    return rows;
}

// In the quoted literal, index 0 is the quote, 1 and 2 the day, 3 the dash; so mid(4, 3) takes the
// three month letters.
QString monthAbbreviation(int month) {
    if (month < 1 || month > 12)
        return {};
    // The literal is "dd-MON-yyyy" in quotes: the abbreviation is the one SQL dates are written with.
    return SqlDate(QDate(2000, month, 1)).mid(4, 3);
}

QString birthdayPeriodText(const QString& monthStatus) {
    return QStringLiteral("за ") + monthStatus + QStringLiteral("а");
}

QString birthdayDocumentPath(const QString& formsDir, const QString& year, int month) {
    return QDir(formsDir).filePath(QStringLiteral("Именинники_") + year + u'_' + QString::number(month) +
                                   QStringLiteral(".ods"));
}

QString birthdaySavedMessage(const QString& path) {
    return QStringLiteral("Документ сохранён в \r\n") + path;
}
