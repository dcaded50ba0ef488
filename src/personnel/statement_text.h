#pragma once

#include "data/fb/value.h"

#include <QString>

// A statement as the base log and the correction message show it: every `?` replaced by its
// value written the way dialect-1 SQL text writes values (texts in double quotes, dates as
// "05-MAR-2012", NULL). Only for reading: the statement itself always runs with its parameters
// bound.
QString statementText(const QString& sql, const fb::Params& params);
