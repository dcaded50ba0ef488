#pragma once

#include "app/date_text.h"

#include <QLineEdit>

// The date entry of every window: the date is typed as dd.mm.yyyy, with or without the dots, or
// picked from a calendar. Text that is no date (31.02.1980) is never turned into some other date:
// leaving the box with it tells the clerk and brings the focus back, and date() gives no date
// until it is mended. An empty box is no date.
//
// changed() is the one signal of a clerk's change, typed or picked: windows that follow edits
// (a save button enabled by any change) listen to it, never to textEdited, which a calendar pick
// does not raise. A pick also ends the entry as Return does (editingFinished).
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date typed; a null date when the box is empty or holds no date.
    QDate date() const { return typed().date; }
    TypedDate typed() const { return readTypedDate(text()); }
    // Shows `date` as dd.mm.yyyy; a null date empties the box.
    void setDate(const QDate& date);

    // For a window's checks before saving: false, after telling the clerk, when the box holds text
    // that is no date; an empty box or a date passes (whether a date is required is the window's rule).
    bool checkTyped();

    // The calendar the drop-down button opens (null while closed).
    QWidget* calendarPopup() const { return m_calendar; }

signals:
    // The clerk changed the text: a key typed, or a day picked in the calendar that differs from
    // what the box held. setDate() and setText() by the program raise nothing.
    void changed();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showCalendar();
    // After a day is picked: changed() when it differs from what the box held, editingFinished.
    void announcePick(bool differs);

    QWidget* m_calendar = nullptr;
    // The wrong text the clerk was last told about: leaving again with it unchanged lets the focus
    // go (to the cancel button, say), so that a box cannot hold the clerk captive.
    QString m_toldText;
};
