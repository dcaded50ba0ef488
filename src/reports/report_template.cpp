#include "reports/report_template.h"

#include "app/dialogs.h"
#include "app/logs.h"

std::optional<ods::Document> openReportTemplate(const QString& path, const QString& failureMessage) {
    try {
        return ods::Document::open(path);
    } catch (const ods::Error& e) {
        try {
            WriteErrorLog(
                QStringLiteral("Шаблон %1 не открыт: %2").arg(path, QString::fromStdString(e.what())));
        } catch (const std::exception&) {
            // An unwritable log must not hide the message from the user.
        }
        Dialogs::current().message(failureMessage);
        return std::nullopt;
    }
}
