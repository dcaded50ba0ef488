#pragma once

#include <QString>
#include <QStringList>

// What an engine that writes files (a form, an export) gives back: the files it wrote, or the
// reason it wrote nothing, in the words the window shows. The window shows it; the batch command
// prints it.
struct ReportResult {
    QStringList paths;
    QString error;

    bool ok() const { return error.isEmpty() && !paths.isEmpty(); }
    static ReportResult failed(const QString& why) { return {{}, why}; }
    static ReportResult wrote(const QString& path) { return {{path}, {}}; }
};
