#include "cli/pdf_command.h"

#include "reports/pdf_export.h"

int runToPdf(const QStringList& files, QTextStream& out, QTextStream& err) {
    const PdfConversion result = convertToPdf(files);
    if (!result.ok()) {
        err << "veltron-cli: to-pdf: " << result.error << "\n";
        return 1;
    }
    for (const QString& pdf : result.pdfs)
        out << "wrote " << pdf << "\n";
    return 0;
}
