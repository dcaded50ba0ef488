/*
 * Computes the file names for a restore and then swaps the restored database in. planSwitch only
 * builds names; switchToRestored checks that the restored file exists and the kept name is free,
 * renames the working file, then writes the setting chosen by settingOf, renaming back if that
 * write throws.
 */
#include "data/backup/restore_switch.h"

#include "core/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace backup {

SwitchPlan planSwitch(DatabaseKind kind, const QString& working, const QDateTime& at) {
    const QFileInfo info(working);
    static const QRegularExpression restoredEnding(
        QStringLiteral("_restored_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"));
    QString stem = info.completeBaseName();
    stem.remove(restoredEnding);
    // A working file with no suffix gets "fdb": "base" plans "base_restored_<stamp>.fdb" and
    // "base_replaced_<stamp>.fdb".
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("fdb") : info.suffix();
    const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    SwitchPlan plan;
    plan.kind = kind;
    plan.working = info.absoluteFilePath();
    plan.restored = info.absolutePath() + u'/' + stem + QStringLiteral("_restored_") + stamp + u'.' + suffix;
    // keptAs uses the full base name, so a file that was itself restored keeps its stamp in the
    // replaced name.
    plan.keptAs = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("_replaced_") +
                  stamp + u'.' + suffix;
    return plan;
}

QString settingOf(DatabaseKind kind) {
    return kind == DatabaseKind::Classifier ? QStringLiteral("KladrPath") : QStringLiteral("PathBase");
}

void switchToRestored(Registry& registry, const SwitchPlan& plan) {
    if (!QFileInfo(plan.restored).isFile())
        throw std::runtime_error("the restored database is missing: " + plan.restored.toStdString());
    if (QFileInfo::exists(plan.keptAs))
        throw std::runtime_error("the name for the replaced database is taken: " + plan.keptAs.toStdString());
    // A working file that is already gone is no error; only the setting changes then.
    if (QFileInfo::exists(plan.working) && !QFile::rename(plan.working, plan.keptAs))
        throw std::runtime_error("cannot rename " + plan.working.toStdString());
    try {
        registry.write(reg::Common, settingOf(plan.kind), plan.restored);
    } catch (...) {
        // Puts the working file back before rethrowing the settings error.
        QFile::rename(plan.keptAs, plan.working);
        throw;
    }
}

} // namespace backup
