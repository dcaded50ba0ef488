#pragma once

#include <QString>

namespace filing {

// The export folder of the settings (key Common, value ExportDBF), where the statutory reports
// write their files.
QString exportFolder();

} // namespace filing
