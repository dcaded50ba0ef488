/*
 * Runs piece-work recalculation and piece-work reports from the command line. piecework-recalc
 * runs the pay step, the bonus step or both, and prints each step through report. It gathers the
 * later months each step left out of date and the salary cards it touched, then either reposts
 * those later months (--later-months) or names them as findings. piecework-report picks a template
 * by --kind, writes the pay card, article report or brigade grid, and optionally its PDF. The
 * recalc verb returns only 0 or 1; the report verb uses 2 for usage, database and writing
 * failures.
 */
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

#include <algorithm>

namespace {

// Prints the outcome; returns the exit code (0 done, 1 refused or failed: nothing was changed).
int report(const QString& what, const piecework::RecalcResult& r, int year, int month, QTextStream& out,
           QTextStream& err) {
    // The Failed case breaks out of the switch to the shared message below, which also serves any
    // status the switch does not list.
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
        // A refusal names the employee whose card could not be reposted; any refusal other than
        // NoRates is worded as a card saved elsewhere meanwhile.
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

// Joins the numbers with commas and no spaces: {3, 4, 7} gives "3,4,7", and an empty list gives an
// empty text.
QString numbersText(const std::vector<int>& numbers) {
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(u',');
}

// The workers whose later months the recalculation left out of date, without --later-months: named
// with the months, exit 1 (findings).
int reportStale(const std::vector<piecework::LaterMonths>& stale, QTextStream& out, QTextStream& err) {
    // Called only with a non-empty list: each worker's months go on out, the count and the advice
    // go on err, and the exit is always 1.
    for (const piecework::LaterMonths& w : stale)
        out << "later months out of date: employee " << w.idn << " (" << w.fio << "), months "
            << numbersText(w.months) << "\n";
    err << "veltron-cli: piecework-recalc: " << stale.size()
        << " employee(s) have later months posted before this recalculation: their carried remainder and "
           "income tax are out of date; run again with --later-months to post them again\n";
    return 1;
}

// --later-months: every concerned worker's later months posted again through the salary card, each
// month its own transaction, closed months left as they are. Exit 1 when a month could not be posted
// or was closed (it stays out of date).
int followLaterMonths(TDM& dm, int year, int month, int employer, const std::vector<int>& cards,
                      QTextStream& out, QTextStream& err) {
    // The same salary-card rules serve both for finding the later months from the cards and for
    // reposting them.
    const piecework::CardRules rules = salaryCardRules();
    const std::vector<piecework::LaterMonthsDone> done = piecework::repostLaterMonths(
        dm, year, month, employer, piecework::laterMonths(dm, year, month, employer, cards, rules), rules);
    int written = 0, unchanged = 0;
    // The counts are summed over all workers; a worker's written months go on out, while its
    // closed months and any incomplete repost go on err.
    for (const piecework::LaterMonthsDone& d : done) {
        written += int(d.repost.written.size());
        unchanged += int(d.repost.unchanged.size());
        if (!d.repost.written.empty())
            out << "later months posted again: employee " << d.worker.idn << " (" << d.worker.fio
                << "), months " << numbersText(d.repost.written) << "\n";
        if (!d.repost.closed.empty())
            err << "veltron-cli: piecework-recalc: employee " << d.worker.idn << " (" << d.worker.fio
                << "): closed months " << numbersText(d.repost.closed) << " left as they are (out of date)\n";
        // The repost text's CRLF breaks become spaces, so each message stays on one err line.
        if (!d.repost.complete)
            err << "veltron-cli: piecework-recalc: employee " << d.worker.idn << " (" << d.worker.fio
                << "): later months not all posted again: "
                << QString(d.repost.text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << "\n";
    }
    out << "later months: " << done.size() << " employee(s), " << written << " month(s) posted again, "
        << unchanged << " unchanged\n";
    // The exit comes from allFollowed over all the workers, not from the counts printed above.
    return piecework::allFollowed(done) ? 0 : 1;
}

} // namespace

int pieceworkRecalcCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    // Years start at 2000 here; --what defaults to pay.
    const int year = args.number(QStringLiteral("--year"), 2000, 2100, QStringLiteral("piecework-recalc needs --year Y"));
    const int month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("piecework-recalc needs --month from 1 to 12"));
    const int employer = args.number(QStringLiteral("--employer"), 1, 99,
                                     QStringLiteral("piecework-recalc needs --employer N (the employer's number, from 1)"));
    const QString what = args.text(QStringLiteral("--what"), QStringLiteral("pay"));
    if (what != u"pay" && what != u"bonuses" && what != u"both")
        throw UsageError(QStringLiteral("piecework-recalc --what takes pay, bonuses or both"));
    // A path with a colon is left for openMain; unlike the export verbs, a missing database file
    // exits with 1.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: piecework-recalc: database " << mainPath << " does not exist\n";
        return 1;
    }
    const bool followLater = args.has(QStringLiteral("--later-months"));
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        std::vector<piecework::LaterMonths> stale;
        std::vector<int> cards;
        QString laterError;
        // Each step prints its outcome, adds its stale later months into stale and keeps the last
        // non-empty later-months error. It also appends the cards it touched, each employee once
        // and in first-seen order: cards {5,7} and then {7,9} give {5,7,9}.
        const auto step = [&](const QString& name, const piecework::RecalcResult& r) {
            const int code = report(name, r, year, month, out, err);
            piecework::mergeLater(stale, r.later);
            if (!r.laterError.isEmpty())
                laterError = r.laterError;
            for (int idn : r.cards)
                if (std::find(cards.begin(), cards.end(), idn) == cards.end())
                    cards.push_back(idn);
            return code;
        };
        // A pay step that does not return 0 ends the run, even with "both", before the bonuses and
        // before any later months are followed or named.
        if (what != u"bonuses") {
            const int code = step(QStringLiteral("pay"),
                                  piecework::recalcPieceRates(dm, year, month, employer, salaryCardRules()));
            if (code != 0)
                return code;
        }
        // A refused bonus step changed nothing, but the repricing before it stays done: its later
        // months are still followed or named.
        const int code = what == u"pay"
                             ? 0
                             : step(QStringLiteral("bonuses"),
                                    piecework::recalcBonuses(dm, year, month, employer, salaryCardRules()));
        // The later months follow the month's cards: with --later-months those of every worker the
        // recalculation concerned (also a card it found already up to date, so that a run without
        // the option can be followed by one with it); without it, the months this run left out of
        // date are findings.
        if (followLater)
            return std::max(code, followLaterMonths(dm, year, month, employer, cards, out, err));
        // Reached only without --later-months: a failed check of the later months is a finding of
        // its own with exit 1, and stale is not printed then.
        if (!laterError.isEmpty()) {
            err << "veltron-cli: piecework-recalc: the later months of the year could not be checked: "
                << laterError << "\n";
            return 1;
        }
        // The exit is the worse of the steps and the findings; for example, a refused bonus step
        // (1) with no stale months still exits 1.
        return std::max(code, stale.empty() ? 0 : reportStale(stale, out, err));
    } catch (const fb::DbError& e) {
        err << "veltron-cli: piecework-recalc failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: piecework-recalc failed: " << e.what() << "\n";
    }
    // Database and other exceptions also exit 1 here, where the other verbs use 2.
    return 1;
}

int pieceworkReportCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    // --kind is checked first, so a wrong kind is reported before any other option.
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
    // --idn is read only for the card and --brigade only for the grid; the other kinds never ask
    // for them.
    if (kind == u"card")
        request.idn = args.number(QStringLiteral("--idn"), 1, 2000000000,
                                  QStringLiteral("piecework-report --kind card needs --idn N (the employee)"));
    if (kind == u"grid")
        request.brigade = args.number(QStringLiteral("--brigade"), 1, 2000000000,
                                      QStringLiteral("piecework-report --kind grid needs --brigade N (the brigade's IDN)"));
    const bool pdf = args.has(QStringLiteral("--pdf"));
    const QString forms = args.text(QStringLiteral("--forms"), configuredFormsDir());
    // The template is looked up in the forms folder, which is also the output folder when --out is
    // absent.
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
        // The employer's short name fills request.firmName once the database is open.
        request.firmName = piecework::employerShortName(dm, request.employer);
        if (kind == u"grid") {
            request.brigadeName = piecework::brigadeName(dm, request.employer, request.brigade);
            // An empty brigade name means the employer has no such brigade; this is reported with
            // exit 1 before anything is written.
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
        // On success the first saved path is printed, so an ok result must carry at least one
        // path.
        out << "piecework-report: saved " << result.paths.first() << "\n";
        if (pdf) {
            const PdfConversion converted = convertToPdf(result.paths);
            // A failed conversion exits 1 with the form already saved; PDF paths are printed only
            // when the whole conversion succeeded.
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
