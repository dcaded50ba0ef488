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

std::vector<int> gdsCodes(const Firebird::IStatus* status) {
    std::vector<int> codes;
    const intptr_t* v = const_cast<Firebird::IStatus*>(status)->getErrors();
    // Clusters of the vector: isc_arg_gds and a code, a string or number argument and its value,
    // or isc_arg_cstring with a length and a pointer; isc_arg_end closes it.
    for (int i = 0; v && v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds)
            codes.push_back(static_cast<int>(v[i + 1]));
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

} // namespace fb::detail
