#include "data/backup/gbak_run.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace backup {

QString gbakProgram() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(
        QStringLiteral("gbak"),
        {QStringLiteral("/opt/firebird/bin"), QStringLiteral("/usr/lib/firebird/3.0/bin")});
}

namespace {

QString withoutPrefix(QString line) {
    line = line.trimmed();
    if (line.startsWith(u"gbak:"))
        line = line.mid(5).trimmed();
    return line;
}

// gbak's error lines ("gbak: ERROR:..."), or, when it printed none, its last lines.
QString errorText(const QStringList& lines) {
    QStringList errors;
    for (const QString& line : lines)
        if (line.startsWith(u"ERROR:"))
            errors << line.mid(6).trimmed();
    if (errors.isEmpty())
        errors = lines.mid(qMax(0, int(lines.size()) - 3));
    return errors.join(u'\n');
}

} // namespace

GbakRun runGbak(const QStringList& arguments, const DbCredentials& credentials, const LineHandler& onLine) {
    GbakRun run;
    const QString program = gbakProgram();
    if (program.isEmpty()) {
        run.error = QStringLiteral("не найдена программа gbak (пакет firebird3.0-utils)");
        return run;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), credentials.user);
    if (credentials.password.isEmpty())
        environment.remove(QStringLiteral("ISC_PASSWORD"));
    else
        environment.insert(QStringLiteral("ISC_PASSWORD"), credentials.password);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A backup that ends early makes gbak ask on its input for the next volume; with nothing to
    // read it gives up instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    // gbak ends with the process that started it: a killed backup or restore must not leave it
    // writing a database-sized file with nobody to rename or remove it. SIGTERM lets gbak shut
    // its engine down (and release the engine's shared lock files) before it exits.
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) // the parent died before the request took effect
            _exit(127);
    });
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        run.error = QStringLiteral("gbak не запускается: ") + process.errorString();
        return run;
    }
    auto takeLines = [&](bool all) {
        while (process.canReadLine() || (all && process.bytesAvailable() > 0)) {
            const QString line = withoutPrefix(QString::fromLocal8Bit(process.readLine()));
            if (line.isEmpty())
                continue;
            run.lines << line;
            if (onLine)
                onLine(line);
        }
    };
    for (;;) {
        const bool finished = process.waitForFinished(100);
        takeLines(false);
        if (finished || process.state() == QProcess::NotRunning)
            break;
        if (onLine)
            onLine(QString());
    }
    takeLines(true);
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.ok) {
        run.error = process.exitStatus() == QProcess::CrashExit ? QStringLiteral("gbak завершился аварийно")
                                                                : errorText(run.lines);
        if (run.error.isEmpty())
            run.error = QStringLiteral("gbak завершился с кодом %1").arg(process.exitCode());
    }
    return run;
}

} // namespace backup
