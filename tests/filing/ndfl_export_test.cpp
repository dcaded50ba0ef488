// The values of the export to "Налогоплательщик ЮЛ", read back by dbfread from a small created
// enterprise of a leap year (2012 for its layout, 2008 for the older ones): every value of one
// employee in each layout, the totals of income against the registers, the deduction codes
// 110/111 and 114/115 each in the layout of their law and listed in the other, the people of
// another year, another employer or without a passport left out, sick pay under its own code and
// out of the tax sums, the whole set or nothing, texts cut with a warning, the tax program's own
// blank tables kept.
#include "exports/dbf/writer.h"
#include "filing/ndfl/ndfl_export.h"
#include "ndfl_fixture.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ndfl::Layout;

const QDate kToday(2013, 3, 1);

// The older layouts serve the years before the children's deductions took the codes 114–125.
constexpr int kOldYear = 2008;

class NdflExport : public ::testing::Test {
protected:
    TestDb db;
    // The data of the year the layout serves.
    void fill(Layout layout) { ndflfix::addYear(db.dm(), layout == Layout::Y2012 ? 2012 : kOldYear); }
    QString dir() { return db.home().file(QStringLiteral("gni")); }
    QString file(const QString& name) { return QDir(dir()).filePath(name); }

    ndfl::NdflExportRequest request(Layout layout, int year = 0) {
        ndfl::NdflExportRequest r;
        r.year = year ? year : layout == Layout::Y2012 ? 2012 : kOldYear;
        r.employer = 1;
        r.layout = layout;
        r.exportDir = dir();
        r.today = kToday;
        r.ownTown = QStringLiteral("ИВАНОВО Г");
        return r;
    }
    ndfl::NdflExportResult run(const ndfl::NdflExportRequest& r) {
        ndfl::NdflExportResult result = ndfl::writeNdflExport(db.dm(), r);
        EXPECT_TRUE(result.ok()) << result.files.error.toStdString();
        return result;
    }
    dbfread::Table table(const QString& name) { return dbfread::read(file(name)); }
};

// The fields of a record that a test names, compared one by one (null: the field is empty).
void expectFields(const QJsonObject& record, const QJsonObject& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(record[it.key()], it.value()) << it.key().toStdString();
}

QJsonArray records(const dbfread::Table& t) {
    return t.json[u"records"].toArray();
}

double sumOf(const dbfread::Table& t, const QString& field) {
    double sum = 0;
    for (const auto& r : records(t)) {
        const QJsonValue v = r.toObject()[field];
        sum += v.isString() ? v.toString().toDouble() : v.toDouble();
    }
    return sum;
}

const QString kAddress1 = ndflfix::addressOf(1).trimmed();

