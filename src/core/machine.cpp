/*
 * Reads the host name and the build-time version text. FileVersionText gives that version only
 * when the path canonicalises to the running executable, and gives empty without an application
 * object.
 */
#include "core/machine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

QString ComputerName() {
    return QSysInfo::machineHostName();
}

QString programVersionText() {
    return QStringLiteral(VELTRON_VERSION);
}

QString FileVersionText(const QString& path) {
    if (!QCoreApplication::instance() || path.isEmpty())
        return {};
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(path).canonicalFilePath();
    return !asked.isEmpty() && asked == self ? programVersionText() : QString();
}
