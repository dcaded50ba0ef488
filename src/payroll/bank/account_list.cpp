/*
 * Builds the bank's account-list XML for one employer and year and writes it into the output
 * folder. The requisites and the employees with accounts are read first, and a database error
 * becomes a failed result. The document is then assembled with pugixml and encoded to windows-1251
 * under its own declaration. Finally it is written beside the target as a temporary file under a
 * folder lock and moved into place. The result carries the path and the number of employees
 * listed.
 */
#include "payroll/bank/account_list.h"

#include "data/fb/db_error.h"
#include "exports/export_error.h"
#include "exports/output_files.h"
#include "payroll/bank/bank_rules.h"
#include "payroll/bank/bank_store.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <pugixml.hpp>

#include <optional>
#include <sstream>

namespace bank {

namespace {

void child(pugi::xml_node parent, const char* name, const QString& value) {
    parent.append_child(name).text().set(value.toUtf8().constData());
}

// pugixml attribute assignment takes a char pointer; the caller's QByteArray keeps the UTF-8 bytes
// alive while that pointer is used.
const char* utf8(const QString& s, QByteArray& keep) {
    keep = s.toUtf8();
    return keep.constData();
}

// The document as windows-1251 bytes under its own declaration; nothing when a character has no
// place in that code page.
std::optional<QByteArray> encoded(const pugi::xml_document& doc) {
    std::ostringstream body;
    // The body is saved without a declaration so the windows-1251 one can be put in front of it;
    // pugixml writes UTF-8, which QString::fromStdString reads back.
    doc.save(body, "   ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes =
        encoder.encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n") +
                       QString::fromStdString(body.str()));
    // hasError is set when any character cannot be represented in windows-1251, such as an emoji
    // in a name.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

QString accountListFileName(const QString& branch, int employer) {
    // For example, branch "8600" and employer 12 give "8600001_12.xml".
    return branch + QStringLiteral("001_") + QString::number(employer) + QStringLiteral(".xml");
}

AccountListResult writeAccountList(TDM& dm, const AccountListRequest& request) {
    AccountListResult result;
    Requisites stored;
    QList<PaymentLine> employees;
    try {
        stored = readRequisites(dm, request.employer);
        // A missing employer row returns before the employee query runs.
        if (!stored.exists) {
            result.file = ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(request.employer));
            return result;
        }
        employees = employeesWithAccounts(dm, request.employer, request.year);
    } catch (const fb::DbError& e) {
        result.file = ReportResult::failed(e.message());
        return result;
    }
    // An empty list writes nothing at all, so no file is created or replaced.
    if (employees.isEmpty()) {
        result.file = ReportResult::failed(QStringLiteral("Нет работников с номером лицевого счета у работодателя %1 "
                                                          "за %2 год: файл не записан.")
                                               .arg(request.employer)
                                               .arg(request.year));
        return result;
    }
    // A tab field made only of spaces counts as empty. The stored fallback is then used exactly as
    // stored, without trimming.
    const auto either = [](const QString& field, const QString& fallback) {
        return field.trimmed().isEmpty() ? fallback : field.trimmed();
    };

    pugi::xml_document doc;
    // One buffer per attribute, so no attribute's bytes are overwritten by the next conversion.
    QByteArray k1, k2, k3, k4, k5, k6, k7;
    pugi::xml_node root = doc.append_child("СчетаПК");
    root.append_attribute("ДатаФормирования") = utf8(request.today.toString(QStringLiteral("yyyy-MM-dd")), k1);
    root.append_attribute("НомерДоговора") = utf8(either(request.contract, stored.contract), k2);
    root.append_attribute("НаименованиеОрганизации") = utf8(either(request.employerName, stored.employerName), k3);
    root.append_attribute("ИНН") = utf8(stored.inn, k4);
    root.append_attribute("РасчетныйСчетОрганизации") = utf8(either(request.account, stored.account), k5);
    root.append_attribute("БИК") = utf8(request.bik, k6);
    root.append_attribute("ИдПервичногоДокумента") = utf8(request.documentId, k7);
    pugi::xml_node list = root.append_child("ЗачислениеЗарплаты");
    int number = 0;
    for (const PaymentLine& e : employees) {
        pugi::xml_node person = list.append_child("Сотрудник");
        // Нпп counts from 1 in list order; after the loop, number is the count written to
        // КоличествоЗаписей and to result.count.
        person.append_attribute("Нпп") = ++number;
        child(person, "Фамилия", capitalized(e.surname));
        child(person, "Имя", capitalized(e.firstName));
        child(person, "Отчество", capitalized(e.patronymic));
        child(person, "ОтделениеБанка", request.branch);
        child(person, "ФилиалОтделенияБанка", request.branch);
        child(person, "ЛицевойСчет", e.account);
        // Every amount and the total are written as 0.00, so the file lists accounts without sums.
        child(person, "Сумма", QStringLiteral("0.00"));
    }
    pugi::xml_node sums = root.append_child("КонтрольныеСуммы");
    child(sums, "КоличествоЗаписей", QString::number(number));
    child(sums, "СуммаИтого", QStringLiteral("0.00"));
    doc.append_child(pugi::node_comment).set_value("СчетаПК");

    const std::optional<QByteArray> bytes = encoded(doc);
    if (!bytes) {
        result.file = ReportResult::failed(
            QStringLiteral("В данных есть знаки, которых нет в кодировке windows-1251; файл не записан."));
        return result;
    }
    const QString target = QDir(request.outDir).filePath(accountListFileName(request.branch, request.employer));
    try {
        // The folder is created before the lock, because the lock is taken on that folder.
        if (!QDir().mkpath(request.outDir))
            throw ExportError(QStringLiteral("Не удалось создать папку ") + request.outDir);
        const exports::FolderLock held(request.outDir);
        exports::moveIntoPlace({{exports::writeTemporaryBeside(target, *bytes), target}});
    } catch (const ExportError& e) {
        result.file = ReportResult::failed(e.message());
        return result;
    }
    result.count = number;
    result.file = ReportResult::wrote(target);
    return result;
}

} // namespace bank
