#pragma once

// The tables an export wrote, read back as records of their fields' kinds, and the bare loop that
// writes the same records again through the DBF layer from memory: what an export's engine is
// measured against.

#include "exports/dbf/file_set.h"
#include "exports/dbf/reader.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace benchdbf {

struct Table {
    QString name; // relative to the export folder
    QList<dbf::Field> fields;
    QList<dbf::Record> records;
};

inline Table recordsOf(const QString& dir, const QString& name, const QList<dbf::Field>& fields,
                       dbf::CodePage codePage) {
    Table t{name, fields, {}};
    dbf::Reader reader = dbf::Reader::open(QDir(dir).filePath(name), codePage);
    while (reader.next()) {
        dbf::Record record;
        for (int i = 0; i < reader.fields().size(); ++i) {
            const dbf::Field& f = reader.fields()[i];
            const QString text = reader.text(i).trimmed();
            if (text.isEmpty())
                continue;
            if (f.type == dbf::FieldType::Date)
                record.append({f.name, QDate::fromString(text, QStringLiteral("yyyyMMdd"))});
            else if (f.type == dbf::FieldType::Numeric && f.decimals > 0)
                record.append({f.name, Money::fromText(text)});
            else if (f.type == dbf::FieldType::Numeric)
                record.append({f.name, text.toLongLong()});
            else
                record.append({f.name, reader.text(i)});
        }
        t.records.append(record);
    }
    return t;
}

inline void bareLoop(const QString& dir, const QList<Table>& tables, dbf::CodePage codePage) {
    dbf::FileSet set;
    for (const Table& t : tables) {
        dbf::Writer& w = set.add(dbf::Writer::create(QDir(dir).filePath(t.name), t.fields, codePage));
        for (const dbf::Record& r : t.records)
            w.append(r);
    }
    set.commit();
}

inline QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace benchdbf
