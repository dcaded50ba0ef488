#include "exports/export_error.h"

ExportError::ExportError(QString message, QString detail)
    : m_message(std::move(message)), m_detail(std::move(detail)) {
    m_what = (m_detail.isEmpty() ? m_message : m_message + QStringLiteral(" (") + m_detail + u')').toUtf8();
}
