// Each format's tables as the fund's program reads them, read back by dbfread: the field list
// (names, types, widths, decimals) against the descriptions of the tables written out here, the
// Windows code page named in the header, and which files a format writes.
#include "filing/pfr/pfr_export.h"
#include "pfr_fixture.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using pfr::Format;

// The tables' descriptions, "name;type;width;decimals", field by field.
const QStringList kPeople = {"Insurance;N;9;0", "Cnumber;N;2;0", "TABLNUM;N;9;0", "Famil;C;40;0",
                             "Imya;C;40;0",     "Otches;C;40;0", "Pol;C;1;0",     "DRozhdSt;D;8;0",
                             "InfoAdr;C;200;0", "DeptNum;N;4;0", "DismYES;N;1;0"};
// Summary table: one row per person with totals in 13.2 numeric fields.
const QStringList kSummary = {"Insurance;N;9;0", "YEAR;N;4;0", "Famil;C;40;0",  "Imya;C;40;0",
                              "Otches;C;40;0",   "Sty;N;13;2", "SFPFRI;N;13;2", "SFPFRA;N;13;2"};
// The trailing fields of a work period, shared by the 2014-era stage table and format 4's, which
// wraps them in different head fields.
const QStringList kPeriodsTail = {"SCWork;C;8;0",   "PositionL;C;20;0", "Profession;C;100;0",
                                  "BasisExp;C;7;0", "AIExp1;N;5;0",     "AIExp2;N;2;0",
                                  "AIExp3;C;9;0",   "BasisYear;C;8;0",  "AIYear1;N;5;0",
                                  "AIYear2;N;4;0",  "AIYear3;N;4;2",    "TerrCondit;C;3;0"};
// Nine head fields plus the twelve shared ones: 21 fields in all.
const QStringList kPeriods =
    QStringList{"Insurance;N;9;0",  "Year;N;4;0",     "Quarter;N;1;0", "Category;C;4;0", "TypeForms;N;1;0",
                "TypeInform;C;4;0", "PRnumber;N;2;0", "Bperiod;D;8;0", "Eperiod;D;8;0"} +
    kPeriodsTail;

// Gives 24 fields, a pair for each month: the plain name, then the name with the suffix. For
// suffix "S" that is "January;N;13;2", then "JanuaryS;N;13;2". "Juny" and "Oktober" are spelled as
// the tables name them.
QStringList monthly(const QString& suffix) {
    QStringList fields;
    for (const char* m : {"January", "February", "March", "April", "May", "Juny", "July", "August",
                          "September", "Oktober", "November", "December"})
        fields << QStringLiteral("%1;N;13;2").arg(QLatin1String(m))
               << QStringLiteral("%1%2;N;13;2").arg(QLatin1String(m), suffix);
    return fields;
}

// Five head fields, 24 monthly ones and the record date: 30 fields.
const QStringList kMonthlyPay =
    QStringList{"Insurance;N;9;0", "YEAR;N;4;0", "Category;C;4;0", "TypeInForm;C;4;0", "TYPECNTRCT;N;1;0"} +
    monthly(QStringLiteral("S")) + QStringList{"Datazap;D;8;0"};
// Twelve head and total fields, 24 monthly ones with suffix "B", then sick and unpaid time as
// months and days, and the record date: 41 fields.
const QStringList kSzv5 =
    QStringList{"Insurance;N;9;0", "YEAR;N;4;0",       "Quarter;N;1;0",  "Category;C;4;0",
                "TypeForms;N;1;0", "TypeInForm;C;4;0", "YEARKORR;N;4;0", "QUARTKORR;N;1;0",
                "Sty;N;13;2",      "SFPFRI;N;13;2",    "SFPFRA;N;13;2",  "SFPFRAT;N;13;2"} +
    monthly(QStringLiteral("B")) +
    QStringList{"HosMon;N;2;0", "HosDay;N;2;0", "FurMon;N;2;0", "FurDay;N;2;0", "Datazap;D;8;0"};
