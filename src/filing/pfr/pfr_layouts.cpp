/*
 * Builds the DBF field list of each table of the report for each format, from small helpers that
 * fix each field's name, type, width and decimals. filesOf decides which tables a format writes.
 * fieldsOf checks the file against that list, then hands off to one builder per table, and several
 * builders branch on Format::Old4 for its own column set. Shared pieces (the employer head of
 * format 4, the three name columns, the period body and the twelve month pairs) are joined with
 * QList's + operator, so each table's columns come out in a fixed order. allFiles and
 * monthFieldNames return function-local statics built on their first call.
 */
#include "filing/pfr/pfr_layouts.h"

namespace pfr {

namespace {

using dbf::Field;

// Field names are Latin-1 literals, and decimals default to 0 so that whole-number columns need
// only a name and a width.
Field num(const char* name, int width, int decimals = 0) {
    return Field::number(QString::fromLatin1(name), width, decimals);
}
Field text(const char* name, int width) {
    return Field::text(QString::fromLatin1(name), width);
}
Field date(const char* name) {
    return Field::date(QString::fromLatin1(name));
}
// Every money column is 13 wide with 2 decimals, so amounts share one layout in all tables; this
// QString overload serves names built at run time, such as month names.
Field amount(const QString& name) {
    return Field::number(name, 13, 2);
}
Field amount(const char* name) {
    return amount(QString::fromLatin1(name));
}

// District code, registration number and "EMPLOYER": the head of every row of format 4.
QList<Field> employerHead() {
    return {num("CodeRaion", 3), num("Number", 6), text("Type", 10)};
}

// Surname, name and patronymic at 40 characters each, in that order; people (every format) and
// summary place them after their numbering columns.
QList<Field> names() {
    return {text("Famil", 40), text("Imya", 40), text("Otches", 40)};
}

// Twelve pairs of amounts: each month, then the month with the suffix.
QList<Field> monthPairs(const char* suffix) {
    // For suffix "S" the fields run January, JanuaryS, February, FebruaryS and so on, 24 amounts
    // in all; monthlyPay passes "S" and the later SZV layout passes "B".
    QList<Field> fields;
    for (const QString& month : monthFieldNames()) {
        fields.append(amount(month));
        fields.append(amount(month + QLatin1String(suffix)));
    }
    return fields;
}

// Old4 starts with the employer head and Tnumber and ends with the fact index and address; the
// other three formats share one list starting at Insurance with TABLNUM, InfoAdr and DeptNum. The
// birth date is D_RozhdSt in one list and DRozhdSt in the other.
QList<Field> people(Format format) {
    if (format == Format::Old4)
        return employerHead() + QList<Field>{num("Tnumber", 8), num("Insurance", 9), num("Cnumber", 2)} +
               names() +
               QList<Field>{text("Pol", 1), date("D_RozhdSt"), num("Fakt_Ind", 6), text("Fakt_Adr", 200),
                            num("DismYES", 1)};
    return QList<Field>{num("Insurance", 9), num("Cnumber", 2), num("TABLNUM", 9)} + names() +
           QList<Field>{text("Pol", 1), date("DRozhdSt"), text("InfoAdr", 200), num("DeptNum", 4),
                        num("DismYES", 1)};
}

// Takes no format because every format that lists the summary file (New5, Szv64, From2014) uses
// the same columns.
QList<Field> summary() {
    return QList<Field>{num("Insurance", 9), num("YEAR", 4)} + names() +
           QList<Field>{amount("Sty"), amount("SFPFRI"), amount("SFPFRA")};
}

// The fields of a work period that all formats share, from SCWork on.
QList<Field> periodBody() {
    return {text("SCWork", 8), text("PositionL", 20), text("Profession", 100), text("BasisExp", 7),
            num("AIExp1", 5),  num("AIExp2", 2),      text("AIExp3", 9),       text("BasisYear", 8),
            num("AIYear1", 5), num("AIYear2", 4),     num("AIYear3", 4, 2),    text("TerrCondit", 3)};
}

// Old4 wraps the shared body with the employer head and numbering columns in front (FNumber, and
// PRnumber 3 wide) and RaionKoff at the end; the later formats drop the head, put Year before
// Quarter, add TypeForms and TypeInform, and narrow PRnumber to 2.
QList<Field> periods(Format format) {
    if (format == Format::Old4)
        return employerHead() + QList<Field>{num("Insurance", 9), num("Cnumber", 2), text("Category", 4),
                                             num("Quarter", 1),   num("Year", 4),    num("FNumber", 3),
                                             num("PRnumber", 3),  date("Bperiod"),   date("Eperiod")} +
               periodBody() + QList<Field>{num("RaionKoff", 4, 2)};
    return QList<Field>{num("Insurance", 9), num("Year", 4),      num("Quarter", 1),
                        text("Category", 4), num("TypeForms", 1), text("TypeInform", 4),
                        num("PRnumber", 2),  date("Bperiod"),     date("Eperiod")} +
           periodBody();
}

// The same for every format that lists this file: five head fields, the 24 month pairs and
// Datazap, 30 fields in all.
QList<Field> monthlyPay() {
    return QList<Field>{num("Insurance", 9), num("YEAR", 4), text("Category", 4), text("TypeInForm", 4),
                        num("TYPECNTRCT", 1)} +
           monthPairs("S") + QList<Field>{date("Datazap")};
}

// fieldsOf reaches this only for Old4 and New5, the two formats whose filesOf lists the SZV file,
// so the second list is New5's: period totals, twelve month and "B" pairs, then the sick-day and
// unpaid-day splits.
QList<Field> szv(Format format) {
    if (format == Format::Old4)
        return employerHead() +
               QList<Field>{
                   num("Insurance", 9),    num("Cnumber", 2),    num("Fnumber", 3),   text("Fname", 20),
                   text("TypeForm", 4),    text("TypeAdnt", 4),  num("Quarter", 1),   num("YEAR", 4),
                   text("ContNumber", 20), date("ContDate"),     text("KPayment", 6), text("Category", 4),
                   num("AddTariff", 1),    text("KCurrency", 4), amount("SpinSur"),   amount("SeinSur"),
                   amount("SfPFR"),        num("HosMon", 2),     num("HosDay", 2),    num("FurMon", 2),
                   num("FurDay", 2),       amount("SfPFRI"),     amount("SFPFRA"),    amount("SFPFRAT"),
                   date("Dzap"),           num("PfrYes", 1)};
    return QList<Field>{num("Insurance", 9), num("YEAR", 4),        num("Quarter", 1),  text("Category", 4),
                        num("TypeForms", 1), text("TypeInForm", 4), num("YEARKORR", 4), num("QUARTKORR", 1),
                        amount("Sty"),       amount("SFPFRI"),      amount("SFPFRA"),   amount("SFPFRAT")} +
           monthPairs("B") +
           QList<Field>{num("HosMon", 2), num("HosDay", 2), num("FurMon", 2), num("FurDay", 2),
                        date("Datazap")};
}

// fieldsOf reaches this only for Szv64 and From2014. Szv64 has 8 head fields, four stems with
// suffixes 1 to 3 (12 amounts), four "D" stems with 1 and 2 (8 amounts), four totals and Datazap.
// From2014 has 8 head fields, four stems with 1 to 4 (16 amounts) and Datazap.
QList<Field> szv64(Format format) {
    if (format == Format::Szv64) {
        QList<Field> fields{num("Insurance", 9), num("YEAR", 4),        num("Quarter", 1),
                            text("Category", 4), text("TypeInForm", 4), num("TypeContrc", 1),
                            num("YEARKORR", 4),  num("QUARTKORR", 1)};
        // Each name is the stem followed by the digit, e.g. "THRMONT" with 2 gives "THRMONT2",
        // taken stem by stem.
        for (const char* stem : {"THRMONT", "FRSMONT", "SECMONT", "THIMONT"})
            for (int i = 1; i <= 3; ++i)
                fields.append(amount(QLatin1String(stem) + QString::number(i)));
        for (const char* stem : {"THRMONTD", "FRSMONTD", "SECMONTD", "TRIMONTD"})
            for (int i = 1; i <= 2; ++i)
                fields.append(amount(QLatin1String(stem) + QString::number(i)));
        return fields + QList<Field>{amount("SFPFRI"), amount("SPPFRI"), amount("SFPFRA"), amount("SPPFRA"),
                                     date("Datazap")};
    }
    QList<Field> fields{num("Insurance", 9), num("YEAR", 4),      num("Quarter", 1), text("TypeInForm", 4),
                        num("YEARKORR", 4),  num("QUARTKORR", 1), amount("SFPFR"),   text("Category", 4)};
    for (const char* stem : {"THRMONT", "FRSMONT", "SECMONT", "THIMONT"})
        for (int i = 1; i <= 4; ++i)
            fields.append(amount(QLatin1String(stem) + QString::number(i)));
    return fields + QList<Field>{date("Datazap")};
}

} // namespace

// Lists every table name whatever the format, so a run can find and remove the ones its own format
// does not write.
const QStringList& allFiles() {
    static const QStringList files{kPeopleFile,     kSummaryFile, kSzvFile,
                                   kMonthlyPayFile, kSzv64File,   kPeriodsFile};
    return files;
}

// The return after the switch serves only a value outside the four enumerators.
QStringList filesOf(Format format) {
    switch (format) {
    case Format::Old4:
        return {kPeopleFile, kSzvFile, kPeriodsFile};
    case Format::New5:
        return {kPeopleFile, kSummaryFile, kSzvFile, kMonthlyPayFile, kPeriodsFile};
    case Format::Szv64:
    case Format::From2014:
        return {kPeopleFile, kSummaryFile, kSzv64File, kMonthlyPayFile, kPeriodsFile};
    }
    return {};
}

// The guard makes a file the format lacks yield an empty list rather than some other format's
// layout. After it, the last return can only be reached by kPeriodsFile, the one name left among
// those filesOf lists.
QList<dbf::Field> fieldsOf(Format format, const QString& file) {
    if (!filesOf(format).contains(file))
        return {};
    if (file == kPeopleFile)
        return people(format);
    if (file == kSummaryFile)
        return summary();
    if (file == kSzvFile)
        return szv(format);
    if (file == kMonthlyPayFile)
        return monthlyPay();
    if (file == kSzv64File)
        return szv64(format);
    return periods(format);
}

// The spellings are the DBF column names written by monthPairs, so editing one renames a column in
// every monthly table.
const QStringList& monthFieldNames() {
    static const QStringList months{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("Juny"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("December")};
    return months;
}

} // namespace pfr
