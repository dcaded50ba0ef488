#include "data/fb/api.h"

#include <QStringList>

namespace fb::detail {

Firebird::IMaster* master() {
    static Firebird::IMaster* instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util() { return master()->getUtilInterface(); }

QString statusText(const Firebird::IStatus* status) {
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    // Lines of the status come in the connection character set (UTF-8) or plain ASCII.
    return QString::fromUtf8(buffer).trimmed();
}

int gdsCode(const Firebird::IStatus* status) {
    const intptr_t* vector = const_cast<Firebird::IStatus*>(status)->getErrors();
    // The vector starts with isc_arg_gds followed by the main error code.
    if (vector && vector[0] == isc_arg_gds)
        return static_cast<int>(vector[1]);
    return 0;
}

} // namespace fb::detail
