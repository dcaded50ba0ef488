/*
 * Turns documents into PDFs beside them by running the LibreOffice program found on the PATH.
 * convertToPdf checks that every document exists and groups them by folder. For each folder it
 * removes old PDFs, runs one headless conversion into that folder with a temporary profile shared
 * by all runs, and checks that each expected PDF now has content. The first failure stops the work
 * and sets the error, while PDFs already made stay listed in the result.
 */
#include "reports/pdf_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString libreOfficeProgram() {
    for (const QString& name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

namespace {

// Only the last suffix is replaced, because completeBaseName keeps the rest: "a.v2.ods" gives
// "a.v2.pdf" in the same folder.
QString pdfFor(const QString& document) {
    const QFileInfo info(document);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

PdfConversion convertToPdf(const QStringList& documents, int timeoutSeconds) {
    PdfConversion result;
    const QString program = libreOfficeProgram();
    if (program.isEmpty()) {
        result.error =
            QStringLiteral("LibreOffice is not installed (neither libreoffice nor soffice is on the PATH); "
                           "install the package libreoffice-calc-nogui to convert forms to PDF");
        return result;
    }
    QMap<QString, QStringList> byFolder;
    for (const QString& document : documents) {
        const QFileInfo info(document);
        // Every document is checked before anything runs, so a missing one fails the call with no
        // PDF removed.
        if (!info.isFile()) {
            result.error = QStringLiteral("%1 does not exist").arg(document);
            return result;
        }
        // QMap keeps the folders sorted by path, so they are converted in that order.
        byFolder[info.absolutePath()] << info.absoluteFilePath();
    }
    QTemporaryDir profile;
    if (!profile.isValid()) {
        result.error =
            QStringLiteral("cannot create a temporary LibreOffice profile: %1").arg(profile.errorString());
        return result;
    }
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it) {
        // An old PDF must not pass for a new one.
        for (const QString& document : it.value())
            QFile::remove(pdfFor(document));
        // UserInstallation takes a URL, hence fromLocalFile; the output folder is the group's own
        // folder, so each PDF lands beside its source.
        QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(profile.path()).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"),
                              QStringLiteral("pdf"),
                              QStringLiteral("--outdir"),
                              it.key()};
        arguments << it.value();
        QProcess process;
        // Merging stderr into stdout lets the single readAll below put whatever LibreOffice
        // printed into the error text.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted()) {
            result.error = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
            return result;
        }
        // The timeout counts per folder, not per call: three folders at 300 s may take up to 900 s
        // in all.
        if (!process.waitForFinished(timeoutSeconds * 1000)) {
            process.kill();
            // Waiting after kill lets the killed process end before QProcess is destroyed.
            process.waitForFinished();
            result.error =
                QStringLiteral("LibreOffice did not finish converting within %1 s").arg(timeoutSeconds);
            return result;
        }
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            result.error =
                QStringLiteral("LibreOffice failed (exit code %1): %2").arg(process.exitCode()).arg(output);
            return result;
        }
        for (const QString& document : it.value()) {
            const QString pdf = pdfFor(document);
            // A missing file also reports size 0, so this catches both no PDF and an empty one;
            // old PDFs were removed above, so none can pass for new.
            if (QFileInfo(pdf).size() <= 0) {
                result.error = QStringLiteral("LibreOffice wrote no PDF for %1: %2").arg(document, output);
                return result;
            }
            result.pdfs << pdf;
        }
    }
    return result;
}
