#pragma once

// veltron-cli run as its own process, as a user or a script runs it: its exit status and what it
// printed. The child inherits the test's environment (VELTRON_HOME of TempHome, FIREBIRD_LOCK),
// with `extra` variables set on top (a null value removes the variable).

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct ProcessRun {
    int code = -1;
    QString out, err;
};

inline ProcessRun runCliProcess(const QStringList& args,
                                const std::vector<std::pair<QString, QString>>& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extra) {
        if (value.isNull())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELTRON_CLI_PATH), args);
    ProcessRun run;
    if (!process.waitForFinished(300000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
