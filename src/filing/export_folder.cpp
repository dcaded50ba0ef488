/*
 * Returns the configured export folder, or the default paths' export folder when none is set.
 */
#include "filing/export_folder.h"

#include "core/registry.h"
#include "core/settings_defaults.h"

namespace filing {

QString exportFolder() {
    return Registry().readString(reg::Common, QStringLiteral("ExportDBF"), defaults::paths().exportDbf);
}

} // namespace filing
