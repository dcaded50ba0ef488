#include "app/signin/employer_choice.h"

#include "core/session.h"
#include "app/signin/employer_store.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "data/year_view.h"

namespace {

bool hasYearView(int employer) {
    return employer > 0 && session().year() > 2005;
}

// Errors here are of no concern to the user: the view is created afresh below anyway.
void dropYearViewQuietly(TDM& dm, int employer) {
    try {
        // A drop that cannot succeed would only leave a failure in the error log and the registry.
        if (schema::tableExists(dm, yearViewName(session().year(), employer)))
            DropYearView(dm, employer);
    } catch (const std::exception&) {
    }
}

} // namespace

QString chooseEmployer(TDM& dm, int number) {
    Session& s = session();
    if (hasYearView(s.CurrOrg))
        dropYearViewQuietly(dm, s.CurrOrg);
    s.CurrOrg = number;
    if (hasYearView(number))
        dropYearViewQuietly(dm, number);
    s.CurrOrgCode = QString::number(number);

    s.Org = readEmployer(dm, number).value_or(Session::Employer{});

    if (hasYearView(number)) {
        try {
            // The view reads the employer's own columns, which a database may not have yet.
            schema::ensureEmployerColumns(dm, number);
            CreateYearView(dm, number);
        } catch (const std::exception&) {
        }
    }
    return s.Org.shortName;
}
