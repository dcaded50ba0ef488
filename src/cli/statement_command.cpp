/*
 * Runs one payroll statement for a month of an employer. The --kind word picks the form; a brigade
 * given by its displayed number is resolved to its record's idn; writeStatement fills the
 * template. Every option is checked before the database opens, so usage errors throw UsageError
 * without touching it. Exit is 2 for a missing database or a caught failure, 1 when the brigade is
 * unknown or the writer refuses, otherwise whatever printSavedForms returns.
 */
#include "cli/statement_command.h"

#include "cli/cli_args.h"
#include "cli/pdf_command.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/working_period.h"
#include "payroll/statements/statement_forms.h"
#include "payroll/statements/statement_store.h"
#include "reports/template_paths.h"

#include <QFileInfo>

using statements::StatementKind;

int statementCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    static const std::pair<const char*, StatementKind> kinds[] = {{"full", StatementKind::Full},
                                                                  {"paysheets", StatementKind::PaySheets},
                                                                  {"timesheet", StatementKind::Timesheet},
                                                                  {"grouping", StatementKind::Grouping},
                                                                  {"health", StatementKind::Health},
                                                                  {"no2", StatementKind::Second},
                                                                  {"no3", StatementKind::Third},
                                                                  {"summary", StatementKind::Summary}};
    const QString kind = args.text(QStringLiteral("--kind"));
    std::optional<StatementKind> chosen;
    // The names are distinct, so at most one entry matches; an unknown or empty --kind leaves
    // chosen empty.
    for (const auto& [name, k] : kinds)
        if (kind == QLatin1String(name))
            chosen = k;
    if (!chosen)
        throw UsageError(QStringLiteral("statement needs --kind full, paysheets, timesheet, grouping, health, no2, no3 or summary"));
    statements::StatementRequest request;
    request.kind = *chosen;
    request.year = args.number(QStringLiteral("--year"), 2000, 2100, QStringLiteral("statement needs --year Y"));
    request.month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("statement needs --month from 1 to 12"));
    request.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("statement needs --employer N (the employer's number, from 1)"));
    // The brigade's "№" as the brigade list shows it, numbered within the employer.
    std::optional<int> brigadeNumber;
    // Only full, grouping and summary may omit --brigade; e.g. --kind health without it is refused
    // before the database opens.
    if (args.has(QStringLiteral("--brigade")))
        brigadeNumber =
            args.number(QStringLiteral("--brigade"), 0, 2000000000, QStringLiteral("statement needs --brigade as a number"));
    else if (*chosen != StatementKind::Full && *chosen != StatementKind::Grouping && *chosen != StatementKind::Summary)
        throw UsageError(QStringLiteral("statement --kind ") + kind + QStringLiteral(" needs --brigade B"));
    request.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    // The output folder follows --forms when --out is absent, so --forms DIR alone also moves the
    // output.
    request.outDir = args.text(QStringLiteral("--out"), request.formsDir);
    request.periodText = monthStatusText(request.month, request.year);
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    // Any location containing ':' skips this check, a server address and a drive-letter path
    // alike, and goes straight to openMain.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: statement: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        // The list number becomes the brigade's idn here because the lookup needs the open
        // database; without --brigade, request.brigade is left as constructed.
        if (brigadeNumber) {
            const std::optional<statements::BrigadeRef> brigade =
                statements::brigadeByNumber(dm, request.employer, *brigadeNumber);
            if (!brigade) {
                err << "veltron-cli: statement: employer " << request.employer << " has no brigade number "
                    << *brigadeNumber << "; nothing written\n";
                return 1;
            }
            request.brigade = brigade->idn;
        }
        const ReportResult result = statements::writeStatement(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: statement: " << result.error << "\n";
            return 1;
        }
        // Status 0 is passed since the single result succeeded; the exit code is then whatever
        // printSavedForms returns.
        return printSavedForms(QStringLiteral("statement"), result.paths, args.has(QStringLiteral("--pdf")), 0, out, err);
    } catch (const fb::DbError& e) {
        err << "veltron-cli: statement failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: statement failed: " << e.what() << "\n";
    }
    return 2;
}
