/*
 * Prints the warehouse stock card of one article or the balance sheet of an employer on a day. The
 * options are validated first, --article only for a card. Then the template is found in the forms
 * folder and the output folder is chosen. After the database opens, a card's article must exist
 * and belong to the employer before anything is written. A write failure exits 2; a PDF conversion
 * failure exits 1 with the form already saved.
 */
#include "cli/stock_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "reports/pdf_export.h"
#include "reports/template_paths.h"
#include "warehouse/stock_reports.h"
#include "warehouse/stock_rules.h"
#include "warehouse/stock_store.h"

#include <QFileInfo>

int stockCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString kind = args.text(QStringLiteral("--kind"));
    if (kind != u"card" && kind != u"balance")
        throw UsageError(QStringLiteral("stock needs --kind card or balance"));
    warehouse::StockReportRequest request;
    request.employer =
        args.number(QStringLiteral("--employer"), 1, 99,
                    QStringLiteral("stock needs --employer N (the employer's number, from 1)"));
    // --date has no default here: a value that does not parse as dd.MM.yyyy gives an invalid date
    // and a usage error.
    request.day = QDate::fromString(args.text(QStringLiteral("--date")), QStringLiteral("dd.MM.yyyy"));
    if (!request.day.isValid())
        throw UsageError(QStringLiteral("stock needs --date DD.MM.YYYY (the day of the balances)"));
    // A balance sheet never reads --article, so it is not validated for that kind.
    if (kind == u"card")
        request.article =
            args.number(QStringLiteral("--article"), 1, 2000000000,
                        QStringLiteral("stock --kind card needs --article N (the article's number)"));
    // The card's period starts on 1 January of the working year, as on the page.
    const int year = args.number(QStringLiteral("--year"), 2000, 2100, request.day.year(),
                                 QStringLiteral("stock --year takes the working year"));
    // The year defaults to that of --date, e.g. --date 15.03.2024 gives 2024; cardPeriodStart then
    // derives the start from the year and the day.
    request.periodStart = warehouse::cardPeriodStart(year, request.day);
    request.zeroLines = !args.has(QStringLiteral("--no-zero"));
    const QString forms = args.text(QStringLiteral("--forms"), configuredFormsDir());
    request.templatePath = findTemplate(forms, kind == u"card" ? warehouse::kStockCardTemplate
                                                               : warehouse::kBalanceSheetTemplate);
    // Output goes to --out, else the Forms setting, else the forms folder chosen above (itself
    // --forms or the configured one).
    request.outDir = args.text(QStringLiteral("--out"),
                               Registry().readString(reg::Common, QStringLiteral("Forms"), forms));
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    // As in the statement command, any ':' in the location skips the existence check.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: stock: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        if (kind == u"card") {
            const std::optional<warehouse::StockArticle> article =
                warehouse::readArticle(dm, request.article);
            // An article of another employer is refused exactly like a missing one, with exit 1
            // and nothing written.
            if (!article || article->employer != request.employer) {
                err << "veltron-cli: stock: employer " << request.employer << " has no warehouse article "
                    << request.article << "\n";
                return 1;
            }
        }
        const ReportResult result = kind == u"card" ? warehouse::writeStockCard(dm, request)
                                                    : warehouse::writeBalanceSheet(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: stock: " << result.error << "\n";
            return 2;
        }
        out << "stock: saved " << result.paths.first() << "\n";
        if (args.has(QStringLiteral("--pdf"))) {
            // Conversion runs only after the form is saved, so exit 1 here still leaves the
            // spreadsheet on disk.
            const PdfConversion converted = convertToPdf(result.paths);
            if (!converted.ok()) {
                err << "veltron-cli: stock: no PDF: " << converted.error << "\n";
                return 1;
            }
            for (const QString& p : converted.pdfs)
                out << "stock: saved " << p << "\n";
        }
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: stock failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: stock failed: " << e.what() << "\n";
    }
    return 2;
}
