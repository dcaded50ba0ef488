/*
 * Opens the year's view for a report and throws ExportError when it cannot be made.
 */
#include "filing/year_list.h"

#include "exports/export_error.h"

YearList::YearList(TDM& dm, int year, int employer) : m_view(dm, year, employer) {
    if (!m_view.available())
        throw ExportError(QStringLiteral("Не удалось составить список работников %1 года.").arg(year));
}
