/*
 * Builds the field list of each DBF table in the three layouts and maps years and layout keys to
 * layouts. filesOf gives each layout's tables as paths relative to the export folder. fieldsOf
 * first checks that a path belongs to the layout, then picks the field list by the path's file
 * name alone. The children's deduction code lists decide whether a layout can carry a year, and
 * layoutRefusal turns a mismatch into the message naming the year's own layout.
 */
#include "filing/ndfl/ndfl_layouts.h"

#include <QDir>

namespace ndfl {

namespace {

using dbf::Field;

// These helpers pass each Latin-1 field name and its width to the dbf::Field factory of that type;
// a date field takes no width.
Field num(const char* name, int width, int decimals = 0) {
    return Field::number(QString::fromLatin1(name), width, decimals);
}
Field text(const char* name, int width) {
    return Field::text(QString::fromLatin1(name), width);
}
Field date(const char* name) {
    return Field::date(QString::fromLatin1(name));
}
// Amounts and numbers whose width the tax program's own blank tables decide; these widths are
// ours for a table made afresh.
Field amount(const char* name) {
    return num(name, 15, 2);
}
// The ten-digit integer key shared by tables of one layout: TABNOM in the three old tables, DOCID
// in doc1, doc2 and doc3.
Field key(const char* name) {
    return num(name, 10);
}

// The order of this list is the field order of a table made afresh.
QList<Field> people() {
    return {key("TABNOM"),       text("FAM", 25),     text("NAME", 20),    text("OTC", 20),
            date("DATEROG"),     text("MROG", 200),   text("ADRES", 200),  text("AFAKT", 200),
            text("DOK", 35),     date("DVID"),        text("KVID", 85),    text("INNFL", 12),
            text("STRAX", 14),   text("POL", 1),      text("GRAG", 3),     text("WSTATUS", 1),
            text("TED", 15),     text("TES", 15),     date("DATERAB"),     date("DATEUVO"),
            text("PFR", 1),      text("AVIA", 1),     text("KODKAT", 4),   num("GRINV", 1),
            text("INSERIA", 7),  text("INNOM", 7),    date("INDATA"),      date("INSROK"),
            text("TUSL", 3),     num("KOEF", 5, 2),   num("BLMES", 2),     num("BLDEN", 2),
            num("BSMES", 2),     num("BSDEN", 2),     amount("DOLGNP"),    amount("DOLGNA"),
            text("PODR", 40),    text("DOLGN", 40),   amount("PREDSUM"),   amount("PREDSKM"),
            date("INSROK0"),     text("ADPROG", 150), amount("ISDOX"),     amount("ISSTRAX"),
            amount("ISNACK"),    amount("UPSTRAX"),   amount("UPNACK"),    amount("ISDOP"),
            amount("DSVLICO"),   amount("DSVRAB"),    text("PREDF", 25),   text("PREDS", 20),
            text("PREDM", 20),   amount("ISSTRAXO"),  amount("ISNACKO")};
}

QList<Field> income() {
    return {key("TABNOM"),      date("DATEOPER"),    text("KODNAC", 3), num("GOD", 4), amount("SUMNAC"),
            text("KODVIC", 3),  amount("SUMVIC"),    amount("NALUD"),   num("NomVed", 5)};
}

QList<Field> deductions() {
    return {key("TABNOM"),  num("MES", 2),    amount("VICNP"), num("KOL108", 3), num("KOL109", 3),
            num("KOL110", 3), num("KOL111", 3), num("KOL112", 3), num("KOL113", 3)};
}

QList<Field> certificate() {
    return {key("DOCID"),    num("YEAR", 4),     key("SN"),          text("INN", 12),    text("FAM", 60),
            text("IM", 60),  text("OT", 60),     text("N1", 10),     text("N2", 4),      text("R1", 254),
            text("R2", 12),  text("R3", 9),      text("R4", 20),     text("N3", 11),     text("N4", 1),
            text("R5", 1),   text("R6", 1),      text("R7", 2),      text("R8", 25),     text("R9", 10),
            text("R10", 3),  text("R11", 254),   text("R12", 3),     text("R13", 254),   text("R14", 2),
            text("R15", 20), text("R16", 10),    text("R17", 4),     text("R20", 16),    text("R21", 16),
            text("R22", 12), text("R23", 12),    text("N5", 12),     text("N6", 254),    text("N7", 182),
            text("R28", 12), text("R29", 12)};
}

// SUMDOX here, and SUMVICH in doc3 and doc4, are 15-character text fields, not numeric amounts.
QList<Field> monthIncome() {
    return {key("DOCID"), key("ID"), text("NOMMES", 2), text("KODDOX", 4), text("SUMDOX", 15)};
}

QList<Field> standard() {
    return {key("DOCID"), text("KODVICH", 3), text("SUMVICH", 15)};
}

// Keyed by DOXID, not DOCID, unlike the other 2012 tables.
QList<Field> otherDeduction() {
    return {key("DOXID"), text("KODVICH", 3), text("SUMVICH", 15)};
}

// The paths are relative to the export folder and always use '/', e.g. "Export_UL/doc1.dbf".
QString in2012(const QString& file) {
    return kFolder2012 + u'/' + file;
}
QString inOld(const QString& file) {
    return kFolderOld + u'/' + file;
}

const QList<int> kOldCodes{108, 109, 110, 111};
const QList<int> kNewCodes{114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125};
// The first year of the codes 114–125.
constexpr int kFirstYearOfNewCodes = 2011;

} // namespace

// 2005 gives Y2005, 2004 and 2010 give Y2006, and 2011 and later give Y2012.
Layout layoutOfYear(int year) {
    if (year == 2005)
        return Layout::Y2005;
    return year >= kFirstYearOfNewCodes ? Layout::Y2012 : Layout::Y2006;
}

std::optional<Layout> layoutOfKey(const QString& key) {
    if (key == u"2005")
        return Layout::Y2005;
    if (key == u"2006")
        return Layout::Y2006;
    if (key == u"2012")
        return Layout::Y2012;
    return std::nullopt;
}

QString layoutKey(Layout layout) {
    switch (layout) {
    case Layout::Y2005:
        return QStringLiteral("2005");
    case Layout::Y2006:
        return QStringLiteral("2006");
    case Layout::Y2012:
        return QStringLiteral("2012");
    }
    // Reached only by a value outside the three enumerators; it then yields an empty key.
    return {};
}

QStringList filesOf(Layout layout) {
    if (layout == Layout::Y2012)
        return {in2012(kCertificateFile), in2012(kMonthIncomeFile), in2012(kStandardFile),
                in2012(kOtherDeductionFile)};
    return {inOld(kPeopleFile), inOld(kIncomeFile), inOld(kDeductionFile)};
}

QString folderOf(Layout layout) {
    return layout == Layout::Y2012 ? kFolder2012 : kFolderOld;
}

QList<dbf::Field> fieldsOf(Layout layout, const QString& file) {
    // A path from another layout gives an empty list, e.g. fieldsOf(Y2005, "Export_UL/doc1.dbf").
    if (!filesOf(layout).contains(file))
        return {};
    // dirName yields the last path component, so "NDFL/pers0001.dbf" becomes "pers0001.dbf".
    const QString name = QDir(file).dirName();
    if (name == kPeopleFile)
        return people();
    if (name == kIncomeFile)
        return income();
    if (name == kDeductionFile)
        return deductions();
    if (name == kCertificateFile)
        return certificate();
    if (name == kMonthIncomeFile)
        return monthIncome();
    if (name == kStandardFile)
        return standard();
    // After the membership check, the only name left is doc4.dbf.
    return otherDeduction();
}

const QList<int>& childDeductionCodes() {
    return kNewCodes;
}

const QList<int>& deductionCodesOf(Layout layout) {
    return layout == Layout::Y2012 ? kNewCodes : kOldCodes;
}

const QList<int>& deductionCodesOfYear(int year) {
    return year >= kFirstYearOfNewCodes ? kNewCodes : kOldCodes;
}

QString layoutRefusal(Layout layout, int year) {
    // The layout is accepted when its code list equals the year's. For example, Y2005 with year
    // 2006 passes because both use 108–111, even though layoutOfYear(2006) gives Y2006. Y2006 with
    // year 2012 fails, and the message names codes 114–125 and format 2012.
    if (deductionCodesOf(layout) == deductionCodesOfYear(year))
        return {};
    const QList<int>& codes = deductionCodesOfYear(year);
    return QStringLiteral("Формат %1 не вмещает вычеты на детей %2 года (коды %3–%4): выберите формат %5.")
        .arg(layoutKey(layout))
        .arg(year)
        .arg(codes.first())
        .arg(codes.last())
        .arg(layoutKey(layoutOfYear(year)));
}

} // namespace ndfl
