/*
 * Two social-tax verbs. recalcEsnCommand reads year, month and employer, opens the main database
 * and turns the recalculation's status into an exit code. esnSummaryCommand resolves the --period
 * text to a report period, totals it with periodTotals, fills the summary template and, with
 * --pdf, converts the saved file. Both read every option before opening the database, so a wrong
 * command line raises UsageError before any connection exists. Both exit 2 on a database error or
 * other exception.
 */
#include "cli/esn_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/period_totals_store.h"
#include "data/working_period.h"
#include "reports/pdf_export.h"
#include "reports/template_paths.h"
#include "taxes/esn_recalc/esn_recalc.h"
#include "taxes/esn_recalc/esn_summary_form.h"

#include <QFileInfo>

int recalcEsnCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    esnrecalc::Request request;
    // The four-argument number has no fallback, so --year, --month and --employer are each
    // required; a missing or out-of-range one raises UsageError with the message given.
    request.year = args.number(QStringLiteral("--year"), 2006, 2100, QStringLiteral("recalc-esn needs --year Y (2006 or later)"));
    request.month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("recalc-esn needs --month from 1 to 12"));
    request.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("recalc-esn needs --employer N (the employer's number, from 1)"));
    // A path with a colon is not looked for on disk. A missing file exits 2, the same code as a
    // usage error.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: recalc-esn: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const esnrecalc::Result r = esnrecalc::recalculateMonth(dm, request);
        // Every case returns from inside the switch. Done prints the summary with exit 0, the two
        // refusals exit 1, and Failed exits 2 with the engine's message.
        switch (r.status) {
        case esnrecalc::Result::Status::Done:
            out << "recalc-esn: " << esnrecalc::summary(request, r) << "\n";
            return 0;
        case esnrecalc::Result::Status::MonthClosed:
            err << "veltron-cli: recalc-esn: the month " << request.month << "." << request.year
                << " is closed; nothing was recalculated\n";
            return 1;
        case esnrecalc::Result::Status::MissingRates:
            err << "veltron-cli: recalc-esn: nothing was recalculated: " << r.message << "\n";
            return 1;
        case esnrecalc::Result::Status::Failed:
            err << "veltron-cli: recalc-esn failed, nothing was changed: " << r.message << "\n";
            return 2;
        }
    } catch (const fb::DbError& e) {
        err << "veltron-cli: recalc-esn failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: recalc-esn failed: " << e.what() << "\n";
    }
    // Reached after a caught exception, whose message has already gone to err.
    return 2;
}

int esnSummaryCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    esnrecalc::SummaryRequest request;
    request.year = args.number(QStringLiteral("--year"), 2000, 2100, QStringLiteral("esn-summary needs --year Y"));
    request.periodText = args.text(QStringLiteral("--period"));
    // An empty optional means the text matched no entry of the period list, and the verb stops
    // with a UsageError.
    const std::optional<ReportPeriod> period = reportPeriodFor(request.periodText);
    if (!period)
        throw UsageError(QStringLiteral("esn-summary needs --period, one of: ") +
                         QStringList(reportPeriodEntries().begin(), reportPeriodEntries().end() - 1)
                             .join(QStringLiteral(", ")));
    const int employer = args.number(QStringLiteral("--employer"), 1, 99,
                                     QStringLiteral("esn-summary needs --employer N (the employer's number, from 1)"));
    request.employer = employer;
    // --forms defaults to the configured forms folder and also serves as the default for --out, so
    // without --out the form is saved into the forms folder.
    const QString forms = args.text(QStringLiteral("--forms"), configuredFormsDir());
    // The template is looked up before the database check and before any connection.
    request.templatePath = findTemplate(forms, esnrecalc::kSummaryTemplate);
    request.outDir = args.text(QStringLiteral("--out"), forms);
    const bool pdf = args.has(QStringLiteral("--pdf"));
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: esn-summary: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        // The boxes come from the period totals of the one employer for the resolved period.
        request.boxes = esnrecalc::summaryBoxes(periodTotals(dm, request.year, employer, *period));
        const ReportResult result = esnrecalc::writeSummaryForm(request);
        if (!result.ok()) {
            err << "veltron-cli: esn-summary: " << result.error << "\n";
            return 2;
        }
        // Only the first saved path is printed.
        out << "esn-summary: saved " << result.paths.first() << "\n";
        // The form is already saved by now, so a failed conversion exits 1 rather than 2.
        if (pdf) {
            const PdfConversion converted = convertToPdf(result.paths);
            if (!converted.ok()) {
                err << "veltron-cli: esn-summary: no PDF: " << converted.error << "\n";
                return 1;
            }
            out << "esn-summary: saved " << converted.pdfs.first() << "\n";
        }
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: esn-summary failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: esn-summary failed: " << e.what() << "\n";
    }
    return 2;
}
