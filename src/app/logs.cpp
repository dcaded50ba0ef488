/*
 * Writes error-log lines. The log path is read from the ini file on every call, with the default
 * path used when the key is absent. Each line is appended to a file that is opened and closed for
 * that line alone, and the file's folder is created first.
 */
#include "app/logs.h"

#include "app/paths.h"
#include "app/session.h"
#include "app/settings_defaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

QString errorLogPath() {
    QSettings ini(paths::iniFile(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Common/Log"), defaults::paths().errorLog).toString();
}

void appendLogLine(const QString& path, const QString& line) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened throws instead of losing the line silently. Callers that must
    // not fail catch this.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot open log file " + path.toStdString());
    file.write((line + QStringLiteral("\r\n")).toUtf8());
    file.flush();
    file.close();
}

void WriteErrorLog(const QString& message) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh-mm-ss "));
    appendLogLine(errorLogPath(),
                  stamp + QStringLiteral("\" : user: ") + session().UserName + QStringLiteral(" : ") + message.trimmed());
}
