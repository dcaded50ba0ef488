#pragma once

class PageHost;

// Where the timesheet meets the main window.

// Enter on the personnel page with "Табель" chosen: the employee becomes the session's current
// employee and the timesheet of the working month opens modally. Without a working month it
// says so instead.
void openTimesheet(PageHost& host, int idn);

// Registers the timesheet as the window "Табель" of the host (what the personnel page's Enter
// opens) and puts the speed button of the working calendar (SpeedButton_Calend, "Рабочий календарь") on the
// page "Сдельщики", when the page is there. Called once the pages are built and before the role's
// layout disables buttons, so that a role without the calendar finds the button to disable.
void attachTimesheetButton(PageHost& host);
