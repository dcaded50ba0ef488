/*
 * Builds export errors: one text for the clerk, an optional log detail, and write failures that
 * put the system's reason after the file name.
 */
#include "exports/export_error.h"

#include "core/logs.h"

#include <QDir>

#include <cerrno>
#include <cstring>

ExportError::ExportError(QString message, QString detail)
    : m_message(std::move(message)), m_detail(std::move(detail)) {
    // With no detail, what() is the message alone; otherwise "message (detail)". It is stored as
    // UTF-8 so that the pointer stays valid for the object's lifetime.
    m_what = (m_detail.isEmpty() ? m_message : m_message + QStringLiteral(" (") + m_detail + u')').toUtf8();
}

QString cannotWriteFileText(const QString& target) {
    return QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(target));
}

QString systemReasonText(int errnum) {
    switch (errnum) {
    // Zero yields an empty reason, so writeFailure leaves out the ": reason" suffix.
    case 0:
        return {};
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    default:
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

ExportError writeFailure(const QString& target, int errnum, const QString& detail) {
    const QString reason = systemReasonText(errnum);
    const QString message =
        reason.isEmpty() ? cannotWriteFileText(target) : cannotWriteFileText(target) + QStringLiteral(": ") + reason;
    // The detail goes only to the log; the returned error carries it separately.
    WriteErrorLog(message + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + u')'));
    return ExportError(message, detail);
}
