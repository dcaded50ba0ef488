/*
 * Maps the combo-box texts of the two reference pages to what they show, reads the chosen table
 * through the query dm.Temp, and turns one edited grid cell into a single-row update. The editable
 * tables are fixed constants, so every table and order name that enters SQL comes from this file.
 * postReferenceValue needs the fb::Table exactly as readReference returned it, because the row is
 * found again by its key values as read, not as shown.
 */
#include "admin/reference/reference_store.h"

#include "data/TDM.h"
#include "data/sql_names.h"

namespace {

// Employers are found and ordered by IDN alone, and IDN is listed as read-only, so the grid can
// never post a change to it.
const ReferenceTable kEmployers{QStringLiteral("RABOTODAT"), {QStringLiteral("IDN")}, {QStringLiteral("IDN")},
                                QStringLiteral("IDN")};
// The rates have four key columns and nothing read-only, so even a key column can be edited; the
// update then finds the row by the old key values held in the read table.
const ReferenceTable kRates{QStringLiteral("TYPE_STRAH"),
                            {QStringLiteral("GOD"), QStringLiteral("IDN"), QStringLiteral("POL"), QStringLiteral("TYPE_NALOG")},
                            {},
                            QStringLiteral("GOD, IDN, POL, TYPE_NALOG")};

} // namespace

const ReferenceTable* referenceTableFor(const QString& entry) {
    const QString text = entry.trimmed();
    if (text == u"Организации")
        return &kEmployers;
    if (text == u"Тарифы (ПФР, ФСС и т.п.)")
        return &kRates;
    return nullptr;
}

fb::Table readReference(TDM& dm, const ReferenceTable& ref) {
    // Both names come from kEmployers or kRates, never from typed text.
    fb::Table table = dm.Temp.fetchAll(QStringLiteral("select * from ") + ref.table + QStringLiteral(" order by ") + ref.order);
    dm.Temp.close();
    return table;
}

bool postReferenceValue(TDM& dm, const ReferenceTable& ref, const fb::Table& read, int row, const QString& column,
                        const QString& text) {
    const int index = read.column(column);
    // An unknown column gives index -1, and a row outside the read table is refused before
    // anything is built or run.
    if (index < 0 || row < 0 || row >= int(read.rows.size()) || ref.readOnly.contains(column, Qt::CaseInsensitive))
        return false;
    // Column names come from the table's own metadata; checked all the same before they enter SQL.
    QString sql = QStringLiteral("update ") + ref.table + QStringLiteral(" set ") + checkedName(read.columns[index]) +
                  QStringLiteral("=? where ");
    // The new value is bound first, matching the "?" of "set …=?"; the key values follow in the
    // order their conditions are joined.
    fb::Params params{text.isEmpty() ? fb::Value() : fb::Value(text)};
    QStringList conditions;
    for (const QString& key : ref.keys) {
        const int k = read.column(key);
        if (k < 0)
            return false;
        const fb::Value& value = read.rows[row][k];
        // A NULL key needs "is null", since "=?" with NULL matches no row; no parameter is pushed,
        // so placeholders and params stay equal in number. Example: a rates row with POL null and
        // STRAH edited gives "update TYPE_STRAH set STRAH=? where GOD=? and IDN=? and POL is null
        // and TYPE_NALOG=?" with four params.
        if (value.isNull()) {
            conditions << checkedName(read.columns[k]) + QStringLiteral(" is null");
        } else {
            conditions << checkedName(read.columns[k]) + QStringLiteral("=?");
            params.push_back(value);
        }
    }
    sql += conditions.join(QStringLiteral(" and "));
    // The result of runUnit is returned as is.
    return dm.runUnit([&](UnitOfWork& unit) { unit.exec(sql, params); });
}

std::optional<MainReference> mainReferenceFor(const QString& entry) {
    const QString text = entry.trimmed();
    if (text == u"Бригады (наим. фильтра)")
        return MainReference::Brigades;
    if (text == u"Артикулы")
        return MainReference::Articles;
    if (text == u"Тарифы ПФР и ЕСН")
        return MainReference::Rates;
    if (text == u"Персонал (общий)")
        return MainReference::Personnel;
    return std::nullopt;
}

// `employer` is used only by Brigades and `year` only by Rates; the other two queries take no
// parameters.
fb::Table readMainReference(TDM& dm, MainReference which, int year, int employer) {
    QString sql;
    fb::Params params;
    switch (which) {
    case MainReference::Brigades:
        // The brigades the piece-work page filters by: the "№" the clerk types, and the name.
        sql = QStringLiteral("select nomer, naim, idn from spr_brig where rabotodat=? order by nomer, idn");
        params = {employer};
        break;
    case MainReference::Articles:
        // Articles hang under their groups; the groups hang under the root row 1.
        sql = QStringLiteral("select a.idn, a.naim, g.naim as grp, o.naim as oper, a.norma, a.rasc, a.data_start, "
                             "a.data_end from spr_artikul a join spr_artikul g on g.idn=a.parent "
                             "left join spr_artikul_operacia o on o.idn=a.operacia "
                             "where g.parent=1 order by g.naim, a.naim, a.idn");
        break;
    case MainReference::Rates:
        sql = QStringLiteral("select idn, pol, type_nalog, strah, nakop, fed_b, fcc, fcc_np, fomc, tomc, porog "
                             "from type_strah where god=? order by type_nalog, idn, pol");
        params = {year};
        break;
    case MainReference::Personnel:
        sql = QStringLiteral("select idn, fam, ima, otch, pol, date_roj, inn, str_nomer from personal "
                             "order by fam, ima, otch, idn");
        break;
    }
    fb::Table table = dm.Temp.fetchAll(sql, params);
    dm.Temp.close();
    return table;
}
