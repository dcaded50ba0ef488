#include "core/logs.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings_defaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <stdexcept>

namespace {

constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

LogUnavailableHandler& unavailableHandler() {
    static LogUnavailableHandler handler;
    return handler;
}

// Log files that failed and have not been written since: each is told once, not on every line
// (a posting writes several), and told again only after it worked in between.
QSet<QString>& failedLogs() {
    static QSet<QString> failed;
    return failed;
}

void noteWritten(const QString& path) {
    failedLogs().remove(path);
}

void noteUnavailable(const QString& path) {
    if (failedLogs().contains(path))
        return;
    failedLogs().insert(path);
    const QString text = logUnavailableText(path);
    try {
        if (unavailableHandler())
            unavailableHandler()(text);
        else
            Dialogs::current().message(text);
    } catch (const std::exception&) {
        // Telling about the log must not break the work either.
    }
}

QString stamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh-mm-ss "));
}

// Opens `file` for appending; a file that does not exist yet is created private to the user.
bool openForAppend(QFile& file) {
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    if (!file.exists())
        return file.open(QIODevice::WriteOnly | QIODevice::Append, kPrivate);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Appends a line, telling once when the file cannot be written. Returns whether it was written.
bool appendOrTell(const QString& path, const QString& line) {
    try {
        appendLogLine(path, line);
    } catch (const std::exception&) {
        noteUnavailable(path);
        return false;
    }
    noteWritten(path);
    return true;
}

} // namespace

QString errorLogPath() {
    QSettings ini(paths::iniFile(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Common/Log"), defaults::paths().errorLog).toString();
}

void appendLogLine(const QString& path, const QString& line) {
    QFile file(path);
    if (!openForAppend(file))
        throw std::runtime_error("cannot open log file " + path.toStdString());
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written)
        throw std::runtime_error("cannot write log file " + path.toStdString());
}

bool createLogFile(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    return openForAppend(file);
}

LogUnavailableHandler setLogUnavailableHandler(LogUnavailableHandler handler) {
    LogUnavailableHandler previous = std::move(unavailableHandler());
    unavailableHandler() = std::move(handler);
    failedLogs().clear(); // a new listener has not been told yet
    return previous;
}

QString logUnavailableText(const QString& path) {
    return QStringLiteral("Недоступен лог-файл: ") + path;
}

void WriteBaseLog(int id, const QString& who, const QString& message) {
    Registry registry;
    const QString path = registry.keyExists(reg::Common) ? registry.readString(reg::Common, QStringLiteral("Log"))
                                                         : defaults::paths().log;
    if (path.isEmpty()) {
        Dialogs::current().message(QStringLiteral("Недоступен лог-файл."));
        return;
    }
    appendOrTell(path, stamp() + QStringLiteral("\" ") + who.trimmed() + QStringLiteral("\" - идн. ") +
                           QString::number(id) + u' ' + message.trimmed());
}

bool WriteErrorLog(const QString& message) {
    return appendOrTell(errorLogPath(), stamp() + QStringLiteral("\" : user: ") + session().UserName +
                                            QStringLiteral(" : ") + message.trimmed());
}