// Quarterly layout: three months of each group plus the D columns for two of them, then the totals
// and the record date: 33 fields.
const QStringList kSzv64 = {
    "Insurance;N;9;0",  "YEAR;N;4;0",       "Quarter;N;1;0",    "Category;C;4;0",   "TypeInForm;C;4;0",
    "TypeContrc;N;1;0", "YEARKORR;N;4;0",   "QUARTKORR;N;1;0",  "THRMONT1;N;13;2",  "THRMONT2;N;13;2",
    "THRMONT3;N;13;2",  "FRSMONT1;N;13;2",  "FRSMONT2;N;13;2",  "FRSMONT3;N;13;2",  "SECMONT1;N;13;2",
    "SECMONT2;N;13;2",  "SECMONT3;N;13;2",  "THIMONT1;N;13;2",  "THIMONT2;N;13;2",  "THIMONT3;N;13;2",
    "THRMONTD1;N;13;2", "THRMONTD2;N;13;2", "FRSMONTD1;N;13;2", "FRSMONTD2;N;13;2", "SECMONTD1;N;13;2",
    "SECMONTD2;N;13;2", "TRIMONTD1;N;13;2", "TRIMONTD2;N;13;2", "SFPFRI;N;13;2",    "SPPFRI;N;13;2",
    "SFPFRA;N;13;2",    "SPPFRA;N;13;2",    "Datazap;D;8;0"};
// Each group has four month columns here, THRMONT1 to THRMONT4 and so on, unlike the three of
// kSzv64: 25 fields.
const QStringList kSzv2014 = {
    "Insurance;N;9;0", "YEAR;N;4;0",      "Quarter;N;1;0",   "TypeInForm;C;4;0", "YEARKORR;N;4;0",
    "QUARTKORR;N;1;0", "SFPFR;N;13;2",    "Category;C;4;0",  "THRMONT1;N;13;2",  "THRMONT2;N;13;2",
    "THRMONT3;N;13;2", "THRMONT4;N;13;2", "FRSMONT1;N;13;2", "FRSMONT2;N;13;2",  "FRSMONT3;N;13;2",
    "FRSMONT4;N;13;2", "SECMONT1;N;13;2", "SECMONT2;N;13;2", "SECMONT3;N;13;2",  "SECMONT4;N;13;2",
    "THIMONT1;N;13;2", "THIMONT2;N;13;2", "THIMONT3;N;13;2", "THIMONT4;N;13;2",  "Datazap;D;8;0"};

// Employer district code, number and type, placed first in each of format 4's three tables.
const QStringList kEmployerHead = {"CodeRaion;N;3;0", "Number;N;6;0", "Type;C;10;0"};
// Differs from kPeople beyond the head: Tnumber is 8 wide where TABLNUM is 9, and the address is
// split into a numeric index and a text field.
const QStringList kPeople4 =
    kEmployerHead + QStringList{"Tnumber;N;8;0",  "Insurance;N;9;0",  "Cnumber;N;2;0", "Famil;C;40;0",
                                "Imya;C;40;0",    "Otches;C;40;0",    "Pol;C;1;0",     "D_RozhdSt;D;8;0",
                                "Fakt_Ind;N;6;0", "Fakt_Adr;C;200;0", "DismYES;N;1;0"};
const QStringList kSzv4 =
    kEmployerHead + QStringList{"Insurance;N;9;0",   "Cnumber;N;2;0",   "Fnumber;N;3;0",  "Fname;C;20;0",
                                "TypeForm;C;4;0",    "TypeAdnt;C;4;0",  "Quarter;N;1;0",  "YEAR;N;4;0",
                                "ContNumber;C;20;0", "ContDate;D;8;0",  "KPayment;C;6;0", "Category;C;4;0",
                                "AddTariff;N;1;0",   "KCurrency;C;4;0", "SpinSur;N;13;2", "SeinSur;N;13;2",
                                "SfPFR;N;13;2",      "HosMon;N;2;0",    "HosDay;N;2;0",   "FurMon;N;2;0",
                                "FurDay;N;2;0",      "SfPFRI;N;13;2",   "SFPFRA;N;13;2",  "SFPFRAT;N;13;2",
                                "Dzap;D;8;0",        "PfrYes;N;1;0"};
