#include "exports/export_error.h"

#include <QDir>

ExportError::ExportError(QString message, QString detail)
    : m_message(std::move(message)), m_detail(std::move(detail)) {
    m_what = (m_detail.isEmpty() ? m_message : m_message + QStringLiteral(" (") + m_detail + u')').toUtf8();
}

QString cannotWriteFileText(const QString& target) {
    return QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(target));
}
