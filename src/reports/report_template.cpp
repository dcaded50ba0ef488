#include "reports/report_template.h"

#include "core/dialogs.h"
#include "core/logs.h"

std::optional<ods::Document> loadReportTemplate(const QString& path) {
    try {
        return ods::Document::open(path);
    } catch (const ods::Error& e) {
        try {
            WriteErrorLog(
                QStringLiteral("Шаблон %1 не открыт: %2").arg(path, QString::fromStdString(e.what())));
        } catch (const std::exception&) {
            // An unwritable log must not hide the message from the user.
        }
        return std::nullopt;
    }
}

std::optional<ods::Document> openReportTemplate(const QString& path, const QString& failureMessage) {
    std::optional<ods::Document> doc = loadReportTemplate(path);
    if (!doc)
        Dialogs::current().message(failureMessage);
    return doc;
}
