// The classifier import and lookup on a created classifier database, fed with distribution files
// written through the DBF layer.
#include "data/schema.h"
#include "exports/dbf/writer.h"
#include "personnel/kladr/classifier_generator.h"
#include "personnel/kladr/classifier_import.h"
#include "personnel/kladr/classifier_lookup.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace kladr;

struct Place {
    const char16_t *name, *socr, *code, *index, *ocatd;
};
struct Street {
    const char16_t *name, *socr, *code, *index, *ocatd;
};

// Two regions, each with a town named Сосновка, each town with its own street and postcode.
const Place kPlaces[] = {
    {u"Ивановская", u"обл", u"3700000000000", u"", u"24000000000"},
    {u"Шуйский", u"р-н", u"3701000000000", u"", u"24235000000"},
    {u"Сосновка", u"г", u"3701001000000", u"155900", u"24235501000"},
    {u"Дубки", u"д", u"3701000002000", u"155910", u"24235820000"},
    {u"Владимирская", u"обл", u"3300000000000", u"", u"17000000000"},
    {u"Ковровский", u"р-н", u"3302000000000", u"", u"17235000000"},
    {u"Сосновка", u"г", u"3302001000000", u"601900", u"17235501000"},
};
const Street kStreets[] = {
    {u"Лесная", u"ул", u"37010010000000100", u"155901", u"24235501000"},
    {u"Полевая", u"ул", u"33020010000000100", u"601901", u"17235501000"},
    {u"Речная", u"ул", u"37010000020000100", u"155911", u"24235820000"},
};

// Creates KLADR.DBF and STREET.DBF in cp866 under dir, one record per entry of kPlaces and
// kStreets. Only the sign of brokenAfter matters here: any non-negative value writes the streets
// 50 times over and then halves STREET.DBF.
void writePlaces(const QString& dir, int brokenAfter = -1) {
    dbf::Writer k = dbf::Writer::create(dir + QStringLiteral("/KLADR.DBF"),
                                        {dbf::Field::text("NAME", 40), dbf::Field::text("SOCR", 10),
                                         dbf::Field::text("CODE", 13), dbf::Field::text("INDEX", 6),
                                         dbf::Field::text("GNINMB", 4), dbf::Field::text("UNO", 2),
                                         dbf::Field::text("OCATD", 11), dbf::Field::text("STATUS", 1)},
                                        dbf::CodePage::Cp866);
    // The GNINMB, UNO and STATUS columns are declared but given no value in any append.
    for (const Place& p : kPlaces)
        k.append({{"NAME", p.name}, {"SOCR", p.socr}, {"CODE", p.code}, {"INDEX", p.index}, {"OCATD", p.ocatd}});
    k.commit();
    dbf::Writer s = dbf::Writer::create(dir + QStringLiteral("/STREET.DBF"),
                                        {dbf::Field::text("NAME", 40), dbf::Field::text("SOCR", 10),
                                         dbf::Field::text("CODE", 17), dbf::Field::text("INDEX", 6),
                                         dbf::Field::text("GNINMB", 4), dbf::Field::text("UNO", 4),
                                         dbf::Field::text("OCATD", 11)},
                                        dbf::CodePage::Cp866);
    // Fifty copies make 150 street records, so half the file size lands well inside the records
    // rather than in the header.
    for (int copy = 0; copy < (brokenAfter >= 0 ? 50 : 1); ++copy)
        for (const Street& st : kStreets)
            s.append({{"NAME", st.name}, {"SOCR", st.socr}, {"CODE", st.code}, {"INDEX", st.index},
                      {"OCATD", st.ocatd}});
    s.commit();
    // The cut comes after commit, so the header written at commit still counts every record while
    // only about half of them are present.
    if (brokenAfter >= 0) {
        // The file cut short in the middle of its records, as an interrupted copy leaves it.
        QFile f(dir + QStringLiteral("/STREET.DBF"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
}

// Each test gets a fresh TestDb, creates kladr.fdb in its home and opens it as the classifier
// connection of dm. The distribution files are written to the same home directory.
class Classifier : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm() { return db.dm(); }
    QString dir() { return db.home().path(); }
    void SetUp() override {
        const QString path = db.home().file(QStringLiteral("kladr.fdb"));
        schema::createKladrDatabase(path, testCredentials());
        dm().openKladr(testDatabase(path), testCredentials());
    }
    // Imports the two files from the test home; the third member of the file set is passed empty.
    ImportResult import() {
        return importClassifier(dm(), {classifierFile(dir(), QStringLiteral("KLADR.DBF")),
                                       classifierFile(dir(), QStringLiteral("STREET.DBF")), {}});
    }
    // browse rebinds this query to the classifier connection and its transaction on every call, so
    // it always reads what the last import committed.
    fb::Query m_browse;
    fb::Query& browse() {
        m_browse.bindTo(dm().Kladr, dm().Tr_Kladr);
        return m_browse;
    }
    // The table name is pasted into the SQL text, so only the fixed literal names used by the
    // tests are passed here.
    int rows(const char* table) {
        return int(browse().scalar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table))).toInt());
    }
};

