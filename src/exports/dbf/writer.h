#pragma once

#include "exports/dbf/code_page.h"
#include "exports/dbf/field.h"
#include "exports/dbf/field_format.h"
#include "exports/dbf/value.h"
#include "exports/output_files.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The DBF layer of the exports: dBase III tables as the pension-fund, tax, bank and accounting
// programs read them, written over shapelib. Every export writes its tables through it.
//
//   dbf::Writer w = dbf::Writer::create(dir + "/SPV.DBF",
//                                       {dbf::Field::text("FAM", 40), dbf::Field::number("SUMMA", 12, 2),
//                                        dbf::Field::date("DATA"), dbf::Field::logical("PRIZN")},
//                                       dbf::CodePage::Cp866);
//   w.append({{"FAM", u"Иванов"}, {"SUMMA", Money::fromUnits(12345000)}, {"DATA", QDate(2012, 5, 3)}});
//   w.commit();                                   // SPV.DBF is replaced only now
//
// - Writer::create(path, fields, codePage): a new table from the caller's field list.
// - Writer::rewrite(path, fields, codePage): a new table in place of the one at `path`. A table
//   there with the same fields (the receiving program's own blank form, perhaps in its own order)
//   keeps its order; one with any other field list is replaced by `fields`, never filled.
// - Writer::openExisting(path, codePage): the table at `path` with records added after its own;
//   its language-driver byte, when it names CP866 or CP1251, decides the code page.
// - append(record): one record, fields by name (any case); unnamed fields stay blank.
// - setHeaderDate(date) (today by default), setLongTexts(CutWithWarning) (refuse by default),
//   setLongTexts(field, …) for one field over the table's rule, warnings() (the texts that were
//   cut, for the window to show).
// - commit(): the table moves into place; an index (.cdx, any case) of the same name beside it is
//   deleted, as it no longer matches. A writer destroyed uncommitted leaves the previous file.
// Values are formatted by formatValue (field_format.h); every refusal is an ExportError whose
// message names the field and the value. A failed write (a full disk) is no refusal of a value:
// it surfaces at commit() as writeFailure (export_error.h), naming the table and the system's
// reason. Several tables that belong together go through dbf::FileSet (file_set.h).
namespace dbf {

class Writer {
public:
    static Writer create(const QString& path, const QList<Field>& fields, CodePage codePage);
    static Writer rewrite(const QString& path, const QList<Field>& fields, CodePage codePage);
    static Writer openExisting(const QString& path, CodePage codePage);

    Writer(Writer&&) noexcept;
    Writer& operator=(Writer&&) noexcept;
    ~Writer();

    void setHeaderDate(const QDate& date);
    void setLongTexts(LongTexts longTexts);
    void setLongTexts(const QString& field, LongTexts longTexts);

    void append(const Record& record);
    void commit();
    // The complete table for the caller to move (exports::PreparedMove), when its move must wait
    // on something else, such as a unit of work committing; the writer no longer removes it. The
    // writer keeps holding the folder until it is destroyed.
    exports::PendingFile handOver();

    QString path() const;
    const QList<Field>& fields() const;
    CodePage codePage() const;
    int recordCount() const;
    const QStringList& warnings() const;

private:
    friend class FileSet;
    struct State;
    explicit Writer(std::unique_ptr<State> state);

    // The two halves of commit, apart so that a file set completes every table before it moves any.
    exports::PendingFile finish();
    void handedToMove(); // the move removes the temporary whatever happens
    void placed();

    std::unique_ptr<State> m_state;
};

} // namespace dbf