TEST_F(NdflExport, Layout2006WritesEveryValueOfOneEmployeeAndDatesOnTheRealLastDay) {
    fill(Layout::Y2006);
    const ndfl::NdflExportResult result = run(request(Layout::Y2006));
    EXPECT_EQ(result.exported, 2); // Алексеева and Борисов; the others are left out
    EXPECT_EQ(result.folder, file(QStringLiteral("NDFL")));

    const dbfread::Table people = table(QStringLiteral("NDFL/pers0001.dbf"));
    ASSERT_EQ(people.count(), 2);
    expectFields(people.record(0), {{"TABNOM", 1},
                                    {"FAM", "Алексеева"},
                                    {"NAME", "Анна"},
                                    {"OTC", "Ивановна"},
                                    {"DATEROG", "1970-03-06"},
                                    {"ADRES", kAddress1.toUpper()},
                                    {"DOK", "ПАСПОРТ РФ,24 05 123451"},
                                    {"DVID", "2005-06-01"},
                                    {"KVID", "ОВД Ленинского р-на г. Иваново"},
                                    {"INNFL", "370200112233"},
                                    {"STRAX", "012-345-678 01"},
                                    {"POL", "Ж"},
                                    {"GRAG", "643"},
                                    {"MROG", ""},
                                    {"DATERAB", QJsonValue()},
                                    {"ISDOX", QJsonValue()}});
    expectFields(people.record(1), {{"TABNOM", 2}, {"FAM", "Борисов"}, {"INNFL", ""}, {"POL", "М"}});

    const dbfread::Table income = table(QStringLiteral("NDFL/DOXN0001.dbf"));
    ASSERT_EQ(income.count(), 6);
    // Алексеева's rows by month and code: February's sick pay keeps its code and its own tax.
    const char* dates[] = {"2008-01-31", "2008-02-29", "2008-02-29", "2008-03-31"};
    const char* codes[] = {"ОПЛ", "БОЛ", "ОПЛ", "ОПЛ"};
    const double sums[] = {30000.00, 5000.25, 31000.50, 32000.00};
    const double withheld[] = {3900, 650, 4000, 4160};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectFields(income.record(i), {{"TABNOM", 1},
                                        {"DATEOPER", dates[i]},
                                        {"KODNAC", codes[i]},
                                        {"GOD", kOldYear},
                                        {"SUMNAC", sums[i]},
                                        {"NALUD", withheld[i]},
                                        {"NomVed", QJsonValue()}});
    }
    expectFields(income.record(0), {{"KODVIC", ""}, {"SUMVIC", 0.0}});
    expectFields(income.record(3), {{"KODVIC", "503"}, {"SUMVIC", 4000.0}});
    // The registers' income of the year and employer, and nothing of other years or employers.
    EXPECT_NEAR(sumOf(income, QStringLiteral("SUMNAC")), ndflfix::kIncomeOf1 + ndflfix::kIncomeOf2, 0.001);
    EXPECT_NEAR(result.income.toDouble(), ndflfix::kIncomeOf1 + ndflfix::kIncomeOf2, 0.001);

    const dbfread::Table counts = table(QStringLiteral("NDFL/LGOT0001.dbf"));
    ASSERT_EQ(counts.count(), 2); // January and February of the year at employer 1
    expectFields(counts.record(0), {{"TABNOM", 1},
                                    {"MES", 1},
                                    {"VICNP", 400.0},
                                    {"KOL108", 1},
                                    {"KOL109", 0},
                                    {"KOL110", 1},
                                    {"KOL111", 1},
                                    {"KOL112", QJsonValue()},
                                    {"KOL113", QJsonValue()}});
    expectFields(counts.record(1), {{"MES", 2}, {"KOL108", 0}, {"KOL110", 0}});
    // The codes of the later law have no field here: listed, not lost without a word.
    EXPECT_EQ(result.notCarried,
              QStringList{QStringLiteral(
                  "Алексеева Анна Ивановна: вычеты с кодами 114, 115, 116 не предусмотрены форматом 2006 и не выгружены")});
}

TEST_F(NdflExport, Layout2005CopiesTheRowsDateAndShortensTheOwnTownsAddresses) {
    fill(Layout::Y2005);
    run(request(Layout::Y2005));
    const dbfread::Table income = table(QStringLiteral("NDFL/DOXN0001.dbf"));
    EXPECT_EQ(income.record(1)[u"DATEOPER"], QJsonValue("2008-02-29"));
    EXPECT_EQ(income.record(3)[u"DATEOPER"], QJsonValue("2008-03-15")); // the row's own date
    // The district (fourth element) leaves the address of the employer's own town.
    EXPECT_EQ(table(QStringLiteral("NDFL/pers0001.dbf")).record(0)[u"ADRES"],
              QJsonValue(QStringLiteral(",153000,ИВАНОВСКАЯ ОБЛ,ИВАНОВО Г,,ЛЕНИНА УЛ,1,,12")));
}

TEST(NdflAddress2005, OnlyTheOwnTownLosesItsFourthElement) {
    EXPECT_EQ(ndfl::address2005(QStringLiteral(",1,ОБЛ,Р-Н,ГОРОД,,УЛ"), QStringLiteral("ГОРОД")),
              QStringLiteral(",1,ОБЛ,ГОРОД,,УЛ"));
    EXPECT_EQ(ndfl::address2005(QStringLiteral(",1,ОБЛ,Р-Н,ДРУГОЙ,,УЛ"), QStringLiteral("ГОРОД")),
              QStringLiteral(",1,ОБЛ,Р-Н,ДРУГОЙ,,УЛ"));
    EXPECT_EQ(ndfl::address2005(QStringLiteral("ГОРОД,УЛ"), QStringLiteral("ГОРОД")), QStringLiteral("ГОРОД,УЛ"));
}

