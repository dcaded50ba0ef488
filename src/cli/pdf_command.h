#pragma once

#include <QStringList>
#include <QTextStream>

// `veltron-cli to-pdf FILE.ods …`: each saved form converted to a PDF beside it through LibreOffice
// running headless. Returns the exit code: 0 done, 1 when LibreOffice is missing or a conversion
// failed.
int runToPdf(const QStringList& files, QTextStream& out, QTextStream& err);
