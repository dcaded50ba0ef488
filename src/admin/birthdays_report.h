#pragma once

#include <QDate>
#include <QString>

class TDM;

// The birthday list of the working month (the personnel page's button "Получить список
// именинников", and `veltron-cli birthdays`): the people of the working year and employer born in
// `CurrMonth`, filled into FormsDir + "именинники.ods" and saved as FormsDir + "Именинники_<year>_
// <month>.ods". Every outcome is shown through Dialogs: no month chosen, the template unusable,
// a database error, a failed save, or the saved path. `monthStatus` is the text of the main
// window's status panel 0 ("май 2012 год"); ages are counted to the year of `today`.
// Returns the saved path, empty when nothing was saved.
QString printBirthdayList(TDM& dm, const QString& monthStatus, const QDate& today = QDate::currentDate());
