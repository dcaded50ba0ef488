// Each layout's tables as the tax program reads them, read back by dbfread: the field list
// (names, types, widths, decimals) against the tables' descriptions written out here, the DOS
// code page named in the header, and where each layout puts its files (each in a folder of its
// own under the export folder). The numeric widths that the descriptions leave open are ours
// (identifiers N 10, amounts N 15.2, counts N 3). Which layout serves which year: one without a
// place for the year's children's deduction codes is refused.
#include "filing/ndfl/ndfl_export.h"
#include "ndfl_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using ndfl::Layout;

// "name;type;width;decimals", field by field.
const QStringList kPeople = {
    "TABNOM;N;10;0",   "FAM;C;25;0",      "NAME;C;20;0",     "OTC;C;20;0",      "DATEROG;D;8;0",
    "MROG;C;200;0",    "ADRES;C;200;0",   "AFAKT;C;200;0",   "DOK;C;35;0",      "DVID;D;8;0",
    "KVID;C;85;0",     "INNFL;C;12;0",    "STRAX;C;14;0",    "POL;C;1;0",       "GRAG;C;3;0",
    "WSTATUS;C;1;0",   "TED;C;15;0",      "TES;C;15;0",      "DATERAB;D;8;0",   "DATEUVO;D;8;0",
    "PFR;C;1;0",       "AVIA;C;1;0",      "KODKAT;C;4;0",    "GRINV;N;1;0",     "INSERIA;C;7;0",
    "INNOM;C;7;0",     "INDATA;D;8;0",    "INSROK;D;8;0",    "TUSL;C;3;0",      "KOEF;N;5;2",
    "BLMES;N;2;0",     "BLDEN;N;2;0",     "BSMES;N;2;0",     "BSDEN;N;2;0",     "DOLGNP;N;15;2",
    "DOLGNA;N;15;2",   "PODR;C;40;0",     "DOLGN;C;40;0",    "PREDSUM;N;15;2",  "PREDSKM;N;15;2",
    "INSROK0;D;8;0",   "ADPROG;C;150;0",  "ISDOX;N;15;2",    "ISSTRAX;N;15;2",  "ISNACK;N;15;2",
    "UPSTRAX;N;15;2",  "UPNACK;N;15;2",   "ISDOP;N;15;2",    "DSVLICO;N;15;2",  "DSVRAB;N;15;2",
    "PREDF;C;25;0",    "PREDS;C;20;0",    "PREDM;C;20;0",    "ISSTRAXO;N;15;2", "ISNACKO;N;15;2"};
const QStringList kIncome = {"TABNOM;N;10;0", "DATEOPER;D;8;0", "KODNAC;C;3;0",  "GOD;N;4;0",   "SUMNAC;N;15;2",
                             "KODVIC;C;3;0",  "SUMVIC;N;15;2",  "NALUD;N;15;2", "NomVed;N;5;0"};
const QStringList kDeductions = {"TABNOM;N;10;0", "MES;N;2;0",    "VICNP;N;15;2", "KOL108;N;3;0", "KOL109;N;3;0",
                                 "KOL110;N;3;0",  "KOL111;N;3;0", "KOL112;N;3;0", "KOL113;N;3;0"};
const QStringList kDoc1 = {
    "DOCID;N;10;0", "YEAR;N;4;0",   "SN;N;10;0",    "INN;C;12;0",   "FAM;C;60;0",   "IM;C;60;0",
    "OT;C;60;0",    "N1;C;10;0",    "N2;C;4;0",     "R1;C;254;0",   "R2;C;12;0",    "R3;C;9;0",
    "R4;C;20;0",    "N3;C;11;0",    "N4;C;1;0",     "R5;C;1;0",     "R6;C;1;0",     "R7;C;2;0",
    "R8;C;25;0",    "R9;C;10;0",    "R10;C;3;0",    "R11;C;254;0",  "R12;C;3;0",    "R13;C;254;0",
    "R14;C;2;0",    "R15;C;20;0",   "R16;C;10;0",   "R17;C;4;0",    "R20;C;16;0",   "R21;C;16;0",
    "R22;C;12;0",   "R23;C;12;0",   "N5;C;12;0",    "N6;C;254;0",   "N7;C;182;0",   "R28;C;12;0",
    "R29;C;12;0"};
