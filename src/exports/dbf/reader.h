#pragma once

#include "exports/dbf/code_page.h"
#include "exports/dbf/field.h"

#include <QList>
#include <QString>

#include <array>

#include <shapefil.h>

namespace dbf {

// Reads an existing table record by record (the classifier's distribution files, for one):
//
//   dbf::Reader r = dbf::Reader::open(dir + "/KLADR.DBF", dbf::CodePage::Cp866);
//   const int name = r.fieldIndex("NAME");
//   while (r.next())
//       use(r.text(name));
//
// The header's language-driver byte, when it names CP866 or CP1251, decides the code page; the
// caller's code page serves the tables whose byte names neither (the classifier's own files
// leave it zero). Records marked deleted are skipped. A record that cannot be read (a file cut
// short) throws ExportError naming the file and the record, so a caller never takes half a
// table for the whole one.
class Reader {
public:
    static Reader open(const QString& path, CodePage fallback);

    Reader(Reader&& other) noexcept;
    Reader& operator=(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    const QList<Field>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const { return indexOfField(m_fields, name); }
    // The field's index; ExportError naming the file when the table lacks it.
    int requireField(const QString& name) const;
    int recordCount() const { return m_recordCount; }
    CodePage codePage() const { return m_codePage; }
    QString path() const { return m_path; }

    // Moves to the next record that is not marked deleted; false after the last one.
    bool next();
    // The record number (from 0) of the current record.
    int recordNumber() const { return m_record; }
    // A character field of the current record, its trailing blanks cut.
    QString text(int field) const;

private:
    Reader() = default;
    [[noreturn]] void fail(const QString& detail) const;

    DBFHandle m_handle = nullptr;
    QString m_path;
    QList<Field> m_fields;
    QList<int> m_offsets; // of each field within the record, after the deletion mark
    CodePage m_codePage = CodePage::Cp866;
    std::array<QChar, 256> m_chars{}; // the code page, byte by byte
    int m_recordCount = 0;
    int m_record = -1;
    const char* m_current = nullptr;
};

} // namespace dbf
