#include "filing/year_list.h"

#include "data/schema.h"
#include "data/year_view.h"
#include "exports/export_error.h"

YearList::YearList(TDM& dm, int year, int employer) : m_dm(dm), m_year(year), m_employer(employer) {
    if (year < kFirstViewYear || schema::tableExists(dm, yearViewName(year, employer)))
        return;
    CreateYearView(dm, employer, year);
    m_made = true;
    if (!schema::tableExists(dm, yearViewName(year, employer)))
        throw ExportError(QStringLiteral("Не удалось составить список работников %1 года.").arg(year));
}

YearList::~YearList() {
    if (m_made)
        DropYearView(m_dm, m_employer, m_year);
}
