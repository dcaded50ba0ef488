#pragma once

#include <QStringList>
#include <QTextStream>

// `veltron-cli to-pdf FILE.ods …`: each saved form converted to a PDF beside it through LibreOffice
// running headless. Returns the exit code: 0 done, 1 when LibreOffice is missing or a conversion
// failed.
int runToPdf(const QStringList& files, QTextStream& out, QTextStream& err);

// What a verb that saves forms prints: each saved path on a line, and with `pdf` each form
// converted beside it, its PDF's path on a line too. Returns `status` (the verb's own outcome), or
// 1 when a conversion failed (said on `err` under the verb's name).
int printSavedForms(const QString& verb, const QStringList& paths, bool pdf, int status, QTextStream& out,
                    QTextStream& err);
