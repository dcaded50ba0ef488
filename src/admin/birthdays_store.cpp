#include "admin/birthdays_store.h"

#include "data/TDM.h"
#include "data/year_view.h"

std::vector<BirthdayPerson> loadBirthdayPeople(TDM& dm, int year, int employer, int month) {
    // The database writes a date as text with the English month abbreviation, so the match
    // selects the persons born in that month; the abbreviation is the program's own text.
    const QString sql = QStringLiteral("select fam,ima,otch,date_roj from ") + yearPersonsSource(year, employer, QStringLiteral("p")) +
                        QStringLiteral(" where date_roj like \"%") + monthAbbreviation(month) +
                        QStringLiteral("%\" order by date_roj");
    std::vector<BirthdayPerson> people;
    dm.Temp.open(sql);
    while (dm.Temp.next()) {
        BirthdayPerson p;
        p.fam = dm.Temp.field(QStringLiteral("FAM")).toString();
        p.ima = dm.Temp.field(QStringLiteral("IMA")).toString();
        p.otch = dm.Temp.field(QStringLiteral("OTCH")).toString();
        p.dateRoj = dm.Temp.field(QStringLiteral("DATE_ROJ")).toDate();
        people.push_back(p);
    }
    dm.Temp.close();
    return people;
}
