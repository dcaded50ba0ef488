/*
 * Runs the SQL behind the finished-goods warehouse: it reads, adds and renames an employer's
 * articles in SPR_ART_SKLAD, and reads and writes their movements in SKLAD. Reads go straight
 * through dm.Temp, while each write runs inside dm.runUnit, whose boolean says whether the unit
 * went through. A balance is the sum of receipts minus issues before a cut-off date. Issue limits
 * come from the issueLimit of the rules, fed with the article's movements ordered by date and then
 * key. Receipts and issues share one helper that takes the article's row before reading, so the
 * limit it checks still holds when the issue is inserted.
 */
#include "warehouse/stock_store.h"

#include "data/TDM.h"

namespace warehouse {

namespace {

// Movements are compared with the start of the next day, so that a movement stored with a time
// of day still counts on its day.
fb::Value dayEnd(const QDate& day) {
    return fb::Value(day.addDays(1));
}

// Turns rows shaped like kMovementsSql (date, receipt, issue) into Movements in row order; the
// columns are read by position, so any query passed here must select them in that order.
std::vector<Movement> movementsOf(const fb::Table& t) {
    std::vector<Movement> out;
    out.reserve(t.rows.size());
    for (const fb::Row& r : t.rows)
        out.push_back({r[0].toDate(), r[1].toDouble(), r[2].toDouble()});
    return out;
}

// Orders one article's movements by date and then by key, so movements on the same day stay in the
// order they were written; both issueLimit paths read through it.
const QString kMovementsSql =
    QStringLiteral("select data, prihod, rashod from sklad where art=? order by data, idn");

} // namespace

// Rows are sorted by name, with the key breaking ties; an employer without articles gives an empty
// vector.
std::vector<StockArticle> employerArticles(TDM& dm, int employer) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select idn, naim, rabotodat from spr_art_sklad where rabotodat=? order by naim, idn"),
        {employer});
    std::vector<StockArticle> out;
    out.reserve(t.rows.size());
    for (const fb::Row& r : t.rows)
        out.push_back({int(r[0].toInt()), r[1].toString(), int(r[2].toInt())});
    return out;
}

// Returns nothing when no row has that key; only the first row returned is read.
std::optional<StockArticle> readArticle(TDM& dm, int idn) {
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select idn, naim, rabotodat from spr_art_sklad where idn=?"), {idn});
    if (t.rows.empty())
        return std::nullopt;
    return StockArticle{int(t.rows[0][0].toInt()), t.rows[0][1].toString(), int(t.rows[0][2].toInt())};
}

// idn is filled inside the unit but returned only when the unit reports success, so a key drawn by
// a failed unit never reaches the caller. The insert has no column list, so the values must follow
// the table's column order: key, name, employer.
std::optional<int> addArticle(TDM& dm, const QString& name, int employer) {
    int idn = 0;
    const bool ok = dm.runUnit([&](UnitOfWork& u) {
        idn = u.nextKey(QStringLiteral("SPR_ART_SKLAD"));
        u.exec(QStringLiteral("insert into spr_art_sklad values(?, ?, ?)"), {idn, name, employer});
    });
    return ok ? std::optional<int>(idn) : std::nullopt;
}

// The count of updated rows is not checked, so an idn without a row is not told apart from a real
// rename.
bool renameArticle(TDM& dm, int idn, const QString& name) {
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update spr_art_sklad set naim=? where idn=?"), {name, idn});
    });
}

double balanceOn(TDM& dm, int article, const QDate& day) {
    return dm.Temp
        .scalar(
            QStringLiteral(
                "select sum(coalesce(prihod, 0) - coalesce(rashod, 0)) from sklad where art=? and data<?"),
            {article, dayEnd(day)})
        .toDouble();
}

