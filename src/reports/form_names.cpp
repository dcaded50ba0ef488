/*
 * Builds the parts of a saved form's file name: a cleaning pass over names made from data, the
 * employer suffix, and a person's monthly name.
 */
#include "reports/form_names.h"

QString safeFileName(QString name) {
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    return name;
}

QString employerPart(int employer) { return QStringLiteral(" работодатель %1").arg(employer); }

QString personMonthName(const QString& fio, int idn, int year, int month, int employer) {
    return QStringLiteral("%1 (№%2)_%3_%4").arg(fio).arg(idn).arg(year).arg(month) + employerPart(employer);
}
