/*
 * Writes the conversion DBF files for one employer and year. It loads the source through
 * loadConversionSource and stops when the employer is missing or no employee has work periods.
 * Otherwise it writes one employer record to the UPI file in the base folder, and people and
 * period records to two files in the export folder, all in one dbf::FileSet that is committed at
 * the end. People left out for a missing passport or address, and texts the writers cut, are
 * collected in the result, and conversionReport joins them into a report. ExportError and
 * fb::DbError become a failed result and are not rethrown.
 */
#include "personnel/staj/conversion_export.h"

#include "core/session.h"
#include "data/fb/db_error.h"
#include "exports/dbf/file_set.h"
#include "exports/export_error.h"
#include "personnel/staj/conversion_records.h"
#include "personnel/staj/conversion_store.h"

#include <QDir>
#include <QHash>

namespace staj {

namespace {

// A value of none of the four kinds, such as a null, becomes an empty dbf::Value.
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
    // Names are stored in upper case, so a builder must ask in upper case. When two columns share
    // a name, the later one wins.
    explicit Columns(const fb::Table& table) {
        for (int i = 0; i < table.columns.size(); ++i)
            m_index.insert(table.columns[i].toUpper(), i);
    }
    // The row's value of a column, for the record builders.
    ColumnValue reader(const fb::Row& row) const {
        // The reader keeps references to this Columns and to the row, so it may be used only while
        // both still exist, as the record builders here do.
        return [this, &row](const QString& column) {
            const int i = m_index.value(column, -1);
            return i < 0 ? dbf::Value() : dbfValue(row[size_t(i)]);
        };
    }

private:
    QHash<QString, int> m_index;
};

// Takes three columns starting at first. Nulls count as empty, and simplified closes the gaps, so
// "A", null, "C" gives "A C".
QString fullNameOf(const fb::Row& row, int first) {
    QStringList parts;
    for (int i = first; i < first + 3; ++i)
        parts.append(row[size_t(i)].isNull() ? QString() : row[size_t(i)].toString().trimmed());
    return parts.join(u' ').simplified();
}

// Only the ReportResult part is replaced, so the leftOut, warnings and paths gathered so far stay
// in the result.
ConversionExportResult failed(ConversionExportResult result, const QString& why) {
    static_cast<ReportResult&>(result) = ReportResult::failed(why);
    return result;
}

// Appends a record, telling of the texts the writer cut in it: table, whose record, what.
void appendSaying(dbf::Writer& table, const dbf::Record& record, const QString& whose, QStringList& warnings) {
    // Counting the warnings before the append separates the ones this record caused, and each of
    // those gets the whose prefix.
    const qsizetype before = table.warnings().size();
    table.append(record);
    for (qsizetype i = before; i < table.warnings().size(); ++i)
        warnings.append(whose + QStringLiteral(": ") + table.warnings().at(i));
}

} // namespace

ConversionExportResult writeConversionFiles(TDM& dm, const ConversionExportRequest& request) {
    ConversionExportResult result;
    try {
        const ConversionSource source = loadConversionSource(dm, request.year, request.employer);
        // The missing employer is checked before any folder or file is touched.
        if (source.employer.rows.empty())
            return failed(result, QStringLiteral("Работодатель %1 не найден.").arg(request.employer));
        // Column 4 at 0 means no passport, and column 5 at 0 means no address. The name starts at
        // column 1.
        for (const fb::Row& row : source.incomplete.rows) {
            QStringList missing;
            if (row[4].toInt() == 0)
                missing.append(QStringLiteral("нет паспорта"));
            if (row[5].toInt() == 0)
                missing.append(QStringLiteral("нет адреса"));
            result.leftOut.append(fullNameOf(row, 1) + QStringLiteral(": ") + missing.join(QStringLiteral(", ")));
        }
        // The left-out list built above is kept in the failed result, so the clerk still learns
        // who lacked data.
        if (source.employees.rows.empty())
            return failed(result, QStringLiteral("Нет сотрудников с заполненным стажем для конвертации у работодателя "
                                                 "%1 за %2 год: файлы не записаны.")
                                      .arg(request.employer)
                                      .arg(request.year));

        // The folders are the settings' own; making them is no partial output.
        QDir().mkpath(request.baseDir);
        QDir().mkpath(request.exportDir);
        dbf::FileSet set;
        const auto add = [&](const QString& dir, const QString& name, const QList<dbf::Field>& fields,
                             const QStringList& cut) -> dbf::Writer& {
            // Each file is written anew in code page 866. Fields named in cut are shortened with a
            // warning.
            dbf::Writer& w = set.add(dbf::Writer::rewrite(QDir(dir).filePath(name), fields, dbf::CodePage::Cp866));
            for (const QString& field : cut)
                w.setLongTexts(field, dbf::LongTexts::CutWithWarning);
            return w;
        };
        dbf::Writer& upi = add(request.baseDir, kUpiFile, upiFields(), kUpiCutFields);
        dbf::Writer& people = add(request.exportDir, kPeopleFile, peopleFields(), {});
        dbf::Writer& periods = add(request.exportDir, kPeriodsFile, periodFields(), kPeriodCutFields);

        QStringList notes;
        // Only the first employer row is used. Notes from upiRecord are reported under the UPI
        // file's name.
        const dbf::Record employer =
            upiRecord(Columns(source.employer).reader(source.employer.rows[0]), request.requisites, &notes);
        for (const QString& note : notes)
            result.warnings.append(kUpiFile + QStringLiteral(": ") + note);
        appendSaying(upi, employer, kUpiFile, result.warnings);
        const Columns person(source.employees), period(source.periods);
        // Keyed by the IDN in column 0 of the employee rows. Periods are matched to people with
        // it.
        QHash<qint64, QString> listed; // IDN → full name
        for (const fb::Row& row : source.employees.rows) {
            listed.insert(row[0].toInt(), fullNameOf(row, 1));
            people.append(personRecord(person.reader(row), request.requisites.taxOffice));
        }
        // Periods only of the people the list holds, so the two tables never disagree.
        for (const fb::Row& row : source.periods.rows) {
            // Column 0 of a period row is the IDN, and column 1 goes into the warning as the
            // period's label.
            const auto name = listed.constFind(row[0].toInt());
            if (name == listed.constEnd())
                continue;
            appendSaying(periods, periodRecord(period.reader(row)),
                         QStringLiteral("%1, %2, период %3").arg(kPeriodsFile, *name, row[1].toString()),
                         result.warnings);
        }
        // Commit runs only after every append succeeds. A throw before it skips the commit, and
        // the paths are taken only after it.
        set.commit();
        result.paths = set.paths();
        return result;
    } catch (const ExportError& e) {
        return failed(result, e.message());
    } catch (const fb::DbError& e) {
        return failed(result, e.message());
    }
}

// The settings and the session are read on each call, so the request follows the current employer
// and year.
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

namespace staj {

// Each section appears only when it has lines. With nothing left out or cut, the result is an
// empty string. Lines are joined with CR LF.
QString conversionReport(const ConversionExportResult& result) {
    QStringList lines;
    if (!result.leftOut.isEmpty()) {
        lines.append(QStringLiteral("Не выгружены:"));
        lines += result.leftOut;
    }
    if (!result.warnings.isEmpty()) {
        lines.append(QStringLiteral("Сокращено при выгрузке:"));
        lines += result.warnings;
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace staj
