/*
 * Connects the timesheet and the working calendar to the main window: a window registered under
 * "Табель" that opens with an employee's idn, and a button on the piece-work page that edits the
 * working month's number of working days.
 */
#include "payroll/timesheet/timesheet_hooks.h"

#include "core/dialogs.h"
#include "app/page_host.h"
#include "core/session.h"
#include "payroll/timesheet/TF_Tabel.h"
#include "payroll/timesheet/working_calendar.h"

#include <QBoxLayout>
#include <QToolButton>

void openTimesheet(PageHost& host, int idn) {
    TDM* dm = host.dm();
    if (!dm)
        return;
    if (session().CurrMonth < 1 || session().CurrMonth > 12) {
        Dialogs::current().message(timesheet::kChooseMonthFirst);
        return;
    }
    // The employee is made current before the window is built, and stays current after it closes.
    session().CurrEmployee = idn;
    TF_Tabel window(*dm, idn, host.panel(0), host.hostWindow());
    window.exec();
}

void attachTimesheetButton(PageHost& host) {
    host.registerWindow(QStringLiteral("Табель"), [&host](int idn) { openTimesheet(host, idn); });
    QWidget* page = host.page(QStringLiteral("Сдельщики"));
    // A page that already holds the button gets no second one, so a repeated call adds no button;
    // the window is still registered again.
    if (!page || page->findChild<QToolButton*>(QStringLiteral("SpeedButton_Calend")))
        return;
    auto* button = new QToolButton(page);
    button->setObjectName(QStringLiteral("SpeedButton_Calend"));
    button->setText(QStringLiteral("Рабочий календарь"));
    button->setToolTip(QStringLiteral("Рабочий календарь - определение количества рабочих дней"));
    QObject::connect(button, &QToolButton::clicked, page, [&host] {
        if (TDM* dm = host.dm())
            timesheet::editWorkingCalendar(*dm, session().year(), session().CurrMonth, host.panel(0));
    });
    if (auto* layout = qobject_cast<QBoxLayout*>(page->layout()))
        layout->insertWidget(0, button, 0, Qt::AlignTop);
}
