#pragma once

#include "reports/ods/document.h"

#include <QString>

#include <optional>

// Why the template at `path` cannot be used, in the clerk's words: a missing one by its name and
// the folders it was looked for in ("Шаблоны" and "Shablons" of the forms folder), a damaged one
// by its path and the reason. What an engine reports (and a window shows) when loading fails.
QString templateFailure(const QString& path);

// Opens the template at `path` as a new document. When it cannot: writes the file and the reason
// to the error log and returns nothing (engines: they report templateFailure(path) to their caller).
std::optional<ods::Document> loadReportTemplate(const QString& path);

// The same for a window: also shows `failureMessage` (by default templateFailure(path)); the
// caller then writes nothing.
std::optional<ods::Document> openReportTemplate(const QString& path, const QString& failureMessage = {});