// PRnumber is 3 wide here against 2 in kPeriods, and RaionKoff closes the list after the shared
// tail.
const QStringList kPeriods4 =
    kEmployerHead +
    QStringList{"Insurance;N;9;0", "Cnumber;N;2;0",  "Category;C;4;0", "Quarter;N;1;0", "Year;N;4;0",
                "FNumber;N;3;0",   "PRnumber;N;3;0", "Bperiod;D;8;0",  "Eperiod;D;8;0"} +
    kPeriodsTail + QStringList{"RaionKoff;N;4;2"};

struct Case {
    const char* name;
    Format format;
    int year;
    // Listed in the order the test checks them. Only the set of names is compared with the folder,
    // after sorting.
    std::vector<std::pair<QString, QStringList>> files; // every file the format leaves in the folder
};

// The three 2014 formats share four files and differ in their fifth: format 5 writes сзв.dbf,
// while Szv64 and From2014 both write сзв-6-4.dbf with different layouts. Format 4 is tested on
// 2005 data and writes three files.
const Case kCases[] = {
    {"format5",
     Format::New5,
     2014,
     {{"работники.dbf", kPeople},
      {"сводная.dbf", kSummary},
      {"сзв.dbf", kSzv5},
      {"сзв-6-3.dbf", kMonthlyPay},
      {"стаж.dbf", kPeriods}}},
    {"szv64",
     Format::Szv64,
     2014,
     {{"работники.dbf", kPeople},
      {"сводная.dbf", kSummary},
      {"сзв-6-4.dbf", kSzv64},
      {"сзв-6-3.dbf", kMonthlyPay},
      {"стаж.dbf", kPeriods}}},
    {"from2014",
     Format::From2014,
     2014,
     {{"работники.dbf", kPeople},
      {"сводная.dbf", kSummary},
      {"сзв-6-4.dbf", kSzv2014},
      {"сзв-6-3.dbf", kMonthlyPay},
      {"стаж.dbf", kPeriods}}},
    {"format4",
     Format::Old4,
     2005,
     {{"работники.dbf", kPeople4}, {"сзв.dbf", kSzv4}, {"стаж.dbf", kPeriods4}}},
};

// Turns dbfread's field objects into the same "name;type;width;decimals" strings as the
// descriptions. That lets a whole table be checked with one EXPECT_EQ, field order included.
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

class PfrLayout : public ::testing::TestWithParam<Case> {};

// Each case gets a fresh database filled with the fixture year matching the format, since format 4
// reads the 2005 per-month tables.
TEST_P(PfrLayout, EveryTableHasTheFieldsOfItsDescriptionInTheWindowsCodePage) {
    const Case& c = GetParam();
    TestDb db;
    if (c.year == 2005)
        pfrfix::addYear2005(db.dm());
    else
        pfrfix::addYear2014(db.dm());
    pfr::PfrExportRequest r;
    r.year = c.year;
    r.employer = 1;
    // periodOfKey returns an optional. Dereferencing it relies on "h1" being a known key, which
    // pfr_rules_test checks.
    r.period = *pfr::periodOfKey(QStringLiteral("h1"));
    r.format = c.format;
    r.exportDir = db.home().file(QStringLiteral("1"));
    const pfr::PfrExportResult result = pfr::writePfrExport(db.dm(), r);
    ASSERT_TRUE(result.ok()) << result.files.error.toStdString();

    QStringList expectedFiles;
    for (const auto& [file, fields] : c.files) {
        // Tags every failure below with the file it came from.
        SCOPED_TRACE(file.toStdString());
        expectedFiles << file;
        const dbfread::Table t = dbfread::read(QDir(r.exportDir).filePath(file));
        EXPECT_EQ(layoutOf(t), fields);
        EXPECT_EQ(t.ldid(), 201); // CP1251
        EXPECT_EQ(t.encoding(), u"cp1251");
        // Each table must hold at least one record, so an empty but correctly shaped file still
        // fails.
        EXPECT_GT(t.count(), 0);
    }
    // The expected names are sorted, so the check holds only if filesIn lists the folder in that
    // order. Any file beyond the case's list fails it.
    expectedFiles.sort();
    EXPECT_EQ(dbfread::filesIn(r.exportDir), expectedFiles);
}

// Names each instance after its case, giving for example Formats/PfrLayout.EveryTable…/format5.
INSTANTIATE_TEST_SUITE_P(Formats, PfrLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
