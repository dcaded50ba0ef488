#include "data/fb/db_error.h"

#include <algorithm>

namespace fb {

namespace {
// Firebird's codes (iberror.h) of a value that does not fit its column.
constexpr int kStringTruncation = 335544914;     // isc_string_truncation
constexpr int kTransliterationFailed = 335544565; // isc_transliteration_failed
} // namespace

DbError::DbError(const QString& message, const QString& sql, std::vector<int> codes)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_codes(std::move(codes)) {}

bool DbError::hasCode(int code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }

QString DbError::unstorableText() const {
    if (hasCode(kTransliterationFailed))
        return QStringLiteral("В тексте есть знаки, которых нет в кодировке базы данных (WIN1251).");
    if (hasCode(kStringTruncation))
        return QStringLiteral("Текст длиннее, чем вмещает поле базы данных.");
    return {};
}

bool DbError::connectionLost() const {
    // Firebird's network and shutdown errors (iberror.h).
    switch (gdsCode()) {
    case 335544528: // isc_shutdown
    case 335544648: // isc_conn_lost
    case 335544721: // isc_network_error
    case 335544722: // isc_net_connect_err
    case 335544726: // isc_net_read_err
    case 335544727: // isc_net_write_err
    case 335544741: // isc_lost_db_connection
    case 335544856: // isc_att_shutdown
        return true;
    default:
        return false;
    }
}

} // namespace fb
