#include "admin/reference/reference_store.h"

#include "data/TDM.h"
#include "data/sql_names.h"

namespace {

const ReferenceTable kEmployers{QStringLiteral("RABOTODAT"), {QStringLiteral("IDN")}, {QStringLiteral("IDN")},
                                QStringLiteral("IDN")};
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
    fb::Table table = dm.Temp.fetchAll(QStringLiteral("select * from ") + ref.table + QStringLiteral(" order by ") + ref.order);
    dm.Temp.close();
    return table;
}

bool postReferenceValue(TDM& dm, const ReferenceTable& ref, const fb::Table& read, int row, const QString& column,
                        const QString& text) {
    const int index = read.column(column);
    if (index < 0 || row < 0 || row >= int(read.rows.size()) || ref.readOnly.contains(column, Qt::CaseInsensitive))
        return false;
    // Column names come from the table's own metadata; checked all the same before they enter SQL.
    QString sql = QStringLiteral("update ") + ref.table + QStringLiteral(" set ") + checkedName(read.columns[index]) +
                  QStringLiteral("=? where ");
    fb::Params params{text.isEmpty() ? fb::Value() : fb::Value(text)};
    QStringList conditions;
    for (const QString& key : ref.keys) {
        const int k = read.column(key);
        if (k < 0)
            return false;
        const fb::Value& value = read.rows[row][k];
        if (value.isNull()) {
            conditions << checkedName(read.columns[k]) + QStringLiteral(" is null");
        } else {
            conditions << checkedName(read.columns[k]) + QStringLiteral("=?");
            params.push_back(value);
        }
    }
    sql += conditions.join(QStringLiteral(" and "));
    return dm.runUnit([&](UnitOfWork& unit) { unit.exec(sql, params); });
}
