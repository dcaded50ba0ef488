#pragma once

#include <QString>
#include <QStringList>

// Saved forms as PDF, for printing or mailing, through LibreOffice running headless. Optional:
// the forms themselves need no office application.

// The LibreOffice program on the PATH ("libreoffice", else "soffice"); empty when there is none.
QString libreOfficeProgram();

struct PdfConversion {
    QStringList pdfs; // one per converted document, beside it
    QString error;    // empty on success; otherwise what went wrong, in English
    bool ok() const { return error.isEmpty(); }
};

// Converts the documents to PDF files in their own folders ("form.ods" → "form.pdf"), replacing
// PDFs of the same name. LibreOffice runs once per folder, with arguments (never a shell) and a
// profile of its own, so a LibreOffice the user has open neither takes the job nor is disturbed.
// Fails when LibreOffice is missing, does not finish within `timeoutSeconds`, or leaves a PDF
// missing.
PdfConversion convertToPdf(const QStringList& documents, int timeoutSeconds = 300);
