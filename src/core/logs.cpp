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
#include <QSettings>

#include <stdexcept>

QString errorLogPath() {
    QSettings ini(paths::iniFile(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Common/Log"), defaults::paths().errorLog).toString();
}

void appendLogLine(const QString& path, const QString& line) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot open log file " + path.toStdString());
    file.write((line + QStringLiteral("\r\n")).toUtf8());
    file.flush();
    file.close();
}

namespace {
QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh-mm-ss ")); }
} // namespace

void WriteBaseLog(int id, const QString& who, const QString& message) {
    Registry registry;
    if (!registry.keyExists(reg::Common)) {
        Dialogs::current().message(QStringLiteral("Недоступен лог-файл."));
        return;
    }
    const QString path = registry.readString(reg::Common, QStringLiteral("Log"));
    if (path.isEmpty()) {
        Dialogs::current().message(QStringLiteral("Недоступен лог-файл."));
        return;
    }
    try {
        appendLogLine(path, stamp() + QStringLiteral("\" ") + who.trimmed() + QStringLiteral("\" - идн. ") +
                                QString::number(id) + u' ' + message.trimmed());
    } catch (const std::exception&) {
        Dialogs::current().message(QStringLiteral("Недоступен лог-файл."));
    }
}

void WriteErrorLog(const QString& message) {
    appendLogLine(errorLogPath(),
                  stamp() + QStringLiteral("\" : user: ") + session().UserName + QStringLiteral(" : ") + message.trimmed());
}
