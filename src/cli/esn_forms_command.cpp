/*
 * Three form verbs share runForm. Each one fills its own request from the options, then hands
 * runForm a lambda that calls its engine on an opened TDM. runForm checks the database path, opens
 * it, runs the engine and passes the saved paths, with the --pdf switch, to printSavedForms. The
 * default output folder comes from a string of the registry's Common section read by formsSetting,
 * with the forms folder as its fallback.
 */
#include "cli/esn_forms_command.h"

#include "cli/cli_args.h"
#include "cli/pdf_command.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "reports/template_paths.h"
#include "taxes/esn_forms/esn_advance_form.h"
#include "taxes/esn_forms/esn_card_form.h"
#include "taxes/esn_forms/esn_forms.h"
#include "taxes/pension_shares/pension_shares_report.h"

#include <QFileInfo>

#include <functional>

namespace {

// Opens the database, runs the engine, prints the paths (and the PDFs with --pdf).
int runForm(const CliArgs& args, const QString& verb, QTextStream& out, QTextStream& err,
            const std::function<ReportResult(TDM&)>& engine) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    // A path containing a colon is left to the connection; a missing file exits 2.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: " << verb << ": database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const ReportResult result = engine(dm);
        if (!result.ok()) {
            err << "veltron-cli: " << verb << ": " << result.error << "\n";
            // An engine refusal is exit 1; database errors and other exceptions fall through to
            // exit 2 below.
            return 1;
        }
        // The return value of printSavedForms becomes the command's exit code.
        return printSavedForms(verb, result.paths, args.has(QStringLiteral("--pdf")), 0, out, err);
    } catch (const fb::DbError& e) {
        err << "veltron-cli: " << verb << " failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: " << verb << " failed: " << e.what() << "\n";
    }
    return 2;
}

// Reads a string from the Common section; fallback is the default value passed to the registry.
QString formsSetting(const QString& name, const QString& fallback) {
    return Registry().readString(reg::Common, name, fallback);
}

} // namespace

int esnCardCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    esnforms::CardRequest r;
    r.idn = args.number(QStringLiteral("--idn"), 1, 2147483647, QStringLiteral("esn-card needs --idn I"));
    r.year = args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("esn-card needs --year Y"));
    // The five-argument number supplies a fallback: --month defaults to 12 and --employer to 1,
    // whereas the other two verbs require --employer.
    r.month = args.number(QStringLiteral("--month"), 1, 12, 12, QStringLiteral("esn-card needs --month from 1 to 12"));
    r.employer = args.number(QStringLiteral("--employer"), 1, 99, 1,
                             QStringLiteral("esn-card needs --employer N (the employer's number, from 1)"));
    r.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    // formsDir is set first because the output folder falls back to it when the FormsLocal setting
    // is not there.
    r.outDir = args.text(QStringLiteral("--out"), formsSetting(QStringLiteral("FormsLocal"), r.formsDir));
    // The lambda captures the request by reference. That holds because runForm calls it before
    // this function returns.
    return runForm(args, QStringLiteral("esn-card"), out, err, [&r](TDM& dm) { return esnforms::writeCard(dm, r); });
}

int esnAdvanceCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    esnforms::AdvanceRequest r;
    r.year = args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("esn-advance needs --year Y"));
    r.employer = args.number(QStringLiteral("--employer"), 1, 99,
                             QStringLiteral("esn-advance needs --employer N (the employer's number, from 1)"));
    // A missing --quarter is a usage error. A present value that parseQuarter rejects, such as 5,
    // is a refusal with exit 1 and the engine's own message.
    if (!args.has(QStringLiteral("--quarter")))
        throw UsageError(QStringLiteral("esn-advance needs --quarter Q (1 to 4)"));
    const std::optional<int> quarter = esnforms::parseQuarter(args.text(QStringLiteral("--quarter")));
    if (!quarter) {
        err << "veltron-cli: esn-advance: " << esnforms::kWrongQuarter << "\n";
        return 1;
    }
    r.quarter = *quarter;
    r.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    // This verb reads the setting Forms, where the other two read FormsLocal.
    r.outDir = args.text(QStringLiteral("--out"), formsSetting(QStringLiteral("Forms"), r.formsDir));
    return runForm(args, QStringLiteral("esn-advance"), out, err, [&r](TDM& dm) { return esnforms::writeAdvance(dm, r); });
}

int pfrSharesCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    pfrshares::ReportRequest r;
    r.year = args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("pfr-shares needs --year Y"));
    r.employer = args.number(QStringLiteral("--employer"), 1, 99,
                             QStringLiteral("pfr-shares needs --employer N (the employer's number, from 1)"));
    // Both switches only set flags on the request; how they combine is up to the engine.
    r.paidInAutumnOnly = args.has(QStringLiteral("--autumn"));
    r.accruedAmounts = args.has(QStringLiteral("--accrued"));
    r.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    r.outDir = args.text(QStringLiteral("--out"), formsSetting(QStringLiteral("FormsLocal"), r.formsDir));
    return runForm(args, QStringLiteral("pfr-shares"), out, err, [&r](TDM& dm) { return pfrshares::writeReport(dm, r); });
}
