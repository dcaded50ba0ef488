#include "cli/birthdays_command.h"

#include "admin/birthdays_report.h"
#include "app/db_settings.h"
#include "app/session.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/schema.h"
#include "data/working_period.h"
#include "data/year_view.h"
#include "reports/template_paths.h"

#include <QFileInfo>

int runBirthdays(const BirthdaysOptions& options, QTextStream& out, QTextStream& err) {
    if (!options.mainPath.contains(u':') && !QFileInfo::exists(options.mainPath)) {
        err << "veltron-cli: birthdays: database " << options.mainPath << " does not exist\n";
        return 1;
    }
    Session& s = session();
    const Session saved = s;
    s.CurrYear = QString::number(options.year);
    s.CurrOrg = options.employer;
    s.CurrOrgCode = QString::number(options.employer);
    s.CurrMonth = options.month;
    s.FormsDir = options.formsDir.isEmpty() ? configuredFormsDir() : options.formsDir;
    if (!s.FormsDir.endsWith(u'/'))
        s.FormsDir += u'/';

    int code = 1;
    try {
        TDM dm;
        dm.openMain(options.mainPath, dbCredentials());
        const QString view = yearViewName(options.year, options.employer);
        const bool hadView = schema::tableExists(dm, view);
        if (!hadView)
            CreateYearView(dm, options.employer);
        if (!hadView && !schema::tableExists(dm, view)) {
            err << "veltron-cli: birthdays: no employee list for employer " << options.employer << " in "
                << options.year << " (see the error log for the reason)\n";
        } else {
            const QString path = printBirthdayList(dm, monthStatusText(options.month, options.year));
            if (!path.isEmpty()) {
                out << "birthdays: saved " << path << "\n";
                code = 0;
            }
            if (!hadView)
                DropYearView(dm, options.employer);
        }
    } catch (const fb::DbError& e) {
        err << "veltron-cli: birthdays failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: birthdays failed: " << e.what() << "\n";
    }
    s = saved;
    return code;
}