const QStringList kDoc2 = {"DOCID;N;10;0", "ID;N;10;0", "NOMMES;C;2;0", "KODDOX;C;4;0", "SUMDOX;C;15;0"};
const QStringList kDoc3 = {"DOCID;N;10;0", "KODVICH;C;3;0", "SUMVICH;C;15;0"};
const QStringList kDoc4 = {"DOXID;N;10;0", "KODVICH;C;3;0", "SUMVICH;C;15;0"};

struct Case {
    const char* name;
    Layout layout;
    std::vector<std::pair<QString, QStringList>> files; // relative to the export folder
};

const Case kCases[] = {
    {"y2005", Layout::Y2005, {{"NDFL/pers0001.dbf", kPeople}, {"NDFL/DOXN0001.dbf", kIncome}, {"NDFL/LGOT0001.dbf", kDeductions}}},
    {"y2006", Layout::Y2006, {{"NDFL/pers0001.dbf", kPeople}, {"NDFL/DOXN0001.dbf", kIncome}, {"NDFL/LGOT0001.dbf", kDeductions}}},
    {"y2012",
     Layout::Y2012,
     {{"Export_UL/doc1.dbf", kDoc1},
      {"Export_UL/doc2.dbf", kDoc2},
      {"Export_UL/doc3.dbf", kDoc3},
      {"Export_UL/doc4.dbf", kDoc4}}},
};

QStringList layoutOf(const dbfread::Table& t) {
    QStringList fields;
    for (const auto& f : t.fields()) {
        const QJsonObject o = f.toObject();
        fields << QStringLiteral("%1;%2;%3;%4")
                      .arg(o[u"name"].toString(), o[u"type"].toString())
                      .arg(o[u"length"].toInt())
                      .arg(o[u"decimals"].toInt());
    }
    return fields;
}

class NdflLayout : public ::testing::TestWithParam<Case> {};

