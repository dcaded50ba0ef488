#include "cli/desktop_entry.h"

#include "app/program_icon.h"
#include "core/paths.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One argument of an Exec line: quoted, with the characters the desktop-entry format reserves
// escaped, then the backslashes doubled once more for the string value the line is.
QString execArgument(const QString& arg) {
    QString quoted;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

QString applicationsFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications");
}

} // namespace

QString desktopEntryText(const QString& programPath, const QString& iconPath, const QString& veltronHome) {
    QString exec;
    // Started from the menu, the program gets none of the shell's variables: the settings folder
    // of this installation goes on the command line.
    if (!veltronHome.isEmpty())
        exec = QStringLiteral("env ") + execArgument(QStringLiteral("VELTRON_HOME=") + veltronHome) + u' ';
    exec += execArgument(programPath);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=Велтрон\n"
                          "GenericName=Зарплата и кадры\n"
                          "Comment=Зарплата, кадры и налоговая отчётность предприятия\n"
                          "Exec=%1\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "Categories=Office;Finance;\n")
        .arg(exec, iconPath);
}

DesktopEntryResult installDesktopEntry(const QString& programPath) {
    DesktopEntryResult result;
    if (programPath.contains(u'\n')) {
        result.error = QStringLiteral("the program's path cannot stand in a desktop entry");
        return result;
    }
    result.iconPath = paths::dataDir() + QStringLiteral("/veltron.png");
    QDir().mkpath(paths::dataDir());
    if (!programIcon(128).save(result.iconPath, "PNG")) {
        result.error = QStringLiteral("cannot write the icon %1").arg(result.iconPath);
        return result;
    }
    const QString folder = applicationsFolder();
    result.entryPath = folder + QStringLiteral("/veltron.desktop");
    QDir().mkpath(folder);
    QSaveFile file(result.entryPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(desktopEntryText(programPath, result.iconPath, qEnvironmentVariable("VELTRON_HOME")).toUtf8()) < 0 ||
        !file.commit())
        result.error = QStringLiteral("cannot write %1: %2").arg(result.entryPath, file.errorString());
    return result;
}
