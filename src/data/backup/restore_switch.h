#pragma once

#include "data/backup/backup.h"

#include <QDateTime>
#include <QString>

class Registry;

// Putting a restored database in place of the working one. The restored file is made beside the
// working file under a new name; once the administrator agrees, the working file is renamed with
// the date (kept, never deleted) and the settings name the restored file. The database in use is
// never written over.
namespace backup {

struct SwitchPlan {
    DatabaseKind kind = DatabaseKind::Main;
    QString working;  // the file the settings name now
    QString restored; // the new file the backup goes into, beside it
    QString keptAs;   // the working file's name once it is replaced
};

// Names beside `working` for a restore started at `at`: "dalver_restored_2026-12-13_06-10-00.fdb"
// and "dalver_replaced_2026-12-13_06-10-00.fdb" (a stem that already ends in "_restored_<date>"
// loses that ending, so names do not grow with every restore).
SwitchPlan planSwitch(DatabaseKind kind, const QString& working, const QDateTime& at);

// The setting that names the working file of that kind on this machine (PathBase, KladrPath).
QString settingOf(DatabaseKind kind);

// Renames the working file to plan.keptAs and points the setting at plan.restored. The caller has
// closed every connection to the working file. Throws std::runtime_error, with everything as it
// was, when the rename or the settings fail.
void switchToRestored(Registry& registry, const SwitchPlan& plan);

} // namespace backup
