/*
 * Builds the three conversion tables' field lists and their records from values read by column
 * name. Each record builder reads its row through a ColumnValue callback and mixes those values
 * with fixed ones and, for UPI and people, the settings' requisites and tax office. textOf turns
 * any value that is not text into an empty text. The field lists fix the width and kind that each
 * of these values is written into. The employer's name is the only value shortened here, by
 * choosing the short name; too-long texts are left to the writer to cut.
 */
#include "personnel/staj/conversion_records.h"

namespace staj {

namespace {

using dbf::Field;

// A number, a date or the empty value of a NULL gives an empty text, so only real text reaches
// text fields through here; padding is trimmed either way.
QString textOf(const dbf::Value& v) {
    const auto* text = std::get_if<QString>(&v.variant());
    return text ? text->trimmed() : QString();
}

// "N" stands for a number the person has not got.
QString unlessN(const QString& text) { return text == u"N" ? QString() : text; }

} // namespace

// NAORG takes its width from kOrgNameWidth, the same constant upiEmployerName measures the full
// name against, so the choice of name and the field's width stay in step.
QList<dbf::Field> upiFields() {
    // The fields the conversion program's blank table holds. Those it leaves empty and whose kind
    // the program's own table decides are made here as dates (the D… names) or numbers.
    QList<Field> f = {
        Field::text("TIPRAB", 1),    Field::text("NAORG", kOrgNameWidth), Field::text("KODGNI", 4),
        Field::text("INN", 12),      Field::text("KPPU", 9),      Field::text("REGPF", 14),
        Field::text("AORG", 200),    Field::text("VIDFIN", 1),    Field::text("INNRUK", 12),
        Field::text("DOLRUK", 20),   Field::text("FIORUK", 48),   Field::text("DOKRUK", 35),
        Field::date("DVIDRUK"),      Field::text("ADRRUK", 200),  Field::text("INNGB", 12),
        Field::text("FIOGB", 48),    Field::text("DOKGB", 35),    Field::date("DVIDGB"),
        Field::text("ADRGB", 200),   Field::text("GODSVED", 4),   Field::number("KOLSTR", 3),
        Field::number("LEFTOT", 3),  Field::number("RAZMSK", 3),  Field::date("DI"),
        Field::number("SORTS", 1),   Field::number("SORTK", 1),   Field::number("INSTR", 1),
        Field::number("ZPMES", 2),   Field::text("KODIR", 1),     Field::text("AVTSPR", 1),
        Field::number("PROCESN", 5, 1), Field::number("PROCPFR", 5, 1), Field::text("REGSKESN", 1),
        Field::number("PACK", 5),    Field::text("VERS", 4),      Field::number("KOLADV6", 5),
        Field::number("MAXPACK", 5), Field::text("ZAPZAP", 1),    Field::number("ZAP", 5),
        Field::text("OGRN", 13),     Field::text("OGRNSER", 15),  Field::date("OGRNDVID"),
        Field::text("OGRNVIDK", 4),  Field::text("OGRNVIDN", 70), Field::text("UVUPRN", 10),
        Field::date("UPRDATA"),      Field::text("KPPVORG", 9),   Field::text("DOK", 35),
        Field::date("DATEVID"),      Field::date("DATEROGD"),     Field::text("INNOTC", 12),
        Field::text("DOLGN", 20),    Field::text("FIOBUX", 48),   Field::date("DVIDOTC"),
        Field::text("ADROTC", 200),  Field::text("TORG", 15),     Field::text("POLOTC", 1),
        Field::date("DROGOTC"),      Field::text("MROGOTC", 200), Field::text("DOKOTC", 35),
        Field::text("GRAGOTC", 3),   Field::text("IZCONF", 10),   Field::text("IZNEW", 15),
        Field::number("NOMOUT", 5),  Field::text("ADRGNI", 200),  Field::text("TELGNI", 15),
        Field::date("DATEKLAD"),     Field::text("KODVICK", 2),   Field::text("AVTVIC", 1),
        Field::text("FORINN", 1),    Field::text("DTKO", 16),     Field::text("LASTMO", 1),
        Field::text("NOTARJ", 1),    Field::text("NAMEGNI", 70),  Field::text("VIDPR", 1),
        Field::text("NAMEPRIN", 30), Field::text("WORDADR", 254), Field::text("TFILTER", 100),
        Field::number("NOMPV", 5),   Field::text("KONTAD", 1),    Field::text("ITLIST", 1),
        Field::text("UCET", 1),      Field::text("INVALID", 1),   Field::text("LSAV", 1),
        Field::text("PPFIS", 1),     Field::text("ADRMJ", 200),   Field::text("ADRMR", 200),
        Field::text("DOKUMOL", 15),  Field::text("KATUMOL", 4),   Field::number("KOLSOTR2", 6),
        Field::text("PRNPACK", 1),   Field::text("LGOTD", 1),     Field::text("ADV11BEZ", 1),
        Field::text("KOPADV11", 1),  Field::text("KUS", 10),      Field::text("KOS", 10),
        Field::text("PORT", 4),      Field::number("RESTSCET", 12, 2), Field::text("DTKPIS4", 16),
        Field::text("DTKVUP", 16),   Field::number("LGOTESN", 12, 2), Field::text("DTSTART", 16),
        Field::text("DTEND", 16),    Field::date("SROK1"),        Field::date("SROK2"),
        Field::date("SROK3"),        Field::date("SROK4"),
    };
    return f;
}

// NOM and TABNOM are both numbers because personRecord writes the employee's IDN into each;
// personRecord sets the fields up to NOLG, and those after it get no value from it.
QList<dbf::Field> peopleFields() {
    return {Field::number("NOM", 10),     Field::number("TABNOM", 10), Field::text("INN", 12),
            Field::text("GNI", 4),        Field::text("STRAX", 14),    Field::text("FAM", 25),
            Field::text("NAME", 20),      Field::text("OTC", 20),      Field::text("DOK", 35),
            Field::date("DATEROG"),       Field::text("ADRES", 200),   Field::text("STATUS", 1),
            Field::text("MESTO", 1),      Field::text("POL", 1),       Field::text("BNFBNOR", 1),
            Field::text("BFSSNOR", 1),    Field::text("BPFRNOR", 1),   Field::text("TPFTRS", 1),
            Field::text("OSHALL", 40),    Field::text("KODTUSL", 3),   Field::logical("YESSZVK"),
            Field::text("GNIA", 4),       Field::logical("NOLG"),      Field::date("DVID"),
            Field::text("KVID", 85),      Field::text("AFAKT", 200),   Field::date("DTR"),
            Field::date("DTRP"),          Field::text("MROG", 200),    Field::text("TED", 15),
            Field::text("TES", 15),       Field::date("DATATR"),       Field::text("METKA", 1)};
}

// NOM holds the employee's IDN, as in pers0001, so a period's row links to its person; PER is the
// period's ID within its organisation. NAORG and DOLGN use the shared widths and are the two
// fields of kPeriodCutFields. periodRecord gives TIP no value.
QList<dbf::Field> periodFields() {
    return {Field::number("NOM", 10),    Field::text("NAORG", kOrgNameWidth), Field::text("DOLGN", kProfessionWidth),
            Field::text("VIDDE", 9),     Field::number("PER", 5),    Field::date("ST"),
            Field::date("FN"),           Field::text("TERR", 3),     Field::number("KOEF", 5, 2),
            Field::text("TRUD", 6),      Field::text("STOSN", 7),    Field::number("STDOP0", 5),
            Field::number("STDOP1", 10), Field::number("STDOP2", 5), Field::text("STDOP3", 9),
            Field::text("VSOSN", 8),     Field::number("VSDOP1", 10), Field::number("VSDOP2", 5),
            Field::number("VSDOP3", 12, 2), Field::text("KPOS", 20), Field::text("TIP", 1)};
}

// simplified() collapses runs of spaces and SkipEmptyParts drops empty pieces, so "  сидоров
// пётр  " gives "СИДОРОВ,ПЁТР"; an empty name gives an empty text.
QString filedName(const QString& fullName) {
    return fullName.simplified().toUpper().split(u' ', Qt::SkipEmptyParts).join(u',');
}

// The hyphen is looked for in the untrimmed series, and the series and number are trimmed only
// when joined; series "4501" with number " 123456" gives "ПАСПОРТ РФ,4501 123456".
QString passportText(const QString& series, const QString& number) {
    const QString kind = series.contains(u'-') ? QStringLiteral("ПАСПОРТ СССР,") : QStringLiteral("ПАСПОРТ РФ,");
    return kind + series.trimmed() + u' ' + number.trimmed();
}

// Both names are trimmed before measuring. A 48-character full name fits and is kept. A
// 60-character full name with a short name gives the short name and one note. A 60-character full
// name with an empty short name is still returned whole, with no note.
QString upiEmployerName(const QString& fullName, const QString& shortName, QStringList* notes) {
    const QString full = fullName.trimmed();
    const QString brief = shortName.trimmed();
    // One byte a letter in CP866: the length in characters is the length in the field.
    if (full.size() <= kOrgNameWidth || brief.isEmpty())
        return full;
    // The choice is made whether or not notes are wanted; a null pointer only drops the message.
    if (notes)
        notes->append(QStringLiteral("Полное наименование работодателя «%1» длиннее поля NAORG (%2 знаков): "
                                     "записано краткое «%3»")
                          .arg(full, QString::number(kOrgNameWidth), brief));
    return brief;
}

// Employer columns are read through the callback; the officers' INNs, documents, dates and
// addresses and the tax office come from the settings; every other value is a constant written as
// given. The director's and accountant's names go through filedName, while the director's post
// DOLRUK is written as read and is one of the cut fields.
dbf::Record upiRecord(const ColumnValue& employer, const UpiRequisites& r, QStringList* notes) {
    const auto text = [&](const char* column) { return textOf(employer(QString::fromLatin1(column))); };
    return {{"TIPRAB", u"Ю"},
            {"NAORG", upiEmployerName(text("NAIM_FULL"), text("NAIM_SHORT"), notes)},
            {"KODGNI", r.taxOffice},
            {"INN", text("INN")},
            {"KPPU", text("KPP")},
            {"REGPF", text("PFR")},
            {"AORG", text("ADRESS")},
            {"VIDFIN", u"П"},
            {"INNRUK", r.directorInn},
            {"DOLRUK", text("DOLG_RUK")},
            {"FIORUK", filedName(text("FIO_RUK"))},
            {"DOKRUK", r.directorDocument},
            {"DVIDRUK", r.directorDocumentDate},
            {"ADRRUK", r.directorAddress},
            {"INNGB", r.accountantInn},
            {"FIOGB", filedName(text("FIO_BUH"))},
            {"DOKGB", r.accountantDocument},
            {"DVIDGB", r.accountantDocumentDate},
            {"ADRGB", r.accountantAddress},
            {"GODSVED", u"2003"},
            {"KOLSTR", 56},
            {"LEFTOT", 1},
            {"RAZMSK", 0},
            {"DI", QDate(2003, 7, 6)},
            {"SORTS", 1},
            {"SORTK", 2},
            {"INSTR", 2},
            {"ZPMES", 6},
            {"KODIR", u"D"},
            {"AVTSPR", u"+"},
            {"PROCESN", 35.6},
            {"PROCPFR", 14},
            {"REGSKESN", u"-"},
            {"PACK", 1},
            {"VERS", u"7.00"},
            {"KOLADV6", 1},
            {"MAXPACK", 200},
            {"ZAPZAP", u"-"},
            {"ZAP", 1}};
}

// The callback's value of IDN goes to both NOM and TABNOM, and the periods' NOM comes from the
// same IDN. An INN of "N" or NULL leaves INN and GNI empty; otherwise GNI is its first four
// characters, for example "771234567890" gives "7712". DATEROG is passed as fetched, a date or an
// empty value, not through textOf. GNIA repeats the settings' tax office.
dbf::Record personRecord(const ColumnValue& person, const QString& taxOffice) {
    const auto text = [&](const char* column) { return textOf(person(QString::fromLatin1(column))); };
    const dbf::Value idn = person(QStringLiteral("IDN"));
    const QString inn = unlessN(text("INN"));
    return {{"NOM", idn},
            {"TABNOM", idn},
            {"INN", inn},
            {"GNI", inn.isEmpty() ? QString() : inn.left(4)},
            {"STRAX", unlessN(text("STR_NOMER"))},
            {"FAM", text("FAM")},
            {"NAME", text("IMA")},
            {"OTC", text("OTCH")},
            {"DOK", passportText(text("P_SERIA"), text("P_NOMER"))},
            {"DATEROG", person(QStringLiteral("DATE_ROJ"))},
            {"ADRES", text("AD_PFR")},
            {"STATUS", u"1"},
            {"MESTO", text("MESTO")},
            {"POL", text("POL")},
            {"BNFBNOR", u"д"},
            {"BFSSNOR", u"д"},
            {"BPFRNOR", u"д"},
            {"TPFTRS", u"и"},
            {"OSHALL", QString(14, u' ') + QStringLiteral("**** *")},
            {"KODTUSL", u"НЕТ"},
            {"YESSZVK", true},
            {"GNIA", taxOffice},
            {"NOLG", false}};
}

// Four columns change names (IDN to NOM, ID to PER, B_DATE to ST, E_DATE to FN); the rest are
// copied under their own names by `same`. An organisation or profession missing from its list
// reaches here as NULL and is written as an empty name. Both names are upper-cased.
dbf::Record periodRecord(const ColumnValue& period) {
    // Builds a name–value pair whose field name is the column name, and keeps the value's own
    // kind, number or text.
    const auto same = [&](const char* column) {
        return std::pair<QString, dbf::Value>(QString::fromLatin1(column), period(QString::fromLatin1(column)));
    };
    return {{"NOM", period(QStringLiteral("IDN"))},
            {"NAORG", textOf(period(QStringLiteral("ORG_NAME"))).toUpper()},
            {"DOLGN", textOf(period(QStringLiteral("PROF_NAME"))).toUpper()},
            same("VIDDE"),
            {"PER", period(QStringLiteral("ID"))},
            {"ST", period(QStringLiteral("B_DATE"))},
            {"FN", period(QStringLiteral("E_DATE"))},
            same("TERR"),
            same("KOEF"),
            same("TRUD"),
            same("STOSN"),
            same("STDOP0"),
            same("STDOP1"),
            same("STDOP2"),
            same("STDOP3"),
            same("VSOSN"),
            same("VSDOP1"),
            same("VSDOP2"),
            same("VSDOP3"),
            same("KPOS")};
}

} // namespace staj
