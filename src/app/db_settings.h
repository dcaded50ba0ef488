#pragma once

#include "data/fb/attachment.h"

#include <QString>

// The database user and password and the database paths, as the settings hold them (with their
// defaults when the settings do not exist yet).
fb::Credentials dbCredentials();
QString configuredMainPath();
QString configuredKladrPath();
