#include "data/fb/db_error.h"

namespace fb {

DbError::DbError(const QString& message, const QString& sql, int gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_gdsCode(gdsCode) {}

} // namespace fb
