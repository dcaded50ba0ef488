/*
 * Points this workstation at databases on a server. It parses "host[/port]:path" addresses, takes
 * the account from an optional password file and the options, and writes the server settings into
 * the registry. Finally it tries the main database and reports whether it answers. Registry
 * defaults are written first when the common key is missing, so the server settings overlay them.
 * Only an unreadable password file or a registry error fails the setup.
 */
#include "cli/server_setup.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "core/settings_defaults.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<ServerAddress> parseServerAddress(const QString& text) {
    // "host[/port]:/absolute/path"; a Windows drive letter ("c:\…") is a local path, not a host.
    static const QRegularExpression address(QStringLiteral(R"(^([A-Za-z0-9][A-Za-z0-9.\-]+)(/(\d{1,5}))?:(/.+)$)"));
    // The host needs at least two characters and the path must start with "/", so
    // "c:/work/main.fdb" fails; "db1/3050:/data/main.fdb" gives the server "db1/3050" and the path
    // "/data/main.fdb".
    const QRegularExpressionMatch m = address.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Up to five digits pass the pattern, so the range is checked here: ports 0 and 70000 are
    // rejected.
    if (!m.captured(3).isEmpty()) {
        const int port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            return std::nullopt;
    }
    return ServerAddress{m.captured(1) + (m.captured(3).isEmpty() ? QString() : u'/' + m.captured(3)),
                         m.captured(4)};
}

// Accepts a shell-style file with ISC_PASSWORD= and ISC_USER= lines, or else takes the first line
// as the password; an empty password fails. problem is written on each failure, so it must point
// to a string.
std::optional<PasswordFile> readPasswordFile(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *problem = QStringLiteral("cannot read the password file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const auto unquote = [](QString value) {
        value = value.trimmed();
        // One pair of matching quotes is removed: 's3' becomes s3, but a value opening with a
        // double quote and closing with a single one stays as it is.
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        return value;
    };
    PasswordFile result;
    bool shellForm = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Lines are trimmed first; 13 and 9 are the lengths of the prefixes, and a later line with
        // the same key replaces an earlier one.
        if (line.startsWith(QStringLiteral("ISC_PASSWORD="))) {
            result.password = unquote(line.mid(13));
            shellForm = true;
        } else if (line.startsWith(QStringLiteral("ISC_USER="))) {
            result.user = unquote(line.mid(9));
            shellForm = true;
        }
    }
    // Without either key, the whole first line, trimmed, is the password and the rest of the file
    // is ignored.
    if (!shellForm && !lines.isEmpty())
        result.password = lines.front().trimmed();
    if (result.password.isEmpty()) {
        *problem = QStringLiteral("the password file %1 holds no password").arg(path);
        return std::nullopt;
    }
    return result;
}

namespace {

ServerAddress besideMain(const ServerAddress& main) {
    // The classifier is placed beside the main database on the same server: "/data/main.fdb" gives
    // "/data/kladr.fdb".
    return {main.server, QFileInfo(main.path).path() + QStringLiteral("/kladr.fdb")};
}

void writeServerSettings(Registry& registry, const ServerAddress& main, const ServerAddress& kladr,
                         const DbCredentials& account) {
    registry.write(reg::Common, QStringLiteral("BaseLocal"), false);
    registry.write(reg::Common, QStringLiteral("NetPath"), main.text());
    registry.write(reg::Common, QStringLiteral("NetKladrPath"), kladr.text());
    registry.write(reg::Common, QStringLiteral("DbUser"), account.user);
    registry.write(reg::Common, QStringLiteral("DbPassword"), account.password);
}

// Whether the main database answers through the server with this account; the workstation is
// set up either way, but a newcomer learns at once what is still to do.
void reportMainDatabase(const ServerAddress& main, const DbCredentials& account, QTextStream& out) {
    try {
        // The attachment is closed at once; only whether it opens matters.
        fb::Attachment::open(main.text(), account).close();
        out << "the server's main database " << main.text() << " answers\n";
    } catch (const fb::DbError& e) {
        out << "the server's main database " << main.text() << " does not answer yet (" << e.message().trimmed()
            << ");\n  if it is not created yet, create it (through the server) with: veltron-cli create-db\n";
    }
}

} // namespace

int serverSetup(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const std::optional<ServerAddress> main = parseServerAddress(args.text(QStringLiteral("--server")));
    if (!main)
        throw UsageError(QStringLiteral("--server takes HOST:PATH or HOST/PORT:PATH with an absolute path on the server"));
    std::optional<ServerAddress> kladr = besideMain(*main);
    if (args.has(QStringLiteral("--kladr"))) {
        kladr = parseServerAddress(args.text(QStringLiteral("--kladr")));
        if (!kladr)
            throw UsageError(QStringLiteral("--kladr takes HOST:PATH or HOST/PORT:PATH with an absolute path on the server"));
    }
    if (args.has(QStringLiteral("--demo")))
        throw UsageError(QStringLiteral("--demo fills a local database; for a server use: veltron-cli demo --employees N"));

    // The account starts from the configured credentials; a password file replaces the password
    // and, when it names one, the user; --user overrides both.
    DbCredentials account = dbCredentials();
    if (args.has(QStringLiteral("--password-file"))) {
        QString problem;
        const std::optional<PasswordFile> file = readPasswordFile(args.text(QStringLiteral("--password-file")), &problem);
        if (!file) {
            err << "veltron-cli: setup: " << problem << "\n";
            return 1;
        }
        account.password = file->password;
        if (!file->user.isEmpty())
            account.user = file->user;
    }
    if (args.has(QStringLiteral("--user")))
        account.user = args.text(QStringLiteral("--user"));

    Registry registry;
    try {
        // Defaults are written only when the common key is missing, and before the server
        // settings, so they do not overwrite them.
        if (!registry.keyExists(reg::Common)) {
            writeRegistryDefaults(registry);
            out << "wrote default settings to " << registry.file() << "\n";
        }
        writeServerSettings(registry, *main, *kladr, account);
    } catch (const std::exception& e) {
        err << "veltron-cli: setup: " << e.what() << "\n";
        return 1;
    }
    out << "this workstation now works through the server: main database " << main->text()
        << ", classifier " << kladr->text() << ", account " << account.user << " (settings in " << registry.file()
        << ", readable by their owner only)\n";
    // Setup returns 0 whether or not the database answers.
    reportMainDatabase(*main, account, out);
    return 0;
}
