/*
 * Runs the SQL on table RABOTODAT behind the employer dialog and the employers window, reading
 * through dm.Temp and writing through a unit of work. Field lists come from employerColumns(), so
 * the grid's select, insert and update keep the column order that the grid and employerRowValues
 * use. The reads hand back their results and leave database errors to the caller. saveEmployerRow
 * answers with whether the unit and, for a new row, the column step succeeded.
 */
#include "app/signin/employer_store.h"

#include "app/signin/employer_grid.h"
#include "data/TDM.h"
#include "data/schema.h"

#include <stdexcept>

namespace {

// Returns the grid's field names in column order, IDN first. The insert and update depend on this
// order matching the order of the values.
QStringList gridFields() {
    QStringList fields;
    for (const EmployerColumn& c : employerColumns())
        fields << c.field;
    return fields;
}

} // namespace

QStringList employerShortNames(TDM& dm) {
    // Ordered by IDN so that a name's place in the list, counted from 1, is the employer number
    // the dialog passes on.
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select naim_short from rabotodat order by idn"));
    QStringList names;
    for (const fb::Row& row : t.rows)
        names << row[0].toString().trimmed();
    return names;
}

std::optional<Session::Employer> readEmployer(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select naim_short,idn_esn,number,coderaion, type_nalog, naim_full,inn,kpp,telefon,okato "
            "from rabotodat where idn=?"),
        {idn});
    // Gives nothing when there is no row for this IDN; chooseEmployer then falls back to a default
    // Employer.
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows.front();
    // Columns are looked up by upper-case name, not by their position in the select.
    const auto text = [&](const char* name) { return r[t.column(QString::fromLatin1(name))].toString(); };
    const auto number = [&](const char* name) { return int(r[t.column(QString::fromLatin1(name))].toInt()); };
    Session::Employer e;
    // Only the two names are trimmed; INN, KPP, TELEFON and OKATO are kept as read.
    e.shortName = text("NAIM_SHORT").trimmed();
    e.fullName = text("NAIM_FULL").trimmed();
    e.idnEsn = number("IDN_ESN");
    e.number = number("NUMBER");
    e.codeRaion = number("CODERAION");
    e.typeNalog = number("TYPE_NALOG");
    e.inn = text("INN");
    e.kpp = text("KPP");
    e.telefon = text("TELEFON");
    e.okato = text("OKATO");
    return e;
}

fb::Table loadEmployerGrid(TDM& dm) {
    return dm.Temp.fetchAll(QStringLiteral("select ") + gridFields().join(u',') +
                            QStringLiteral(" from rabotodat order by idn"));
}

bool saveEmployerRow(TDM& dm, const fb::Params& values, bool isNew) {
    const QStringList fields = gridFields();
    // Placeholders are built from the field list, so a count mismatch is a caller error. It is
    // thrown before any database work starts.
    if (values.size() != size_t(fields.size()))
        throw std::invalid_argument("one value per grid column expected");
    const int idn = int(values.front().toInt());
    const bool saved = dm.runUnit([&](UnitOfWork& u) {
        if (isNew) {
            // Another workstation may have added an employer since the grid was read.
            if (u.nextKey(QStringLiteral("RABOTODAT")) != idn)
                throw std::runtime_error("employer numbers must run without gaps");
            u.exec(QStringLiteral("insert into rabotodat (") + fields.join(u',') +
                       QStringLiteral(") values (") +
                       QStringList(fields.size(), QStringLiteral("?")).join(u',') + u')',
                   values);
            return;
        }
        QStringList assignments;
        // The loop starts at 1, so IDN is not among the assigned fields and a row's number never
        // changes. IDN goes last as the where parameter: 12 assignments and 13 parameters.
        for (int i = 1; i < fields.size(); ++i)
            assignments << fields[i] + QStringLiteral("=?");
        fb::Params params(values.begin() + 1, values.end());
        params.push_back(idn);
        u.exec(QStringLiteral("update rabotodat set ") + assignments.join(u',') +
                   QStringLiteral(" where idn=?"),
               params);
    });
    // The employer's own columns in TABEL_RAB and PERSONAL: DDL, so a unit of its own after the row.
    return saved && (!isNew || schema::ensureEmployerColumns(dm, idn));
}
