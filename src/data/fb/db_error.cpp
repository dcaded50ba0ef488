#include "data/fb/db_error.h"

namespace fb {

DbError::DbError(const QString& message, const QString& sql, int gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_gdsCode(gdsCode) {}

bool DbError::connectionLost() const {
    // Firebird's network and shutdown errors (iberror.h).
    switch (m_gdsCode) {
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
