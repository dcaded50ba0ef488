#include "core/month_flags.h"

QChar monthFlag(const QString& flags, int month) {
    if (month < 1 || month > flags.size())
        return QChar();
    return flags.at(month - 1);
}

bool monthFlagged(const QString& flags, int month) {
    return monthFlag(flags, month) == u'1';
}

QString monthFlagsOf(const std::array<bool, 12>& checked) {
    QString flags;
    for (bool c : checked)
        flags += c ? u'1' : u'0';
    return flags;
}

bool validMonthFlags(const QString& flags) {
    // Counted, not matched: a pattern's "$" also matches before a final line break, which let
    // "000000000001\n" through into a twelve-character column.
    if (flags.size() != 12)
        return false;
    for (QChar c : flags)
        if (c != u'0' && c != u'1')
            return false;
    return true;
}