TEST_F(NdflExport, Layout2012WritesTheCertificatesTheirMonthsAndDeductions) {
    fill(Layout::Y2012);
    const ndfl::NdflExportResult result = run(request(Layout::Y2012));
    EXPECT_EQ(result.exported, 2);

    const dbfread::Table certificates = table(QStringLiteral("Export_UL/doc1.dbf"));
    ASSERT_EQ(certificates.count(), 2);
    expectFields(certificates.record(0),
                 {{"DOCID", 1},        {"YEAR", 2012},
                  {"SN", 1},           {"INN", "370200112233"},
                  {"FAM", "Алексеева"}, {"IM", "Анна"},
                  {"OT", "Ивановна"},   {"N1", "01.03.2013"},
                  {"N2", "3711"},      {"R1", "ООО \"Ткацкая фабрика\""},
                  {"R2", "3702000001"}, {"R3", "370201001"},
                  {"R4", "(4932) 41-00-00"}, {"N3", "24401000000"},
                  {"N4", "1"},         {"R5", "1"},
                  {"R6", "2"},         {"R7", "21"},
                  {"R8", "24 05 123451"}, {"R9", "06.03.1970"},
                  {"R10", "643"},      {"R11", kAddress1},
                  {"R14", "13"},       {"R20", "98000.75"},
                  // The tax of the sick pay is not in the tax sums. The tax computed is the
                  // year's due: March's computed tax and what January and February withheld
                  // (4160 + 3900 + 4000), not the months' computed taxes added up (12090, which
                  // counts February's 30 not withheld twice).
                  {"R22", "12060.00"}, {"R23", "12060.00"},
                  {"N6", "Главный бухгалтер"}, {"N7", ""},
                  {"R12", ""},         {"R21", ""}});
    expectFields(certificates.record(1), {{"DOCID", 2}, {"SN", 2}, {"INN", ""}, {"R6", "1"}, {"R20", "22000.00"}});

    const dbfread::Table months = table(QStringLiteral("Export_UL/doc2.dbf"));
    ASSERT_EQ(months.count(), 6);
    expectFields(months.record(0), {{"DOCID", 1}, {"ID", 1}, {"NOMMES", "1"}, {"KODDOX", "2000"}, {"SUMDOX", "30000.00"}});
    expectFields(months.record(1), {{"DOCID", 1}, {"ID", 2}, {"NOMMES", "2"}, {"KODDOX", "2300"}, {"SUMDOX", "5000.25"}});
    expectFields(months.record(4), {{"DOCID", 2}, {"ID", 5}, {"NOMMES", "3"}, {"KODDOX", "2000"}});
    // Each certificate's income is the sum of its months.
    EXPECT_NEAR(sumOf(months, QStringLiteral("SUMDOX")), sumOf(certificates, QStringLiteral("R20")), 0.001);
    EXPECT_NEAR(sumOf(months, QStringLiteral("SUMDOX")), ndflfix::kIncomeOf1 + ndflfix::kIncomeOf2, 0.001);

    // The first, second and third child's deductions: counts of two months times the year's value.
    const dbfread::Table standard = table(QStringLiteral("Export_UL/doc3.dbf"));
    ASSERT_EQ(standard.count(), 3);
    expectFields(standard.record(0), {{"DOCID", 1}, {"KODVICH", "114"}, {"SUMVICH", "2800"}});
    expectFields(standard.record(1), {{"DOCID", 1}, {"KODVICH", "115"}, {"SUMVICH", "2800"}});
    expectFields(standard.record(2), {{"DOCID", 1}, {"KODVICH", "116"}, {"SUMVICH", "6000"}});

    const dbfread::Table other = table(QStringLiteral("Export_UL/doc4.dbf"));
    ASSERT_EQ(other.count(), 1);
    expectFields(other.record(0), {{"DOXID", 4}, {"KODVICH", "503"}, {"SUMVICH", "4000.00"}});
    // The codes of the earlier law have no row here: listed.
    EXPECT_EQ(result.notCarried,
              QStringList{QStringLiteral(
                  "Алексеева Анна Ивановна: вычеты с кодами 108, 110, 111 не предусмотрены форматом 2012 и не выгружены")});
    EXPECT_TRUE(result.hasDataToMend());
}

TEST_F(NdflExport, AYearWithoutIncomeWritesNothing) {
    fill(Layout::Y2012);
    const ndfl::NdflExportResult result = ndfl::writeNdflExport(db.dm(), request(Layout::Y2012, 2013));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.files.error, QStringLiteral("Нет записей для экспорта!"));
    EXPECT_TRUE(dbfread::filesIn(QDir(dir()).filePath(QStringLiteral("Export_UL"))).isEmpty());
}

