#include "app/date_box.h"

#include "core/dialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    // Digits and dots only; whether they make a date is decided when the box is left.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9.]{0,10})")), this));
    setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("PickDate"));
    pick->setToolTip(QStringLiteral("Выбрать дату в календаре"));
    connect(pick, &QAction::triggered, this, &DateBox::showCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateBox::changed);
}

void DateBox::setDate(const QDate& date) {
    setText(dateBoxText(date));
    m_toldText.clear();
}

bool DateBox::checkTyped() {
    const TypedDate t = typed();
    if (t.kind == TypedDate::Kind::NotADate) {
        m_toldText = text();
        Dialogs::current().message(notADateMessage(text()));
        return false;
    }
    // "05031988" is shown as the date it was read as.
    if (t.kind == TypedDate::Kind::Date)
        setText(dateBoxText(t.date));
    return true;
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only the clerk leaving the box is checked: not a message box or the calendar taking the focus.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason &&
        reason != Qt::ShortcutFocusReason)
        return;
    if (typed().kind == TypedDate::Kind::NotADate && text() == m_toldText)
        return;
    if (!checkTyped()) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

void DateBox::showCalendar() {
    if (m_calendar)
        return;
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("DateBoxCalendar"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setGridVisible(true);
    calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](QDate picked) {
        const bool differs = dateBoxText(picked) != text();
        setDate(picked);
        calendar->close();
        setFocus(Qt::OtherFocusReason);
        // Said once the calendar is gone, so that what follows a change (a message, a refresh)
        // happens in the window.
        announcePick(differs);
    });
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    connect(calendar, &QObject::destroyed, this, [this] { m_calendar = nullptr; });
    m_calendar = calendar;
    calendar->adjustSize();
    calendar->move(mapToGlobal(rect().bottomLeft()));
    calendar->show();
}

void DateBox::announcePick(bool differs) {
    if (differs)
        emit changed();
    // A picked day is a finished entry, as Return after typing it would be: followers of
    // editingFinished (descriptions, totals) see it too.
    emit editingFinished();
}
