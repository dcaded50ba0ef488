/*
 * Command-line verbs for the bank and accounting exports: the bank register file, the printed
 * register form, the account list and the accounting exchange. Each verb validates its switches
 * first and throws UsageError for a bad command line. Only then does it open the database, through
 * withDatabase. withDatabase checks that a local file exists, opens it, runs the verb's lambda and
 * turns any database or other exception into exit code 1. The lambdas capture the request and the
 * output streams by reference. withDatabase runs them before it returns, so the references stay
 * valid. Each lambda's return value becomes the exit code.
 */
#include "cli/bank_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "payroll/bank/account_list.h"
#include "payroll/bank/bank_forms.h"
#include "payroll/bank/accounting_exchange.h"
#include "payroll/bank/bank_register_export.h"
#include "payroll/bank/bank_settings.h"
#include "reports/pdf_export.h"
#include "reports/template_paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

int employerOf(const CliArgs& args, const QString& verb) {
    // The employer is required, from 1 to 99; the verb name prefixes the usage message.
    return args.number(QStringLiteral("--employer"), 1, 99,
                       verb + QStringLiteral(" needs --employer N (the employer's number, from 1)"));
}

// Opens the database and runs `work`; a database that fails is a failure (1), like any other.
int withDatabase(const CliArgs& args, const QString& verb, QTextStream& err, const std::function<int(TDM&)>& work) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    // Only a local path is looked for on disk; a server path goes straight to openMain.
    if (!isServerPath(mainPath) && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: " << verb << ": database " << mainPath << " does not exist\n";
        return 1;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        // Exceptions thrown by work are caught below as well, so a failing export also ends with
        // 1.
        return work(dm);
    } catch (const fb::DbError& e) {
        err << "veltron-cli: " << verb << " failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: " << verb << " failed: " << e.what() << "\n";
    }
    return 1;
}

} // namespace

int exportBankCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("export-bank");
    bank::RegisterExportRequest request;
    request.employer = employerOf(args, verb);
    request.description = args.text(QStringLiteral("--document"));
    // A description that is empty or only whitespace is a usage error.
    if (request.description.trimmed().isEmpty())
        throw UsageError(QStringLiteral("export-bank needs --document D (the payment document's description)"));
    // The order number is validated as an integer from 1 to 999999999, then stored as text.
    request.order.number = QString::number(
        args.number(QStringLiteral("--order"), 1, 999999999, QStringLiteral("export-bank needs --order NUM (from 1)")));
    request.order.date = QDate::fromString(args.text(QStringLiteral("--date")), QStringLiteral("dd.MM.yyyy"));
    // Any text that does not parse with the pattern dd.MM.yyyy gives an invalid date and a usage
    // error.
    if (!request.order.date.isValid())
        throw UsageError(QStringLiteral("export-bank needs --date DD.MM.YYYY (the payment order's date)"));
    request.outDir = args.text(QStringLiteral("--out"), bank::registerFolder());
    return withDatabase(args, verb, err, [&](TDM& dm) {
        const bank::RegisterExportResult result = bank::writeBankRegister(dm, request);
        // Employees left out and cut fields are printed even when the file then fails to be
        // written.
        for (const QString& name : result.withoutAccount)
            out << "left out (no account): " << name << "\n";
        for (const QString& warning : result.warnings)
            out << "cut: " << warning << "\n";
        if (!result.ok()) {
            err << "veltron-cli: export-bank: " << result.file.error << "\n";
            return 1;
        }
        out << result.file.paths.first() << "\n";
        out << "export-bank: file " << result.fileNumber << ", " << result.count << " payments, total "
            << result.total.toString(2) << "\n";
        return 0;
    });
}

int bankRegisterCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("bank-register");
    bank::RegisterFormRequest request;
    request.employer = employerOf(args, verb);
    request.description = args.text(QStringLiteral("--document"));
    // The description must parse into year, month, basis and date; whatever fails to parse is a
    // usage error.
    const std::optional<bank::DocumentParts> parts = bank::parseDescription(request.description);
    if (!parts)
        throw UsageError(QStringLiteral("bank-register needs --document \"YYYY Месяц: основание / DD.MM.YYYY\""));
    request.year = parts->year;
    // The parsed month is 1-based, so month 3 takes the third name of monthNames().
    request.month = bank::monthNames().at(parts->month - 1);
    request.basis = parts->basis;
    request.documentDate = parts->date;
    request.orderNumber = QString::number(
        args.number(QStringLiteral("--order"), 1, 999999999, QStringLiteral("bank-register needs --order NUM (from 1)")));
    request.orderDate = QDate::fromString(args.text(QStringLiteral("--date")), QStringLiteral("dd.MM.yyyy"));
    if (!request.orderDate.isValid())
        throw UsageError(QStringLiteral("bank-register needs --date DD.MM.YYYY (the payment order's date)"));
    request.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    // The PDF is made only after the form was saved. A failed conversion exits 1 even though the
    // form's path was already printed.
    const bool pdf = args.has(QStringLiteral("--pdf"));
    return withDatabase(args, verb, err, [&](TDM& dm) {
        const ReportResult result = bank::writeRegisterForm(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: bank-register: " << result.error << "\n";
            return 1;
        }
        out << result.paths.first() << "\n";
        if (pdf) {
            const PdfConversion converted = convertToPdf(result.paths);
            if (!converted.ok()) {
                err << "veltron-cli: bank-register: no PDF: " << converted.error << "\n";
                return 1;
            }
            for (const QString& p : converted.pdfs)
                out << p << "\n";
        }
        return 0;
    });
}

int exportAccountsCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("export-accounts");
    bank::AccountListRequest request;
    request.employer = employerOf(args, verb);
    // Accepts years 2002 … 2100.
    request.year = args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("export-accounts needs --year Y"));
    request.outDir = args.text(QStringLiteral("--out"), bank::accountListFolder());
    request.branch = bank::bankBranch();
    request.bik = bank::bankBik();
    request.documentId = bank::accountListDocumentId();
    return withDatabase(args, verb, err, [&](TDM& dm) {
        const bank::AccountListResult result = bank::writeAccountList(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: export-accounts: " << result.file.error << "\n";
            return 1;
        }
        out << result.file.paths.first() << "\n";
        out << "export-accounts: " << result.count << " accounts\n";
        return 0;
    });
}

int exportAccountingCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("export-accounting");
    bank::ExchangeRequest request;
    request.employer = employerOf(args, verb);
    // Accepts years 1000 … 9999.
    request.year = args.number(QStringLiteral("--year"), 1000, 9999, QStringLiteral("export-accounting needs --year Y"));
    request.month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("export-accounting needs --month M"));
    request.outDir = args.text(QStringLiteral("--out"), bank::exchangeFolder());
    request.templatePath = bank::exchangeTemplate();
    // With --out, the header file keeps its file name but moves into the output folder; without
    // it, the default header path is used.
    request.headerPath = args.has(QStringLiteral("--out"))
                             ? QDir(request.outDir).filePath(QFileInfo(bank::exchangeHeaderFile()).fileName())
                             : bank::exchangeHeaderFile();
    return withDatabase(args, verb, err, [&](TDM& dm) {
        // Labels for the month's totals, printed in the order monthTotals returns them. The loop
        // runs over totals.size(), so totals must not hold more than these seven entries.
        static const char* const captions[7] = {"Выплачено через Банк:",    "Больничные (соцстрах):",
                                                "Б/листы (2 дня предпр):",  "Профсоюзные взносы:",
                                                "Удержано подох. налога:",  "Получено в кассе:",
                                                "По исполнит. листам:"};
        // The totals are printed before the exchange file is written, so they appear even when
        // writing then fails.
        const bank::MonthTotals totals = bank::monthTotals(dm, request.employer, request.year, request.month);
        for (size_t i = 0; i < totals.size(); ++i)
            out << QString::fromUtf8(captions[i]) << " " << totals[i].toString(2) << "\n";
        const ReportResult result = bank::writeAccountingExchange(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: export-accounting: " << result.error << "\n";
            return 1;
        }
        for (const QString& path : result.paths)
            out << path << "\n";
        return 0;
    });
}
