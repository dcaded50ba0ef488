/*
 * Recomputes the age group of every employee of the working year and employer. The command asks
 * first, reads the people, then writes each person's group one at a time while a progress window
 * counts up. A menu action starts it, but only while the database is open.
 */
#include "taxes/redefine_age_groups.h"

#include "app/TF_PB.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "taxes/age_group.h"
#include "taxes/contributions_store.h"

#include <QAction>

void runRedefineAgeGroups(TDM& dm, QWidget* parent) {
    if (!Dialogs::current().confirm(QStringLiteral("Переопределить группы по возрастам?")))
        return;
    const Session& s = session();
    std::vector<PersonForAgeGroup> people;
    try {
        people = readPeopleForAgeGroups(dm, s.year(), s.CurrOrg);
    } catch (const fb::DbError& e) {
        // The log gets the SQL when the error carries some, otherwise the message. The user sees
        // the message either way.
        WriteErrorLog(e.sql().isEmpty() ? e.message() : e.sql());
        Dialogs::current().message(e.message());
        return;
    }

    const int count = int(people.size());
    TF_PB progress(QStringLiteral(" Длительная операция"), count, parent);
    progress.show();
    // written counts the successful updates, so the closing message appears only when the loop
    // wrote every employee.
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const PersonForAgeGroup& p = people[size_t(i)];
        if (!writeAgeGroup(dm, p.idn, redefinedAgeGroupOf(p.pol, p.birthDate)))
            break; // the unit said the failure
        written = i + 1;
        progress.advance(i + 1, QStringLiteral("%1/%2").arg(i + 1).arg(count));
    }
    progress.close();
    if (written == count)
        Dialogs::current().message(QStringLiteral("Группы по возрасту переопределены: работников - ") +
                                   QString::number(count) + u'.');
}

void attachAgeGroupCommand(PageHost& host) {
    QAction* item = host.menuAction(QStringLiteral("Переопределение группы по возрасту (ПФР)"));
    if (!item)
        return;
    // The lambda holds host by reference, so host must outlive the connection. The connection's
    // context is the host window, and it ends with that window.
    QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] {
        // The database is checked on every trigger, since it may have been closed after the menu
        // was attached.
        if (TDM* dm = host.dm(); dm && dm->Database.isOpen())
            runRedefineAgeGroups(*dm, host.hostWindow());
    });
}
