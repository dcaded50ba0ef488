/*
 * Runs the payroll self-audit from the command line. It parses year, month and employer into an
 * AuditRequest, checks that a local database file exists, then opens it. runAudit does the work,
 * and each finding is printed tab-separated with the check's English title, followed by the
 * summary line.
 */
#include "cli/audit_command.h"

#include "audit/audit_store.h"
#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"

#include <QFileInfo>

int auditCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    audit::AuditRequest request;
    // --year is required and bounded from kFirstAuditedYear to 2100; args.number is handed the
    // usage text to report when it is missing or out of range.
    request.year = args.number(QStringLiteral("--year"), audit::kFirstAuditedYear, 2100,
                               QStringLiteral("audit needs --year Y (%1 or later)").arg(audit::kFirstAuditedYear));
    // --month sets both ends to the same month; without it the request keeps 1 … 12.
    if (args.has(QStringLiteral("--month"))) {
        request.firstMonth = request.lastMonth =
            args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("audit: --month is 1 … 12"));
    }
    // This overload takes 1 as the default, so --employer may be left out.
    request.employer = args.number(QStringLiteral("--employer"), 1, 99, 1,
                                   QStringLiteral("audit: --employer N is the employer's number, from 1"));
    // A path containing a colon is taken as a server path and is not looked for on disk.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: audit: database " << mainPath << " does not exist\n";
        return 1;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const audit::AuditResult result = audit::runAudit(dm, request);
        for (const audit::Finding& f : result.findings)
            out << f.idn << '\t' << f.name << '\t' << f.month << '\t' << audit::checkTitleEnglish(f.check) << '\t'
                << f.what << "\tstored " << f.stored << "\texpected " << f.expected << '\n';
        out << audit::summaryLine(result) << '\n';
        // Exit 0 only when the result is clean, 1 when it has findings.
        return result.clean() ? 0 : 1;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: audit failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: audit failed: " << e.what() << "\n";
    }
    // A database that fails is a failure (1); 2 is for a wrong command line alone.
    return 1;
}
