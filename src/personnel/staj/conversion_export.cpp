#include "personnel/staj/conversion_export.h"

#include "core/session.h"
#include "data/fb/db_error.h"
#include "exports/dbf/file_set.h"
#include "exports/export_error.h"
#include "personnel/staj/conversion_records.h"
#include "personnel/staj/conversion_store.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace staj {

namespace {

dbf::Value dbfValue(const fb::Value& v) {
    if (v.isInt())
        return dbf::Value(v.toInt());
    if (v.isDouble())
        return dbf::Value(v.toDouble());
    if (v.isText())
        return dbf::Value(v.toString());
    if (v.isDateTime())
        return dbf::Value(v.toDate());
    return {};
}

// The columns of a result by name, looked up once per table rather than once per value.
class Columns {
public:
    explicit Columns(const fb::Table& table) {
        for (int i = 0; i < table.columns.size(); ++i)
            m_index.insert(table.columns[i].toUpper(), i);
    }
    // The row's value of a column, for the record builders.
    ColumnValue reader(const fb::Row& row) const {
        return [this, &row](const QString& column) {
            const int i = m_index.value(column, -1);
            return i < 0 ? dbf::Value() : dbfValue(row[size_t(i)]);
        };
    }

private:
    QHash<QString, int> m_index;
};

} // namespace

ReportResult writeConversionFiles(TDM& dm, const ConversionExportRequest& request) {
    try {
        const ConversionSource source = loadConversionSource(dm, request.year, request.employer);
        if (source.employer.rows.empty())
            return ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(request.employer));

        // The folders are the settings' own; making them is no partial output.
        QDir().mkpath(request.baseDir);
        QDir().mkpath(request.exportDir);
        dbf::FileSet set;
        const auto add = [&](const QString& dir, const QString& name, const QList<dbf::Field>& fields) -> dbf::Writer& {
            return set.add(dbf::Writer::rewrite(QDir(dir).filePath(name), fields, dbf::CodePage::Cp866));
        };
        dbf::Writer& upi = add(request.baseDir, kUpiFile, upiFields());
        dbf::Writer& people = add(request.exportDir, kPeopleFile, peopleFields());
        dbf::Writer& periods = add(request.exportDir, kPeriodsFile, periodFields());

        upi.append(upiRecord(Columns(source.employer).reader(source.employer.rows[0]), request.requisites));
        const Columns person(source.employees), period(source.periods);
        QSet<qint64> listed;
        for (const fb::Row& row : source.employees.rows) {
            listed.insert(row[0].toInt());
            people.append(personRecord(person.reader(row), request.requisites.taxOffice));
        }
        // Periods only of the people the list holds, so the two tables never disagree.
        for (const fb::Row& row : source.periods.rows)
            if (listed.contains(row[0].toInt()))
                periods.append(periodRecord(period.reader(row)));
        set.commit();
        return {set.paths(), {}};
    } catch (const ExportError& e) {
        return ReportResult::failed(e.message());
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    }
}

ConversionExportRequest sessionConversionRequest() {
    const ConversionSettings settings = conversionSettings();
    ConversionExportRequest request;
    request.year = session().year();
    request.employer = session().CurrOrg;
    request.exportDir = settings.exportDir;
    request.baseDir = settings.baseDir;
    request.requisites = settings.requisites;
    return request;
}

} // namespace staj
