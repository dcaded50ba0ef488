#include "reports/form_names.h"

QString safeFileName(QString name) {
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    return name;
}

QString employerPart(int employer) { return QStringLiteral(" работодатель %1").arg(employer); }