TEST_P(NdflLayout, EveryTableHasTheFieldsOfItsDescriptionInTheDosCodePage) {
    const Case& c = GetParam();
    TestDb db;
    // A year the layout serves.
    const int year = c.layout == Layout::Y2012 ? 2012 : 2008;
    ndflfix::addYear(db.dm(), year);
    ndfl::NdflExportRequest r;
    r.year = year;
    r.employer = 1;
    r.layout = c.layout;
    r.exportDir = db.home().file(QStringLiteral("gni"));
    const ndfl::NdflExportResult result = ndfl::writeNdflExport(db.dm(), r);
    ASSERT_TRUE(result.ok()) << result.files.error.toStdString();

    QStringList expected;
    for (const auto& [file, fields] : c.files) {
        SCOPED_TRACE(file.toStdString());
        expected << QDir(r.exportDir).filePath(file);
        const dbfread::Table t = dbfread::read(QDir(r.exportDir).filePath(file));
        EXPECT_EQ(layoutOf(t), fields);
        EXPECT_EQ(t.ldid(), 38); // CP866
        EXPECT_EQ(t.encoding(), u"cp866");
        EXPECT_GT(t.count(), 0);
    }
    EXPECT_EQ(result.files.paths, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NdflLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NdflLayoutOfYear, TheYearChoosesTheLayout) {
    EXPECT_EQ(ndfl::layoutOfYear(2005), Layout::Y2005);
    EXPECT_EQ(ndfl::layoutOfYear(2004), Layout::Y2006);
    EXPECT_EQ(ndfl::layoutOfYear(2006), Layout::Y2006);
    EXPECT_EQ(ndfl::layoutOfYear(2010), Layout::Y2006);
    // 2011 is the first year of the children's codes 114–125, which only the 2012 layout holds.
    EXPECT_EQ(ndfl::layoutOfYear(2011), Layout::Y2012);
    EXPECT_EQ(ndfl::layoutOfYear(2012), Layout::Y2012);
    EXPECT_EQ(ndfl::layoutOfYear(2016), Layout::Y2012);
}

// A layout without a place for the year's children's deduction codes drops them: it is refused,
// naming the layout that holds them. The 2006 layout has KOL108 … KOL113, the 2012 layout
// carries 114–125 in doc3.
TEST(NdflLayoutOfYear, ALayoutThatCannotHoldTheYearsDeductionCodesIsRefused) {
    const struct {
        Layout layout;
        int year;
        const char* refusal; // empty: accepted
    } rows[] = {
        {Layout::Y2006, 2011, "Формат 2006 не вмещает вычеты на детей 2011 года (коды 114–125): выберите формат 2012."},
        {Layout::Y2006, 2012, "Формат 2006 не вмещает вычеты на детей 2012 года (коды 114–125): выберите формат 2012."},
        {Layout::Y2005, 2016, "Формат 2005 не вмещает вычеты на детей 2016 года (коды 114–125): выберите формат 2012."},
        {Layout::Y2012, 2010, "Формат 2012 не вмещает вычеты на детей 2010 года (коды 108–111): выберите формат 2006."},
        {Layout::Y2012, 2005, "Формат 2012 не вмещает вычеты на детей 2005 года (коды 108–111): выберите формат 2005."},
        {Layout::Y2006, 2010, ""},
        {Layout::Y2006, 2004, ""},
        {Layout::Y2005, 2005, ""},
        {Layout::Y2005, 2008, ""},
        {Layout::Y2012, 2011, ""},
        {Layout::Y2012, 2017, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(ndfl::layoutKey(row.layout).toStdString() + " " + std::to_string(row.year));
        EXPECT_EQ(ndfl::layoutRefusal(row.layout, row.year), QString::fromUtf8(row.refusal));
        // The year's own layout is never refused.
        EXPECT_EQ(ndfl::layoutRefusal(ndfl::layoutOfYear(row.year), row.year), QString());
    }
}

// The export and the batch command refuse it before writing anything; the 2011 certificates of
// the 2012 layout carry the children's codes the 2006 layout had dropped.
TEST(NdflLayoutOfYear, TheExportRefusesTheLayoutAndWritesNothing) {
    TestDb db;
    ndflfix::addYear(db.dm(), 2012);
    // Алексеева's counts of 2011 (5 of each of 114, 115, 116 in December) are the year's.
    const QString out = db.home().file(QStringLiteral("gni"));
    const CliRun refused = runCliWith({"export-ndfl", "--year", "2011", "--employer", "1", "--layout", "2006",
                                       "--out", out, "--main", db.path()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("выберите формат 2012"))) << refused.err.toStdString();
    EXPECT_FALSE(QDir(out).exists());

    // Without --layout the year's own: 2012 for 2011, with the children's deductions in doc3.
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        for (int idn : {1, 3}) {
            u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
                   {idn, QStringLiteral("2011"), QStringLiteral("111111111111")});
            u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {idn, 2011});
        }
    });
    const CliRun done = runCliWith({"export-ndfl", "--year", "2011", "--employer", "1", "--out", out, "--main", db.path()});
    ASSERT_EQ(done.code, 0) << done.out.toStdString() << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("layout 2012, 2 employees"))) << done.out.toStdString();
    const dbfread::Table standard = dbfread::read(QDir(out).filePath(QStringLiteral("Export_UL/doc3.dbf")));
    ASSERT_EQ(standard.count(), 3);
    // Five months' counts times the value of 2011 (1000 for the first child).
    EXPECT_EQ(standard.record(0)[u"KODVICH"], QJsonValue("114"));
    EXPECT_EQ(standard.record(0)[u"SUMVICH"], QJsonValue("5000"));
}

} // namespace
