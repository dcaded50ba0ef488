/*
 * Reads and writes the bonus groups of SPR_TYPE_ARTIKUL through TDM. bonusGroups reads every row
 * in ID order and turns null columns into empty fields. postBonusGroup checks the ID and writes
 * one row inside a single unit of work, so the uniqueness count and the write see the same state.
 * deleteBonusGroup removes a row by ID in its own unit.
 */
#include "payroll/bank/bonus_store.h"

#include "data/TDM.h"
#include "data/fb/db_error.h"

namespace bank {

namespace {

// An invalid date is stored as SQL null, so a group with no begin or end leaves that column empty.
fb::Value dateOrNull(const QDate& d) { return d.isValid() ? fb::Value(d) : fb::Value(); }

} // namespace

QList<BonusGroup> bonusGroups(TDM& dm) {
    QList<BonusGroup> list;
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select id, naim, proc, date_begin, date_end from spr_type_artikul order by id"));
    for (const fb::Row& r : t.rows) {
        BonusGroup g;
        // A null ID or percent leaves the optional empty, so the row reads back as having none
        // rather than 0.
        if (!r[0].isNull())
            g.id = int(r[0].toInt());
        g.name = r[1].isNull() ? QString() : r[1].toString().trimmed();
        if (!r[2].isNull())
            g.percent = int(r[2].toInt());
        g.begin = r[3].isNull() ? QDate() : r[3].toDate();
        g.end = r[4].isNull() ? QDate() : r[4].toDate();
        list.append(g);
    }
    return list;
}

QString postBonusGroup(TDM& dm, std::optional<int> originalId, const BonusGroup& row) {
    // This refusal happens before any unit opens, so a row without an ID writes nothing.
    if (!row.id)
        return QStringLiteral("Укажите № п/п.");
    QString refusal;
    const bool ok = dm.runUnit([&](UnitOfWork& u) {
        // Checked inside the unit that writes, so that two workstations cannot both take a number.
        const int others =
            int(u.scalar(QStringLiteral("select count(*) from spr_type_artikul where id=?"), {*row.id}).toInt()) -
            (originalId == row.id ? 1 : 0);
        // The count includes the row's own stored record when it keeps its ID, so 1 is subtracted
        // for it. Editing ID 4 kept as 4 gives a count of 1, minus 1, which is 0, and the row is
        // stored. Changing 4 to 7 while 7 exists gives 1 minus 0, which is 1, and the row is
        // refused.
        if (others > 0) {
            refusal = kDuplicateId;
            // This leaves the lambda before either write; refusal carries the reason out.
            return;
        }
        // A missing percent is written as null.
        const fb::Value percent = row.percent ? fb::Value(*row.percent) : fb::Value();
        // The update is keyed by the old ID, so a changed ID renumbers the same record instead of
        // adding a second one.
        if (originalId)
            u.exec(QStringLiteral("update spr_type_artikul set id=?, naim=?, proc=?, date_begin=?, date_end=? where id=?"),
                   {*row.id, row.name.trimmed(), percent, dateOrNull(row.begin), dateOrNull(row.end), *originalId});
        else
            u.exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end) values(?, ?, ?, ?, ?)"),
                   {*row.id, row.name.trimmed(), percent, dateOrNull(row.begin), dateOrNull(row.end)});
    });
    // The failed unit has already shown its error; the rollback text tells the caller that nothing
    // was stored.
    if (!ok)
        return kRollbackMessage;
    // The result is empty when stored, else the duplicate-ID reason.
    return refusal;
}

bool deleteBonusGroup(TDM& dm, int id) {
    return dm.runUnit(
        [&](UnitOfWork& u) { u.exec(QStringLiteral("delete from spr_type_artikul where id=?"), {id}); });
}

} // namespace bank
