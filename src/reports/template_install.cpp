/*
 * Copies shipped templates into a forms folder without overwriting the office's edits.
 * installTemplates lists every *.ods and *.xml under the shipped folder in sorted relative-path
 * order. It compares each target's SHA-256 with the shipped file's hash and with the hash the
 * record file says was installed there. A missing target is copied, an identical one is only
 * recorded, one matching the recorded hash is replaced and any other is kept; the record is
 * rewritten at the end.
 */
#include "reports/template_install.h"

#include "reports/template_paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace {

// Hex SHA-256 of the file's contents, or an empty array when the file cannot be opened.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// Lines "<sha256>\t<relative path>".
QMap<QString, QByteArray> readRecord(const QString& path) {
    // A missing or unreadable record yields an empty map, so every existing template that differs
    // from the shipped one is kept.
    QMap<QString, QByteArray> record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const int tab = line.indexOf('\t');
        // Lines with no tab, or with a tab first, are skipped; the path is everything after the
        // first tab.
        if (tab > 0)
            record.insert(QString::fromUtf8(line.mid(tab + 1)), line.left(tab));
    }
    return record;
}

bool writeRecord(const QString& path, const QMap<QString, QByteArray>& record) {
    // QSaveFile writes aside and replaces the record only on commit, so a failed write leaves the
    // old record in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (auto it = record.begin(); it != record.end(); ++it)
        file.write(it.value() + '\t' + it.key().toUtf8() + '\n');
    return file.commit();
}

// Copies through a temporary file, so that a template is never left half written.
bool copyOver(const QString& source, const QString& target, QString& reason) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
        return false;
    }
    // Creates any sub-folders the target needs, such as "Шаблоны/XML".
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
        reason = out.errorString();
        return false;
    }
    return true;
}

} // namespace

const QStringList kShippedTemplatePatterns{QStringLiteral("*.ods"), QStringLiteral("*.xml")};

QString installRecordPath(const QString& formsDir) {
    return QDir(formsDir).filePath(kTemplatesFolder + QStringLiteral("/.installed-templates"));
}

TemplateInstall installTemplates(const QString& shippedDir, const QString& formsDir) {
    TemplateInstall result;
    const QDir shipped(shippedDir);
    const QDir forms(formsDir);
    forms.mkpath(kTemplatesFolder);
    const QString recordPath = installRecordPath(formsDir);
    QMap<QString, QByteArray> record = readRecord(recordPath);

    QStringList sources;
    QDirIterator it(shippedDir, kShippedTemplatePatterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources << shipped.relativeFilePath(it.next());
    sources.sort();

    for (const QString& relative : sources) {
        const QString source = shipped.filePath(relative);
        const QString target = forms.filePath(relative);
        const QByteArray shippedHash = fileHash(source);
        QString reason;
        if (!QFileInfo::exists(target)) {
            if (copyOver(source, target, reason)) {
                result.added << relative;
                record.insert(relative, shippedHash);
            } else {
                result.failed << relative + QStringLiteral(": ") + reason;
            }
            continue;
        }
        const QByteArray present = fileHash(target);
        // An identical file without a record entry gets one here, so later shipped versions may
        // replace it.
        if (present == shippedHash) {
            record.insert(relative, shippedHash); // the same file: nothing to do
            continue;
        }
        // Example: recorded A, present B, shipped C; B differs from A, so the office's B stays.
        // With no entry the empty value differs from the hash of any readable file, so that file
        // stays too.
        if (record.value(relative) != present) {
            result.kept << relative;
            continue;
        }
        if (copyOver(source, target, reason)) {
            result.updated << relative;
            record.insert(relative, shippedHash);
        } else {
            result.failed << relative + QStringLiteral(": ") + reason;
        }
    }
    // Failed copies left their entries unchanged, so the next run tries them again.
    if (!writeRecord(recordPath, record))
        result.failed << installRecordPath(formsDir) +
                             QStringLiteral(": cannot write the record of installed templates");
    return result;
}

QString shippedTemplatesDir() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {QStringLiteral("../forms"), QStringLiteral("forms"), QStringLiteral("../share/veltron/forms")}) {
        const QString dir = QDir::cleanPath(programDir.filePath(candidate));
        // Candidates are tried in order relative to the program's folder; only a folder holding an
        // .ods file at any depth counts.
        if (!QFileInfo(dir).isDir())
            continue;
        QDirIterator packed(dir, {QStringLiteral("*.ods")}, QDir::Files, QDirIterator::Subdirectories);
        if (packed.hasNext())
            return dir;
    }
    return {};
}
