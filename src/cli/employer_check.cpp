/*
 * Checks, before a verb runs, that the number given with --employer names an employer of the
 * database the verb works on. refuseUnknownEmployer reads the option and leaves a malformed or
 * non-positive number to the verb. It then checks that a plain database file exists, reads every
 * employer number through employersOf and compares. unknownEmployerText words the refusal with the
 * numbers found.
 */
#include "cli/employer_check.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QFileInfo>

namespace {

// Opens its own attachment and a browse-mode transaction, apart from any connection the verb opens
// later. The query orders by idn, so the refusal lists the numbers ascending. A DbError from
// opening or reading passes to the caller.
QList<int> employersOf(const QString& database) {
    fb::Attachment attachment = fb::Attachment::open(database, dbCredentials());
    fb::Transaction transaction;
    transaction.start(attachment, fb::TxMode::Browse);
    fb::Query query;
    query.bindTo(attachment, transaction);
    QList<int> known;
    for (const fb::Row& row : query.fetchAll(QStringLiteral("select idn from rabotodat order by idn")).rows)
        known << int(row[0].toInt());
    query.close();
    transaction.commit();
    return known;
}

} // namespace

// With known empty the list reads "none". For example, employer 7 and known {1, 2} give "no
// employer 7 in the database … (its employers: 1, 2)".
QString unknownEmployerText(int employer, const QString& database, const QList<int>& known) {
    QStringList numbers;
    for (const int n : known)
        numbers << QString::number(n);
    return QStringLiteral("no employer %1 in the database %2 (its employers: %3)")
        .arg(employer)
        .arg(database, numbers.isEmpty() ? QStringLiteral("none") : numbers.join(QStringLiteral(", ")));
}

std::optional<int> refuseUnknownEmployer(const QString& verb, const CliArgs& args, QTextStream& err) {
    if (!args.has(QStringLiteral("--employer")))
        return std::nullopt;
    bool isNumber = false;
    const int employer = args.text(QStringLiteral("--employer")).toInt(&isNumber);
    if (!isNumber || employer < 1)
        return std::nullopt; // the verb's own usage message says what the option takes
    const QString database = args.text(QStringLiteral("--main"), configuredMainPath());
    // Paths isServerPath accepts are left to the connection; only other paths are looked for on
    // disk.
    if (!isServerPath(database) && !QFileInfo::exists(database)) {
        err << "veltron-cli: " << verb << ": database " << database << " does not exist\n";
        return 1;
    }
    QList<int> known;
    try {
        known = employersOf(database);
    } catch (const fb::DbError& e) {
        err << "veltron-cli: " << verb << " failed: cannot read the employers of the database " << database << ": "
            << e.message().trimmed() << "\n";
        return 1;
    }
    // std::nullopt tells the caller the verb may run.
    if (known.contains(employer))
        return std::nullopt;
    err << "veltron-cli: " << verb << ": " << unknownEmployerText(employer, database, known) << "\n";
    return 1;
}