// Reads outside any unit, so the value can be stale by the time an issue is written; recordIssue
// checks again inside its own unit.
double issueLimit(TDM& dm, int article, const QDate& day) {
    return warehouse::issueLimit(movementsOf(dm.Temp.fetchAll(kMovementsSql, {article})), day);
}

namespace {

// Serves both receipts and issues: for an issue, the limit is read and checked in the same unit as
// the insert. Returning early from the lambda still ends the unit normally, so `over` is what
// tells a refused issue apart from a write.
MoveResult record(TDM& dm, int article, const QDate& day, int pieces, bool issue) {
    MoveResult result;
    bool over = false;
    const bool ok = dm.runUnit([&](UnitOfWork& u) {
        // Taking the article's row first makes two workstations' movements of one article wait
        // for each other, so that the limit read below still holds when the issue commits.
        u.exec(QStringLiteral("update spr_art_sklad set idn=idn where idn=?"), {article});
        if (issue) {
            // Example: with a limit of 5 and pieces 6, over is set and the lambda returns before
            // nextKey is called, so no SKLAD key is drawn.
            result.limit = warehouse::issueLimit(movementsOf(u.select(kMovementsSql, {article})), day);
            if (pieces > result.limit) {
                over = true;
                return;
            }
        }
        // Receipts and issues share one table: one of prihod and rashod carries the pieces and the
        // other is 0.
        const int idn = u.nextKey(QStringLiteral("SKLAD"));
        u.exec(QStringLiteral("insert into sklad(idn, art, data, prihod, rashod) values(?, ?, ?, ?, ?)"),
               {idn, article, fb::Value(day), issue ? 0 : pieces, issue ? pieces : 0});
    });
    // Failed takes precedence over OverBalance. For a receipt, result.limit stays 0.
    result.status = !ok ? MoveStatus::Failed : over ? MoveStatus::OverBalance : MoveStatus::Written;
    return result;
}

} // namespace

MoveResult recordReceipt(TDM& dm, int article, const QDate& day, int pieces) {
    return record(dm, article, day, pieces, false);
}

MoveResult recordIssue(TDM& dm, int article, const QDate& day, int pieces) {
    return record(dm, article, day, pieces, true);
}

// An unknown article leaves naim empty, yet the opening balance and the movements are still read.
StockCardData readStockCard(TDM& dm, int article, const QDate& from, const QDate& to) {
    StockCardData data;
    if (const std::optional<StockArticle> a = readArticle(dm, article))
        data.naim = a->naim;
    // The opening cuts at data<from without dayEnd, so movements on `from` itself go to the period
    // list and not to the opening.
    data.opening =
        dm.Temp
            .scalar(QStringLiteral("select sum(coalesce(prihod, 0) - coalesce(rashod, 0)) from sklad"
                                   " where art=? and data<?"),
                    {article, fb::Value(from)})
            .toDouble();
    // The period runs from `from` inclusive to the day after `to` exclusive, so both end days are
    // kept whole.
    data.movements = movementsOf(dm.Temp.fetchAll(
        QStringLiteral("select data, prihod, rashod from sklad where art=? and data>=? and data<?"
                       " order by data, idn"),
        {article, fb::Value(from), dayEnd(to)}));
    return data;
}

// One correlated subquery per article. dayEnd comes first in the parameters because its
// placeholder comes before rabotodat=? in the text.
std::vector<SheetLine> readBalanceSheet(TDM& dm, int employer, const QDate& day) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select a.idn, a.naim, (select sum(coalesce(s.prihod, 0) - coalesce(s.rashod, 0)) from sklad s"
            " where s.art=a.idn and s.data<?) from spr_art_sklad a where a.rabotodat=? order by a.naim, "
            "a.idn"),
        {dayEnd(day), employer});
    std::vector<SheetLine> out;
    out.reserve(t.rows.size());
    for (const fb::Row& r : t.rows)
        out.push_back({int(r[0].toInt()), r[1].toString(), r[2].toDouble()});
    return out;
}

} // namespace warehouse