TEST_F(NdflExport, AnErrorLeavesThePreviousSet) {
    fill(Layout::Y2012);
    run(request(Layout::Y2012));
    const QByteArray before = dbfread::bytesOf(file(QStringLiteral("Export_UL/doc1.dbf")));
    // The value of the third child's deduction is gone: its sum cannot be made.
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("delete from SPR_NALOG where GOD=2012 and VID=?"), {QStringLiteral("116")});
    });
    ndfl::NdflExportRequest r = request(Layout::Y2012);
    r.today = kToday.addDays(1);
    const ndfl::NdflExportResult result = ndfl::writeNdflExport(db.dm(), r);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.files.error.startsWith(QStringLiteral("Алексеева Анна Ивановна: "))) << result.files.error.toStdString();
    EXPECT_TRUE(result.files.error.contains(QStringLiteral("116")));
    EXPECT_EQ(dbfread::bytesOf(file(QStringLiteral("Export_UL/doc1.dbf"))), before);
    EXPECT_EQ(dbfread::filesIn(QDir(dir()).filePath(QStringLiteral("Export_UL"))),
              (QStringList{"doc1.dbf", "doc2.dbf", "doc3.dbf", "doc4.dbf"}));
}

TEST_F(NdflExport, ABadInspectionCodeIsRefused) {
    fill(Layout::Y2012);
    for (const char* code : {"37", "37a1", "3711'", ""}) {
        ndfl::NdflExportRequest r = request(Layout::Y2012);
        r.inspection = QString::fromUtf8(code);
        EXPECT_FALSE(ndfl::writeNdflExport(db.dm(), r).ok()) << code;
    }
    EXPECT_FALSE(QDir(QDir(dir()).filePath(QStringLiteral("Export_UL"))).exists());
}

TEST_F(NdflExport, ALongTextIsCutWithAWarning) {
    fill(Layout::Y2006);
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update PERSONAL set FAM=? where IDN=1"),
               {QStringLiteral("Алексеева-Преображенская-Оглы")}); // 29 letters in a field of 25
    });
    const ndfl::NdflExportResult result = run(request(Layout::Y2006));
    ASSERT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.warnings[0].contains(QStringLiteral("FAM")));
    EXPECT_EQ(table(QStringLiteral("NDFL/pers0001.dbf")).record(0)[u"FAM"],
              QJsonValue(QStringLiteral("Алексеева-Преображенская-")));
}

// The tax program's own blank table with the layout's fields in its own order keeps that order;
// one with another field list (other widths, a field missing) is replaced by the layout's, never
// filled.
TEST_F(NdflExport, TheTaxProgramsOwnBlankTableKeepsItsOrderAnyOtherIsReplaced) {
    fill(Layout::Y2006);
    const QString path = file(QStringLiteral("NDFL/LGOT0001.dbf"));
    const QList<dbf::Field> ours = ndfl::fieldsOf(Layout::Y2006, QStringLiteral("NDFL/LGOT0001.dbf"));
    const auto blank = [&](const QList<dbf::Field>& fields) {
        QDir().mkpath(file(QStringLiteral("NDFL")));
        dbf::Writer w = dbf::Writer::create(path, fields, dbf::CodePage::Cp866);
        w.commit();
    };
    const auto names = [](const QList<dbf::Field>& fields) {
        QStringList list;
        for (const dbf::Field& f : fields)
            list << f.name;
        return list;
    };

    QList<dbf::Field> reordered = ours;
    reordered.move(1, 0); // MES first
    blank(reordered);
    run(request(Layout::Y2006));
    dbfread::Table counts = table(QStringLiteral("NDFL/LGOT0001.dbf"));
    EXPECT_EQ(counts.fieldNames(), names(reordered));
    expectFields(counts.record(0), {{"TABNOM", 1}, {"MES", 1}, {"VICNP", 400.0}, {"KOL108", 1}, {"KOL111", 1}});

    QList<dbf::Field> narrower = ours;
    narrower[0].width = 6;
    narrower.removeLast();
    for (const QList<dbf::Field>& other : {narrower, QList<dbf::Field>{dbf::Field::number(QStringLiteral("TABNOM"), 6)}}) {
        blank(other);
        run(request(Layout::Y2006));
        counts = table(QStringLiteral("NDFL/LGOT0001.dbf"));
        EXPECT_EQ(counts.fieldNames(), names(ours));
        EXPECT_EQ(counts.fields()[0].toObject()[u"length"].toInt(), 10);
        EXPECT_EQ(counts.count(), 2);
    }
}

} // namespace
