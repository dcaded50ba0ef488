/*
 * Collects the writers of one filing and commits them together. add refuses a second writer of the
 * same absolute path. commit finishes every table, tells each it was handed over, moves all
 * pending files with one moveIntoPlace call, and only then tells each it was placed.
 */
#include "exports/dbf/file_set.h"

#include "exports/export_error.h"

#include <QDir>
#include <QFileInfo>

namespace dbf {

// Paths are compared absolute and exactly, case included, so a relative and an absolute name of
// the same file collide.
Writer& FileSet::add(Writer writer) {
    const QString target = QFileInfo(writer.path()).absoluteFilePath();
    for (const Writer& w : m_writers)
        if (QFileInfo(w.path()).absoluteFilePath() == target)
            throw ExportError(QStringLiteral("Таблица %1 дважды в одном наборе файлов")
                                  .arg(QDir::toNativeSeparators(writer.path())),
                              QStringLiteral("duplicate target in a file set"));
    // A deque keeps existing elements in place when one is added at the end, which keeps earlier
    // returned references valid.
    return m_writers.emplace_back(std::move(writer));
}

void FileSet::commit() {
    QList<exports::PendingFile> files;
    for (Writer& w : m_writers)
        files.append(w.finish());
    for (Writer& w : m_writers)
        w.handedToMove();
    exports::moveIntoPlace(files);
    for (Writer& w : m_writers)
        w.placed();
}

QStringList FileSet::paths() const {
    QStringList paths;
    for (const Writer& w : m_writers)
        paths.append(w.path());
    return paths;
}

QStringList FileSet::warnings() const {
    QStringList warnings;
    for (const Writer& w : m_writers)
        warnings += w.warnings();
    return warnings;
}

} // namespace dbf
