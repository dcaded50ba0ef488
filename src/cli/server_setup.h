#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

class CliArgs;

// A database address through a Firebird server: "host:path" or "host/port:path", the path absolute
// on the server.
struct ServerAddress {
    QString server; // "host" or "host/port"
    QString path;
    QString text() const { return server + u':' + path; }
};
// Null when the text is not such an address (a plain local path included).
std::optional<ServerAddress> parseServerAddress(const QString& text);

// The account's password from a file: either the password alone on the first line, or a shell
// file of the kind the Debian server package writes (ISC_USER=…, ISC_PASSWORD="…"). `user` is set
// when the file names one.
struct PasswordFile {
    QString password;
    QString user;
};
std::optional<PasswordFile> readPasswordFile(const QString& path, QString* problem);

// `veltron-cli setup --server …`: a workstation of a server. Writes the settings (defaults first,
// then network mode, both database addresses and the account), installs the templates and the
// menu entry, creates no local database, and says whether the server's main database answers.
int serverSetup(const CliArgs& args, QTextStream& out, QTextStream& err);
