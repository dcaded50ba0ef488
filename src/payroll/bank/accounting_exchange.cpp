/*
 * Reads a month's payroll totals for the dialog and writes the accounting-system exchange set: an
 * empty export file named for the year and month, and a header filled from a template. The
 * template is decoded in the code page it declares and filled by fillExchangeHeader. It is then
 * normalized to CR LF and encoded back into that same code page. Both files are written as
 * temporaries under one lock on their folders and moved into place together.
 */
#include "payroll/bank/accounting_exchange.h"

#include "data/TDM.h"
#include "exports/export_error.h"
#include "exports/output_files.h"
#include "payroll/bank/bank_rules.h"
#include "payroll/bank/bank_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace bank {

MonthTotals monthTotals(TDM& dm, int employer, int year, int month) {
    // An aggregate query without GROUP BY returns one row even when no card matches, so at(0)
    // always has a row to read.
    const fb::Row r = dm.Temp
                          .fetchAll(QStringLiteral("select sum(pol_tek+avans), sum(bl_soc), sum(bl_pr), sum(prof),"
                                                   " sum(podoh), sum(pol_kassa+pol_kassa_avans), sum(isp_dok)"
                                                   " from zp_karta where god=? and mes=? and rabotodat=?"),
                                    {year, month, employer})
                          .rows.at(0);
    MonthTotals totals;
    // Index i of the totals corresponds to caption i in the dialog, so the order of the sums in
    // the query is the order shown.
    for (size_t i = 0; i < totals.size(); ++i)
        totals[i] = Money::fromDouble(r[i].toDouble());
    return totals;
}

namespace {

// The template's text and the code page it is in: UTF-8 when it says so or has no declaration of
// windows-1251, else windows-1251 (the values written in are digits and Latin letters, so the
// text keeps its encoding).
struct TemplateText {
    QString text;
    QByteArray encoding;
};

TemplateText readTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("Не удалось прочитать шаблон ") + path);
    const QByteArray bytes = file.readAll();
    // Only the first 200 bytes are searched, in lower case, so a declaration such as
    // encoding="Windows-1251" near the top is found; any other file is decoded as UTF-8.
    const QByteArray head = bytes.left(200).toLower();
    const QByteArray encoding = head.contains("windows-1251") ? QByteArray("windows-1251") : QByteArray("UTF-8");
    QStringDecoder decoder(encoding.constData());
    TemplateText t{decoder.decode(bytes), encoding};
    // A decoding error, such as invalid UTF-8 in a template that does not mention windows-1251,
    // refuses the template instead of writing garbled text.
    if (decoder.hasError())
        throw ExportError(QStringLiteral("Шаблон ") + path + QStringLiteral(" не в кодировке ") +
                          QString::fromLatin1(encoding));
    return t;
}

} // namespace

ReportResult writeAccountingExchange(TDM& dm, const ExchangeRequest& request) {
    // A missing template returns kNoTemplate before any database read or folder creation.
    if (!QFileInfo::exists(request.templatePath))
        return ReportResult::failed(kNoTemplate);
    try {
        const TemplateText source = readTemplate(request.templatePath);
        const Requisites employer = readRequisites(dm, request.employer);
        ExchangeValues values{request.year, request.month, employer.inn, employer.kpp, request.now};
        // Lines end in CR LF, as the accounting system's files do.
        QString filled = fillExchangeHeader(source.text, values);
        // CR LF first becomes LF so existing pairs are not doubled, then every LF becomes CR LF:
        // "a\r\nb\nc" ends as "a\r\nb\r\nc".
        filled.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        QStringEncoder encoder(source.encoding.constData());
        const QByteArray bytes = encoder.encode(filled);
        if (encoder.hasError())
            throw ExportError(QStringLiteral("Значение не помещается в кодировку шаблона"));

        const QString exportFile =
            QDir(request.outDir).filePath(exchangeFileName(request.year, request.month));
        // The header may lie outside the output folder, so both folders are created.
        for (const QString& dir : {request.outDir, QFileInfo(request.headerPath).absolutePath()})
            if (!QDir().mkpath(dir))
                throw ExportError(QStringLiteral("Не удалось создать папку ") + dir);
        // The exchange file and the header are one set even when they lie in different folders.
        const exports::FolderLock held({request.outDir, QFileInfo(request.headerPath).absolutePath()});
        QList<exports::PendingFile> files;
        try {
            // The export file is written empty; only the header carries content.
            files.append({exports::writeTemporaryBeside(exportFile, QByteArray()), exportFile});
            files.append({exports::writeTemporaryBeside(request.headerPath, bytes), request.headerPath});
        } catch (...) {
            for (const exports::PendingFile& f : files)
                exports::discardFile(f.temporary);
            throw;
        }
        exports::moveIntoPlace(files);
        // The paths come back as the export file and then the header, the order in which the
        // dialog logs them.
        return ReportResult{{exportFile, request.headerPath}, {}};
    } catch (const ExportError& e) {
        return ReportResult::failed(e.message());
    }
}

} // namespace bank
