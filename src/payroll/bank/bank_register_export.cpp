#include "payroll/bank/bank_register_export.h"

#include "core/logs.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "exports/dbf/writer.h"
#include "exports/export_error.h"
#include "exports/output_files.h"
#include "payroll/bank/bank_settings.h"
#include "payroll/bank/bank_store.h"
#include "payroll/card/salary_card.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace bank {

namespace {

const QList<dbf::Field>& registerFields() {
    static const QList<dbf::Field> fields = [] {
        QList<dbf::Field> f;
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
            f.append(dbf::Field::text(QString::fromLatin1(name), kRegisterFieldWidth));
        return f;
    }();
    return fields;
}

dbf::Record recordOf(const RegisterRecord& r) {
    dbf::Record record;
    for (int i = 0; i < r.size() && i < registerFields().size(); ++i)
        if (!r.at(i).isEmpty())
            record.append({registerFields().at(i).name, r.at(i)});
    return record;
}

// The header texts come from the tab's free fields: the tab's value, else the employer's stored one.
PaymentOrder completed(PaymentOrder order, const Requisites& stored) {
    const auto fill = [](QString& field, const QString& value) {
        if (field.trimmed().isEmpty())
            field = value;
    };
    fill(order.bankOffice, stored.bankOffice);
    fill(order.ogrn, stored.ogrn);
    fill(order.employerName, stored.employerName);
    fill(order.account, stored.account);
    fill(order.contractNumber, stored.contract);
    if (!order.contractDate.isValid())
        order.contractDate = stored.contractDate;
    if (!order.bankNumber)
        order.bankNumber = stored.bankNumber;
    return order;
}

// What the register's unit of work commits, written into the journal of the register's move: the
// employer's file counter reaching the register's number. Recovery reads the counter back to tell
// whether the unit committed (the file then goes into place) or not (it is discarded).
QString conditionOf(int employer, int fileNumber) {
    return QStringLiteral("bank-register employer=%1 file=%2").arg(employer).arg(fileNumber);
}

bool registerCommitted(TDM& dm, const QString& condition) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("bank-register employer=(\\d+) file=(\\d+)")));
    const QRegularExpressionMatch m = pattern.match(condition);
    if (!m.hasMatch())
        throw ExportError(QStringLiteral("В папке реестров незавершённая выгрузка другой программы"),
                          QStringLiteral("unknown move condition: %1").arg(condition));
    return readRequisites(dm, m.captured(1).toInt()).fileCounter >= m.captured(2).toInt();
}

exports::journal::Settle settleBy(TDM& dm) {
    return [&dm](const QString& condition) { return registerCommitted(dm, condition); };
}

} // namespace

QString settleRegisterFolder(TDM& dm, const QString& outDir) {
    if (!QFileInfo(outDir).isDir())
        return {};
    try {
        exports::settleBeforeReading(outDir, settleBy(dm));
        return {};
    } catch (const ExportError& e) {
        return e.message();
    } catch (const fb::DbError& e) {
        return e.message();
    }
}

RegisterExportResult writeBankRegister(TDM& dm, const RegisterExportRequest& request) {
    RegisterExportResult result;
    if (const QString problem = paymentOrderProblem(request.order); !problem.isEmpty()) {
        result.file = ReportResult::failed(problem);
        return result;
    }
    const Requisites stored = readRequisites(dm, request.employer);
    if (!stored.exists) {
        result.file = ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(request.employer));
        return result;
    }
    const PaymentOrder order = completed(request.order, stored);
    if (const QString problem = registerRequisitesProblem(order); !problem.isEmpty()) {
        result.file = ReportResult::failed(problem);
        return result;
    }
    const QList<PaymentLine> lines = registerLines(dm, request.employer, request.description);
    result.withoutAccount = paymentsWithoutAccount(dm, request.employer, request.description);
    if (lines.isEmpty()) {
        result.file = ReportResult::failed(kNothingToExport);
        return result;
    }
    if (!QDir().mkpath(request.outDir)) {
        result.file = ReportResult::failed(QStringLiteral("Не удалось создать папку ") + request.outDir);
        return result;
    }
    QString target;
    try {
        // Held until the register is in place; an earlier register whose writer was killed is
        // settled first, so the counter read next is the one its unit left.
        const exports::FolderLock held(request.outDir, settleBy(dm));
        result.fileNumber = readRequisites(dm, request.employer).fileCounter + 1;
        target = QDir(request.outDir)
                     .filePath(registerFileName(*order.bankNumber, result.fileNumber) + QStringLiteral(".dbf"));
        dbf::Writer table = dbf::Writer::create(target, registerFields(), dbf::CodePage::Cp866);
        // Header texts are the office's free text: a long one is cut and said; a payment's
        // account, name or amount is never cut.
        table.setLongTexts(dbf::LongTexts::CutWithWarning);
        for (const RegisterRecord& r : registerHeader(order, lines.first().account))
            table.append(recordOf(r));
        table.setLongTexts(dbf::LongTexts::Refuse);
        int number = 0;
        for (const PaymentLine& line : lines) {
            table.append(recordOf(registerLine(++number, line)));
            // The total adds up the lines as printed, each in kopecks.
            result.total += card::kopecks(line.amount);
        }
        table.append(recordOf(registerTotal(result.total)));
        result.count = number;
        result.warnings = table.warnings();
        const int orderNumber = request.order.number.trimmed().toInt();
        // The file goes into place only after the marks and the counter commit; a kill in
        // between is settled by the journal's condition against the counter.
        exports::PreparedMove move({table.handOver()},
                                   {conditionOf(request.employer, result.fileNumber),
                                    QStringLiteral("реестр для банка № %1").arg(result.fileNumber)});
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            markExported(u, request.employer, request.description, lines, orderNumber, request.order.date,
                         result.fileNumber);
        });
        move.complete();
    } catch (const ExportError& e) {
        result.file = ReportResult::failed(e.message());
        return result;
    } catch (const fb::DbError& e) {
        result.file = ReportResult::failed(kRollbackMessage + QStringLiteral("\r\n") + e.message());
        return result;
    } catch (const std::exception& e) {
        result.file = ReportResult::failed(kRollbackMessage + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        return result;
    }
    result.file = ReportResult::wrote(target);
    rememberRegisterNumber(result.fileNumber + 1);
    return result;
}

QString registerMessage(const QString& path, const RegisterExportResult& result) {
    QString text = QStringLiteral("Сформирован файл ") + path + QStringLiteral("\r\nна общую сумму: ") +
                   result.total.toString(2) +
                   QStringLiteral(" руб.\r\n\r\nНеобходимо подписать его и отправить в отделение Сбербанка.");
    if (!result.withoutAccount.isEmpty())
        text += QStringLiteral("\r\n\r\nНе выгружены (нет номера лицевого счета): ") +
                result.withoutAccount.join(QStringLiteral(", "));
    if (!result.warnings.isEmpty())
        text += QStringLiteral("\r\n\r\n") + result.warnings.join(QStringLiteral("\r\n"));
    return text;
}

} // namespace bank
