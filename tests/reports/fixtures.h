#pragma once

// Test templates: flat .fods files under tests/reports/data, packed into .ods the way the build
// packs the shipped templates.

#include "reports/ods/flat.h"
#include "reports/ods/package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <stdexcept>

// tests/reports, whichever test program includes this header. (Not __FILE__: a compiler cache
// may compile with relative paths.)
inline QString reportsTestData(const QString& name) {
    return QStringLiteral(VELTRON_TESTS_DIR "/reports/") + name;
}

// Packs tests/reports/data/<name>.fods into <dir>/<name>.ods and returns that path.
inline QString packedFixture(const QString& name, const QString& dir) {
    QFile in(reportsTestData(QStringLiteral("data/") + name + QStringLiteral(".fods")));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    const QByteArray xml = in.readAll();
    const ods::Package package = ods::packageFromFlat(xml.toStdString(), name.toStdString());
    const QString out = QDir(dir).filePath(name + QStringLiteral(".ods"));
    ods::writePackage(QFile::encodeName(out).toStdString(), package);
    return out;
}
