#pragma once

#include <QDate>
#include <QString>

// What a clerk typed into a date box. Dates are typed as dd.mm.yyyy, with or without the dots
// ("05.03.1988", "05031988"; a day or month of one digit between dots, "5.3.1988", is read too).
// The year always has four digits: a two-digit year would leave the century to guesswork, and
// birth dates span two of them.
struct TypedDate {
    enum class Kind {
        Empty,   // nothing typed: no date
        Date,    // a date that exists
        NotADate // text in another form, or a day that the calendar does not have (31.02, 29.02.1900)
    };
    Kind kind = Kind::Empty;
    QDate date; // valid only for Kind::Date
};
TypedDate readTypedDate(const QString& text);

// A date as the boxes show it, "dd.mm.yyyy"; empty for no date.
QString dateBoxText(const QDate& date);

// The message a date box shows for text that is not a date.
QString notADateMessage(const QString& typed);
