#include "cli/piecework_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "payroll/card/piecework_card_rules.h"
#include "piecework/brigade_store.h"
#include "piecework/piecework_reports.h"
#include "piecework/recalc_store.h"
#include "piecework/report_store.h"
#include "reports/pdf_export.h"
#include "reports/template_paths.h"

#include <QFileInfo>

namespace {

// Prints the outcome; returns the exit code (0 done, 1 refused or failed: nothing was changed).
int report(const QString& what, const piecework::RecalcResult& r, int year, int month, QTextStream& out,
           QTextStream& err) {
    switch (r.status) {
    case piecework::RecalcResult::Status::Done:
        out << what << ": " << piecework::recalcSummary(year, month, r.rows) << "; salary cards posted again: "
            << r.cardsWritten << "\n";
        return 0;
    case piecework::RecalcResult::Status::MonthClosed:
        err << "veltron-cli: " << what << ": the month " << month << "." << year
            << " is closed; nothing was recalculated\n";
        return 1;
    case piecework::RecalcResult::Status::Refused:
        err << "veltron-cli: " << what << ": refused, nothing was changed: the salary card of employee "
            << r.refusedIdn << " cannot be posted again ("
            << (r.refusal == piecework::CardRepost::NoRates ? "no contribution rates for the employee"
                                                             : "it was saved elsewhere meanwhile; run again")
            << ")\n";
        return 1;
    case piecework::RecalcResult::Status::Failed:
        break;
    }
    err << "veltron-cli: " << what << " failed, nothing was changed: " << r.error << "\n";
    return 1;
}

} // namespace

int pieceworkRecalcCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    const int year = args.number(QStringLiteral("--year"), 2000, 2100, QStringLiteral("piecework-recalc needs --year Y"));
    const int month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("piecework-recalc needs --month from 1 to 12"));
    const int employer = args.number(QStringLiteral("--employer"), 1, 99,
                                     QStringLiteral("piecework-recalc needs --employer N (the employer's number, from 1)"));
    const QString what = args.text(QStringLiteral("--what"), QStringLiteral("pay"));
    if (what != u"pay" && what != u"bonuses" && what != u"both")
        throw UsageError(QStringLiteral("piecework-recalc --what takes pay, bonuses or both"));
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: piecework-recalc: database " << mainPath << " does not exist\n";
        return 1;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        if (what != u"bonuses") {
            const int code = report(QStringLiteral("pay"),
                                    piecework::recalcPieceRates(dm, year, month, employer, salaryCardRules()), year,
                                    month, out, err);
            if (code != 0)
                return code;
        }
        if (what != u"pay")
            return report(QStringLiteral("bonuses"),
                          piecework::recalcBonuses(dm, year, month, employer, salaryCardRules()), year, month, out, err);
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: piecework-recalc failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: piecework-recalc failed: " << e.what() << "\n";
    }
    return 1;
}

int pieceworkReportCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString kind = args.text(QStringLiteral("--kind"));
    if (kind != u"card" && kind != u"article" && kind != u"grid")
        throw UsageError(QStringLiteral("piecework-report needs --kind card, article or grid"));
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    piecework::PieceworkReportRequest request;
    request.year = args.number(QStringLiteral("--year"), 2000, 2100, QStringLiteral("piecework-report needs --year Y"));
    request.month =
        args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("piecework-report needs --month from 1 to 12"));
    request.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("piecework-report needs --employer N (the employer's number, from 1)"));
    if (kind == u"card")
        request.idn = args.number(QStringLiteral("--idn"), 1, 2000000000,
                                  QStringLiteral("piecework-report --kind card needs --idn N (the employee)"));
    if (kind == u"grid")
        request.brigade = args.number(QStringLiteral("--brigade"), 1, 2000000000,
                                      QStringLiteral("piecework-report --kind grid needs --brigade N (the brigade's IDN)"));
    const bool pdf = args.has(QStringLiteral("--pdf"));
    const QString forms = args.text(QStringLiteral("--forms"), configuredFormsDir());
    request.templatePath = findTemplate(forms, kind == u"card"      ? piecework::kPayCardTemplate
                                               : kind == u"grid"    ? piecework::kGridReportTemplate
                                                                    : piecework::kArticleReportTemplate);
    request.outDir = args.text(QStringLiteral("--out"), forms);
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: piecework-report: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        request.firmName = piecework::employerShortName(dm, request.employer);
        if (kind == u"grid") {
            request.brigadeName = piecework::brigadeName(dm, request.employer, request.brigade);
            if (request.brigadeName.isEmpty()) {
                err << "veltron-cli: piecework-report: employer " << request.employer << " has no brigade "
                    << request.brigade << "\n";
                return 1;
            }
        }
        const ReportResult result = kind == u"card"   ? piecework::writePayCard(dm, request)
                                    : kind == u"grid" ? piecework::writeGridReport(dm, request)
                                                      : piecework::writeArticleReport(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: piecework-report: " << result.error << "\n";
            return 2;
        }
        out << "piecework-report: saved " << result.paths.first() << "\n";
        if (pdf) {
            const PdfConversion converted = convertToPdf(result.paths);
            if (!converted.ok()) {
                err << "veltron-cli: piecework-report: no PDF: " << converted.error << "\n";
                return 1;
            }
            for (const QString& p : converted.pdfs)
                out << "piecework-report: saved " << p << "\n";
        }
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: piecework-report failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: piecework-report failed: " << e.what() << "\n";
    }
    return 2;
}
