#pragma once

// Checks through LibreOffice itself. They must run in CI (CI=true), where LibreOffice is
// installed; on a workstation without it they are skipped.

#include "reports/pdf_export.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#define REQUIRE_LIBREOFFICE()                                                                                \
    do {                                                                                                     \
        if (libreOfficeProgram().isEmpty()) {                                                                \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                FAIL() << "LibreOffice is required under CI (package libreoffice-calc-nogui)";               \
            GTEST_SKIP() << "LibreOffice is not installed";                                                  \
        }                                                                                                    \
    } while (false)

// Runs LibreOffice headless on `document` with `--convert-to <filter>` into `outDir`; returns the
// path of the converted file, empty on failure.
inline QString libreOfficeConvert(const QString& document, const QString& filter, const QString& extension,
                                  const QString& outDir) {
    QTemporaryDir profile;
    QProcess p;
    p.start(libreOfficeProgram(),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
             outDir, QFileInfo(document).absoluteFilePath()});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    const QString out = QDir(outDir).filePath(QFileInfo(document).completeBaseName() + u'.' + extension);
    return QFileInfo::exists(out) ? out : QString();
}

// The first sheet as LibreOffice shows it, one list of cell texts per line, through its CSV
// export (comma separated, UTF-8, formulas computed).
inline QList<QStringList> libreOfficeCells(const QString& document, const QString& outDir) {
    const QString csv = libreOfficeConvert(
        document, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("csv"), outDir);
    QList<QStringList> rows;
    QFile f(csv);
    if (csv.isEmpty() || !f.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& line : f.readAll().split('\n')) {
        QStringList cells;
        QString cell;
        bool quoted = false;
        const QString text = QString::fromUtf8(line).remove(u'\r');
        for (QChar c : text) {
            if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted) {
                cells << cell;
                cell.clear();
            } else
                cell += c;
        }
        cells << cell;
        rows << cells;
    }
    return rows;
}
