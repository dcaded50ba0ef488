#pragma once

#include "reports/ods/document.h"

#include <QString>

#include <optional>

// What the printing windows show when their template cannot be used. The engine needs no office
// application, so the message the users know for an unreachable one now stands for a template
// that is missing or unreadable; the error log says which file and why.
inline const QString kOfficeFailed = QStringLiteral("Ошибка подключения к OpenOffice. Неудача.");
inline const QString kOfficeFailedShort = QStringLiteral("Ошибка подключения к OpenOffice.");

// Opens the template at `path` as a new document. When it cannot: writes the file and the reason
// to the error log and returns nothing (engines: they report kOfficeFailed to their caller).
std::optional<ods::Document> loadReportTemplate(const QString& path);

// The same for a window: also shows `failureMessage`; the caller then writes nothing.
std::optional<ods::Document> openReportTemplate(const QString& path,
                                                const QString& failureMessage = kOfficeFailed);
