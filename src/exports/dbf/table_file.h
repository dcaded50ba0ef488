#pragma once

#include "exports/dbf/field.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <shapefil.h>

namespace dbf {

// One table file open through shapelib's DBF functions: the only place that calls them. It
// writes records whose fields are already formatted (see field_format.h), so shapelib never
// formats, pads or cuts a value itself. Every failure throws ExportError.
//
// Files are read and written through our own I/O hooks, which keep the system's reason for the
// first call that failed (a full disk, a device error): shapelib itself only prints "Failure
// writing DBF record N." and carries on. A failed write is a fault of the file, not of the record
// being added, so appendRecord does not throw for it: the table is marked failed, and close()
// throws writeFailure (export_error.h) with the system's reason. Messages name `shownAs`, the
// file the clerk knows, rather than the temporary being written.
class TableFile {
public:
    // Creates `path` (its name must end in ".dbf": shapelib replaces any other extension) with
    // the fields and the language-driver byte, replacing what is there. `path` is the temporary
    // the writer reserved beside its target (`shownAs`, the name every failure gives); only the
    // writer's rename puts the table in place.
    static TableFile create(const QString& path, const QList<Field>& fields, int languageDriver,
                            const QString& shownAs = {});
    // Opens the table at `path` (ending in ".dbf") to add records to it.
    static TableFile open(const QString& path, const QString& shownAs = {});
    // The field list of the table at `path`, read without changing it, whatever types its fields
    // have. Throws ExportError when the file is no dBase table.
    static QList<Field> fieldsIn(const QString& path);

    TableFile() = default; // none open
    TableFile(TableFile&& other) noexcept;
    TableFile& operator=(TableFile&& other) noexcept;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;
    ~TableFile(); // closes without the checks of close()

    const QList<Field>& fields() const { return m_fields; }
    int languageDriver() const;
    int recordCount() const { return m_recordCount; }

    void setHeaderDate(const QDate& date);
    // Adds a record: one value per field, each exactly the field's width.
    void appendRecord(const QList<QByteArray>& values);
    // Writes the header and closes the file, then checks its length, since shapelib does not
    // report every failed write. A table with a structural index loses that mark: the index
    // beside it no longer matches and is deleted when the table is put in place.
    void close();

    // The first failed system call on the file: its errno and what was being done.
    struct IoFailure {
        int errnum = 0;
        QString detail; // empty: nothing failed
    };

private:
    TableFile(DBFHandle handle, QString path, QString shownAs);
    [[noreturn]] void fail(const QString& detail) const;
    [[noreturn]] void failWriting() const;
    void requireOpen() const;
    // Takes over what the I/O hooks noted since the last call (the first failure is kept).
    void collectFailure();

    DBFHandle m_handle = nullptr;
    QString m_path;
    QString m_shownAs;
    QList<Field> m_fields;
    int m_recordCount = 0;
    IoFailure m_failure;
};

} // namespace dbf
