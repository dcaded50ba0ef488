#include "taxes/redefine_age_groups.h"

#include "app/TF_PB.h"
#include "app/dialogs.h"
#include "app/logs.h"
#include "app/session.h"
#include "data/fb/db_error.h"
#include "taxes/age_group.h"
#include "taxes/contributions_store.h"

void runRedefineAgeGroups(TDM& dm, QWidget* parent) {
    if (!Dialogs::current().confirm(QStringLiteral("Переопределить группы по возрастам?")))
        return;
    const Session& s = session();
    std::vector<PersonForAgeGroup> people;
    try {
        people = readPeopleForAgeGroups(dm, s.year(), s.CurrOrg);
    } catch (const fb::DbError& e) {
        try {
            WriteErrorLog(e.sql().isEmpty() ? e.message() : e.sql());
        } catch (const std::exception&) {
            // An unwritable error log must not hide the failure itself.
        }
        Dialogs::current().message(e.message());
        return;
    }

    const int count = int(people.size());
    TF_PB progress(QStringLiteral(" Длительная операция"), count, parent);
    progress.show();
    for (int i = 0; i < count; ++i) {
        const PersonForAgeGroup& p = people[size_t(i)];
        if (!writeAgeGroup(dm, p.idn, ageGroupOf(p.pol, p.birthDate)))
            break;
        progress.advance(i + 1, QStringLiteral("%1/%2").arg(i + 1).arg(count));
    }
    progress.close();
}