// kPlaces holds 2 regions, 2 districts, 2 towns and 1 settlement, 7 rows in all, and kladr_full
// keeps every one of them. The three streets each belong to a town or to Дубки and are all
// imported.
TEST_F(Classifier, ImportFillsEveryTableStreetsIncludedAndTheCountsAgree) {
    writePlaces(dir());
    const ImportResult r = import();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.places, 7);
    EXPECT_EQ(rows("kladr_full"), 7);
    EXPECT_EQ(rows("street"), 3);
    EXPECT_EQ(r.streets, rows("street"));
    EXPECT_EQ(rows("region"), 2);
    EXPECT_EQ(rows("raion"), 2);
    EXPECT_EQ(rows("gorod"), 2);
    EXPECT_EQ(rows("nasp"), 1); // Дубки; regions, districts and towns are no settlements
    // The importer's own level counts must match the rows actually written, so a count that drifts
    // from the tables fails here.
    EXPECT_EQ(r.districts + r.towns + r.settlements, rows("raion") + rows("gorod") + rows("nasp"));
    const QString code = browse().scalar(QStringLiteral("select code from gorod where ocatd=?"),
                                         {QStringLiteral("24235501000")}).toString();
    // The 13-character place code 3701001000000 is stored in gorod as its first 11 characters,
    // 37010010000.
    EXPECT_EQ(code, QStringLiteral("37010010000")); // 11 characters, no actuality digits
}

// The first import fills the tables. The second fails on the cut STREET.DBF and must leave all
// five tables at their first counts, places included, even though KLADR.DBF itself was rewritten
// whole.
TEST_F(Classifier, AFileBrokenInTheMiddleLeavesThePreviousTables) {
    writePlaces(dir());
    ASSERT_TRUE(import().ok());
    writePlaces(dir(), 1);
    const ImportResult r = import();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(rows("street"), 3);
    EXPECT_EQ(rows("raion"), 2);
    EXPECT_EQ(rows("gorod"), 2);
    EXPECT_EQ(rows("nasp"), 1);
    EXPECT_EQ(rows("kladr_full"), 7);
}

// An empty file set rebuilds from what is already loaded, and both the streets and the towns
// survive.
TEST_F(Classifier, RebuildWithoutFilesKeepsStreets) {
    writePlaces(dir());
    ASSERT_TRUE(import().ok());
    const ImportResult r = importClassifier(dm(), {});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(rows("street"), 3);
    EXPECT_EQ(rows("gorod"), 2);
}

// Both regions hold a town named Сосновка. The region names are given in mixed case and the street
// names in any case, so matching ignores case, and the region picked must decide which town's
// postcode and streets come back.
TEST_F(Classifier, SameNamedTownsGiveEachItsOwnStreetsAndPostcode) {
    writePlaces(dir());
    ASSERT_TRUE(import().ok());
    const struct {
        const char16_t* region;
        const char16_t* street;
        const char16_t* townPostcode;
        const char16_t* streetPostcode;
    } cases[] = {{u"ивановская", u"ЛЕСНАЯ УЛ", u"155900", u"155901"},
                 {u"ВЛАДИМИРСКАЯ", u"полевая", u"601900", u"601901"}};
    for (const auto& c : cases) {
        ClassifierLookup lookup(dm());
        lookup.loadRegions();
        lookup.leaveRegion(QString::fromUtf16(c.region));
        // Each region in kPlaces has exactly one district, so the first name is the only one.
        ASSERT_EQ(lookup.list(ClassifierLookup::Districts).size(), 1u);
        lookup.leaveDistrict(lookup.names(ClassifierLookup::Districts).first());
        lookup.leaveTown(QStringLiteral("СОСНОВКА Г"));
        EXPECT_EQ(lookup.postcode(), QString::fromUtf16(c.townPostcode));
        ASSERT_EQ(lookup.names(ClassifierLookup::Streets).size(), 1);
        EXPECT_TRUE(lookup.names(ClassifierLookup::Streets).first().startsWith(QString::fromUtf16(c.street),
                                                                              Qt::CaseInsensitive));
        // Leaving the settlement empty keeps the town chosen, and choosing a street then replaces
        // the town postcode with the street's own, e.g. 155900 becomes 155901.
        lookup.leaveSettlement(QString());
        lookup.leaveStreet(QString::fromUtf16(c.street));
        EXPECT_EQ(lookup.postcode(), QString::fromUtf16(c.streetPostcode));
    }
}

