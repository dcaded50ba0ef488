/*
 * Turns the outcome of convertToPdf into printed paths and an exit code, both for the to-pdf verb
 * and for verbs that save forms.
 */
#include "cli/pdf_command.h"

#include "reports/pdf_export.h"

int runToPdf(const QStringList& files, QTextStream& out, QTextStream& err) {
    const PdfConversion result = convertToPdf(files);
    // On failure only the error is printed.
    if (!result.ok()) {
        err << "veltron-cli: to-pdf: " << result.error << "\n";
        return 1;
    }
    for (const QString& pdf : result.pdfs)
        out << "wrote " << pdf << "\n";
    return 0;
}

int printSavedForms(const QString& verb, const QStringList& paths, bool pdf, int status, QTextStream& out,
                    QTextStream& err) {
    for (const QString& path : paths)
        out << path << "\n";
    if (!pdf || paths.isEmpty())
        return status;
    const PdfConversion converted = convertToPdf(paths);
    // The PDFs made are listed before a failure is reported, so a partial conversion still shows
    // its files.
    for (const QString& path : converted.pdfs)
        out << path << "\n";
    if (!converted.ok()) {
        err << "veltron-cli: " << verb << ": no PDF: " << converted.error << "\n";
        return 1;
    }
    return status;
}
