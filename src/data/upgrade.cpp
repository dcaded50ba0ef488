#include "data/upgrade.h"

#include "data/TDM.h"

#include <algorithm>
#include <stdexcept>

int storedSchemaVersion(TDM& dm) {
    const fb::Value value = dm.Temp.scalar(QStringLiteral("select val from spr_univer where idn=10"));
    bool ok = false;
    const int version = value.toString().trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("the stored schema version is not a whole number: \"" +
                                 value.toString().toStdString() + '"');
    return version;
}

UpgradeOutcome applyUpgradeList(TDM& dm, const std::vector<UpgradeRow>& list) {
    const int stored = storedSchemaVersion(dm);
    UpgradeOutcome outcome{stored, stored, 0};
    auto row = std::find_if(list.begin(), list.end(), [&](const UpgradeRow& r) { return r.ver == stored; });
    // A version the list does not know (older than its first row, or written by a newer program)
    // leaves the database as it is.
    if (row == list.end())
        return outcome;
    for (++row; row != list.end(); ++row) {
        // The statement and the version that records it commit together or not at all, so the
        // stored version never claims a row that did not commit. A failed row is reported and
        // the next one is still tried.
        const bool done = dm.runUnit([&](UnitOfWork& u) {
            u.exec(row->txt);
            u.exec(QStringLiteral("update spr_univer set val=%1 where idn=10").arg(row->ver));
        });
        if (done)
            outcome.to = row->ver;
        else
            ++outcome.failed;
    }
    return outcome;
}

UpgradeOutcome runSchemaUpgrade(TDM& dm) {
    return applyUpgradeList(dm, upgradeList());
}