// The prefix "ИВАН" selects Ивановская, and its region code is the first two digits of
// 3700000000000. townsOfRegion lists the region's towns with no district chosen. Дубки is then
// found by the prefix "дуб", and its street Речная has postcode 155911, which must not replace the
// settlement's 155910.
TEST_F(Classifier, WithoutDistrictTheTownsOfTheRegionAndASettlementKeepsItsPostcode) {
    writePlaces(dir());
    ASSERT_TRUE(import().ok());
    ClassifierLookup lookup(dm());
    lookup.loadRegions();
    lookup.leaveRegion(QStringLiteral("ИВАН"));
    EXPECT_EQ(lookup.regionCode(), QStringLiteral("37"));
    lookup.townsOfRegion();
    EXPECT_EQ(lookup.names(ClassifierLookup::Towns), QStringList{QStringLiteral("Сосновка г")});
    lookup.leaveDistrict(QStringLiteral("Шуйский"));
    lookup.leaveSettlement(QStringLiteral("дуб"));
    EXPECT_EQ(lookup.postcode(), QStringLiteral("155910"));
    EXPECT_EQ(lookup.names(ClassifierLookup::Streets), QStringList{QStringLiteral("Речная ул")});
    lookup.leaveStreet(QStringLiteral("Речная ул"));
    EXPECT_EQ(lookup.postcode(), QStringLiteral("155910")); // no street postcode with a settlement
}

// The line is a leading comma followed by the postcode and eight parts, ten fields and nine commas
// in all, with each part trimmed (" ИВАНОВСКАЯ ОБЛ", "12 "). A part that itself holds a comma,
// such as "5,1", gives ten commas, and isCompleteLine rejects the line.
TEST(AddressLine, NineCommasMakeALine) {
    const QString line = addressLine(QStringLiteral("155900"),
                                     {QStringLiteral(" ИВАНОВСКАЯ ОБЛ"), QString(), QStringLiteral("СОСНОВКА Г"),
                                      QString(), QStringLiteral("ЛЕСНАЯ УЛ"), QStringLiteral("5"), QString(),
                                      QStringLiteral("12 ")});
    EXPECT_EQ(line, QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,ЛЕСНАЯ УЛ,5,,12"));
    EXPECT_TRUE(isCompleteLine(line));
    EXPECT_TRUE(isCompleteLine(QStringLiteral(",,,,,,,,,")));
    EXPECT_FALSE(isCompleteLine(addressLine({}, {{}, {}, {}, {}, {}, QStringLiteral("5,1"), {}, {}})));
}

// Generating twice must give byte-identical street files after the 32-byte DBF header, which
// carries the date of writing. The generated files must then import with every row counted: 1500
// streets, and the four place levels adding up to the generated place count.
TEST_F(Classifier, GeneratedClassifierImportsWithEveryRow) {
    const GenerateResult g = generateClassifier({dir() + QStringLiteral("/gen"), 600, 1500});
    ASSERT_TRUE(g.ok()) << g.error.toStdString();
    const GenerateResult again = generateClassifier({dir() + QStringLiteral("/gen2"), 600, 1500});
    QFile a(g.streetFile), b(again.streetFile);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll().mid(32), b.readAll().mid(32)); // the same but for the header's date
    const ImportResult r =
        importClassifier(dm(), {g.kladrFile, g.streetFile, {}});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.places, g.places);
    EXPECT_EQ(r.streets, g.streets);
    EXPECT_EQ(r.streets, 1500);
    EXPECT_EQ(r.regions + r.districts + r.towns + r.settlements, g.places);
}

} // namespace
