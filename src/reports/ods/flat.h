#pragma once

#include "reports/ods/package.h"

#include <string>

namespace ods {

// The package of a flat OpenDocument file (.fods: the whole document as one XML file, the form
// the templates are kept in under version control): meta.xml, settings.xml, styles.xml and
// content.xml split out of it, with the mimetype and the manifest LibreOffice expects. The
// automatic styles go to both styles.xml and content.xml, since the page styles of the one and
// the cell styles of the other may use any of them. Throws Error naming `fileName`.
Package packageFromFlat(const std::string& xml, const std::string& fileName);

} // namespace ods
