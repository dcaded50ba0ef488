/*
 * Writes the 2003 register to a DBF file. readRegister2003 supplies the rows, and recordOf maps
 * each row to a record, checking identifiers against the writer's field list. writeNdfl2003
 * appends the records, counts them, sums their total income and commits. An identifier that would
 * not fit raises an ExportError, while other long texts are cut and collected as warnings. An
 * ExportError or DbError empties the result, so the counts and income never describe a failed
 * file.
 */
#include "filing/ndfl/ndfl2003_export.h"

#include "data/fb/db_error.h"
#include "exports/dbf/writer.h"
#include "exports/export_error.h"
#include "filing/ndfl/ndfl2003_layout.h"
#include "filing/ndfl/ndfl2003_store.h"
#include "filing/ndfl/ndfl_rules.h"

#include <QDir>

namespace ndfl {

namespace {

dbf::Value optionalDate(const QDate& d) {
    // An invalid date is written as an empty value.
    return d.isValid() ? dbf::Value(d) : dbf::Value();
}

// An identifier is never cut: a value longer than its field is an error the clerk must mend.
QString identifier(const QString& value, const dbf::Writer& w, const char* field) {
    // A field absent from the writer's list is not checked.
    const int at = dbf::indexOfField(w.fields(), QString::fromLatin1(field));
    if (at >= 0 && value.size() > w.fields()[at].width)
        throw ExportError(QStringLiteral("Значение \"%1\" длиннее поля %2 (%3 знаков)")
                              .arg(value, QLatin1String(field))
                              .arg(w.fields()[at].width));
    return value;
}

dbf::Record recordOf(const Register2003Row& r, const Money& total, const dbf::Writer& w) {
    // kNoInn counts as no taxpayer number.
    const QString inn = r.inn == kNoInn ? QString() : r.inn;
    dbf::Record rec = {
        {QStringLiteral("NREF"), r.nref},
        {QStringLiteral("INNFL"), identifier(inn, w, "INNFL")},
        {QStringLiteral("STATUSFL"), r.statusfl},
        {QStringLiteral("FAMFL"), r.famfl},
    };
    // Without a taxpayer number the person is told by his document, birth date and address.
    if (inn.isEmpty())
        rec += {{QStringLiteral("KODUDL"), r.kodudl},
                {QStringLiteral("UDLICHN"), identifier(r.udlichn, w, "UDLICHN")},
                {QStringLiteral("DATEROJD"), optionalDate(r.daterojd)},
                {QStringLiteral("ADRMZH"), r.adrmzh}};
    rec += {
        {QStringLiteral("DOXODVID"), r.doxodvid},
        {QStringLiteral("DOXODMES"), r.doxodmes},
        {QStringLiteral("VUCHET"), r.vuchet},
        {QStringLiteral("SGDSUMM"), r.sgdsumm},
        {QStringLiteral("OBLSUMM"), r.oblsumm},
        {QStringLiteral("NIOBLSUMM"), r.nioblsumm},
        {QStringLiteral("NUOBLSUMM"), r.nuoblsumm},
        {QStringLiteral("NIOBSHSUM"), r.nioblsumm},
        {QStringLiteral("NUOBSHSUM"), r.nuoblsumm},
        {QStringLiteral("VOZVIMNS"), r.vozvimns},
        {QStringLiteral("ZACHSUM"), r.zachsum},
        {QStringLiteral("DOLGNP"), r.dolgnp},
        {QStringLiteral("DOLGNA"), r.dolgna},
        {QStringLiteral("VZISKIMNS"), r.vziskimns},
        {QStringLiteral("DOXIMYSH"), r.doximysh},
        {QStringLiteral("DATEDOK"), optionalDate(r.datedok)},
        {QStringLiteral("GRAJD"), 643},
        {QStringLiteral("OBSHDOX"), total},
    };
    return rec;
}

} // namespace

Ndfl2003Result writeNdfl2003(TDM& dm, const Ndfl2003Request& request) {
    Ndfl2003Result result;
    try {
        const std::vector<Register2003Row> rows = readRegister2003(dm, request.year, request.employer);
        // With no rows, no file is created or replaced.
        if (rows.empty()) {
            result.files = ReportResult::failed(kNoRecords);
            return result;
        }
        QDir().mkpath(request.exportDir);
        dbf::Writer w = dbf::Writer::rewrite(QDir(request.exportDir).filePath(kFile2003), fields2003(),
                                             dbf::CodePage::Cp1251);
        // Only texts outside identifier() are cut; an identifier that is too long has already
        // thrown before the writer sees it.
        w.setLongTexts(dbf::LongTexts::CutWithWarning);
        w.setHeaderDate(request.today);
        for (const Register2003Row& r : rows) {
            // An unreadable total stops the whole export and names the person.
            const std::optional<Money> total = totalIncomeOf(r.doxodvid);
            if (!total)
                throw ExportError(r.famfl.trimmed() + QStringLiteral(": общий доход не прочитан из \"") +
                                  r.doxodvid + u'"');
            try {
                w.append(recordOf(r, *total, w));
            } catch (const ExportError& e) {
                // The clerk has to know whose row it was to mend it.
                throw ExportError(r.famfl.trimmed() + QStringLiteral(": ") + e.message(), e.detail());
            }
            result.income += *total;
            ++result.exported;
        }
        // Nothing is committed unless every row was appended.
        w.commit();
        result.files = ReportResult::wrote(w.path());
        result.warnings = w.warnings();
    } catch (const ExportError& e) {
        // The result is reset so that exported and income read zero on failure.
        result = {};
        result.files = ReportResult::failed(e.message());
    } catch (const fb::DbError& e) {
        result = {};
        result.files = ReportResult::failed(e.message());
    }
    return result;
}

} // namespace ndfl
