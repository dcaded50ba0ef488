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
class TableFile {
public:
    // Creates `path` (its name must end in ".dbf": shapelib replaces any other extension) with
    // the fields and the language-driver byte, replacing what is there.
    static TableFile create(const QString& path, const QList<Field>& fields, int languageDriver);
    // Opens the table at `path` (ending in ".dbf") to add records to it.
    static TableFile open(const QString& path);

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
    // report every failed write (a full disk). A table with a structural index loses that mark:
    // the index beside it no longer matches and is deleted when the table is put in place.
    void close();

private:
    TableFile(DBFHandle handle, QString path);
    [[noreturn]] void fail(const QString& detail) const;
    void requireOpen() const;

    DBFHandle m_handle = nullptr;
    QString m_path;
    QList<Field> m_fields;
    int m_recordCount = 0;
};

} // namespace dbf
