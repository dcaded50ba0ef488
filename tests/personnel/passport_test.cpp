// Passport and address of a person saved and read back in a created database; the classifier
// window saving the line of the person it was opened for.
#include "data/schema.h"
#include "data/upgrade.h"
#include "personnel/kladr/TF_Kladr.h"
#include "personnel/passport/passport_store.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace passport;

class Passport : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm() { return db.dm(); }
    void SetUp() override {
        runSchemaUpgrade(dm());
        dm().runUnitOrThrow([](UnitOfWork& u) {
            for (int idn : {1, 2}) {
                u.exec(QStringLiteral("insert into personal(idn, fam) values(?, ?)"), {idn, QStringLiteral("Иванов")});
                u.exec(QStringLiteral("insert into adresses(idn, ad_pos_id, ad_pos) values(?, ?, ?)"),
                       {idn, QStringLiteral("Д"), QStringLiteral("ДУБКИ")});
                u.exec(QStringLiteral("insert into pasp(idn) values(?)"), {idn});
            }
        });
    }
    void save(int idn, const PassportData& d) {
        dm().runUnitOrThrow([&](UnitOfWork& u) { savePassport(u, idn, d); });
    }
    QString column(const char* sql, int idn) {
        const QString v = dm().Temp.scalar(QString::fromUtf8(sql), {idn}).toString();
        dm().Temp.close();
        return v;
    }
};

TEST_F(Passport, ActualAddressSavedThreeTimesKeepsOnePostcode) {
    PassportData d = readPassport(dm(), 1);
    d.actual = QStringLiteral("153000 г. Иваново, ул. Лесная, 5");
    for (int i = 0; i < 3; ++i) {
        save(1, d);
        d = readPassport(dm(), 1);
    }
    EXPECT_EQ(d.actual, QStringLiteral("153000 г. Иваново, ул. Лесная, 5"));
    EXPECT_EQ(column("select ad_fact_index from adresses where idn=?", 1), QStringLiteral("153000"));
    EXPECT_EQ(column("select ad_fact_adress from adresses where idn=?", 1), QStringLiteral("г. Иваново, ул. Лесная, 5"));
}

TEST_F(Passport, KindsLongerThanSixCharactersAndTheOtherKindsColumnsKept) {
    const struct {
        const char16_t* kind;
        const char* kindColumn;
        const char* keptColumn;
        const char16_t* kept;
    } cases[] = {{u"ГОРОДОК", "ad_pos_id", "ad_gorod_id", u""},
                 {u"ЗАСТАВА", "ad_pos_id", "ad_gorod_id", u""},
                 {u"Г", "ad_gorod_id", "ad_pos_id", u"ЗАСТАВА"}};
    for (const auto& c : cases) {
        PassportData d = readPassport(dm(), 1);
        d.kind = QString::fromUtf16(c.kind);
        d.settlement = QStringLiteral("СОСНОВКА");
        save(1, d);
        EXPECT_EQ(column(QStringLiteral("select %1 from adresses where idn=?").arg(c.kindColumn).toUtf8(), 1),
                  QString::fromUtf16(c.kind));
        EXPECT_EQ(column(QStringLiteral("select %1 from adresses where idn=?").arg(c.keptColumn).toUtf8(), 1),
                  QString::fromUtf16(c.kept));
    }
}

TEST_F(Passport, EmptyDatesStayEmptyAndADateRoundTrips) {
    PassportData d = readPassport(dm(), 1);
    EXPECT_FALSE(d.issued.isValid());
    EXPECT_FALSE(d.registered.isValid());
    save(1, d);
    EXPECT_EQ(column("select ad_date from adresses where idn=?", 1), QString());
    EXPECT_EQ(column("select p_date from pasp where idn=?", 1), QString());
    d.issued = QDate(2003, 4, 5);
    d.registered = QDate(2004, 6, 7);
    save(1, d);
    const PassportData back = readPassport(dm(), 1);
    EXPECT_EQ(back.issued, QDate(2003, 4, 5));
    EXPECT_EQ(back.registered, QDate(2004, 6, 7));
    EXPECT_EQ(column("select ad_date from adresses where idn=?", 1), QStringLiteral("07.06.2004"));
}

TEST(PassportSeries, ABlankBetweenThePairsIsRequired) {
    EXPECT_FALSE(seriesHasBlank(QStringLiteral("2400")));
    EXPECT_FALSE(seriesHasBlank(QStringLiteral(" 2400 ")));
    EXPECT_TRUE(seriesHasBlank(QStringLiteral("24 00")));
}

TEST(ActualAddress, OnlyALeadingSixDigitPostcodeIsSplit) {
    const struct {
        const char16_t *shown, *postcode, *address;
    } cases[] = {{u"153000 Иваново", u"153000", u"Иваново"},
                 {u"153000", u"153000", u""},
                 {u"1530001 Иваново", u"", u"1530001 Иваново"},
                 {u"Иваново, 153000", u"", u"Иваново, 153000"}};
    for (const auto& c : cases) {
        const ActualAddress a = splitActualAddress(QString::fromUtf16(c.shown));
        EXPECT_EQ(a.postcode, QString::fromUtf16(c.postcode));
        EXPECT_EQ(a.address, QString::fromUtf16(c.address));
    }
}

TEST_F(Passport, CopyIntoTheTaxRecordMakesItsTableAndLeavesNoInnForN) {
    dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update personal set inn=? where idn=1"), {QStringLiteral("N")});
        u.exec(QStringLiteral("update pasp set p_seria=?, p_nomer=? where idn=1"),
               {QStringLiteral("24 00"), QStringLiteral("123456")});
        u.exec(QStringLiteral("update adresses set ad_pfr=? where idn=1"), {QStringLiteral(",,,,,,,,,")});
    });
    schema::ensurePeriodTable(dm(), QStringLiteral("GNI{YEAR}_{EMPLOYER}"), 2012, 0, 1);
    dm().runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("insert into gni2012_1(idn) values(1)")); });
    copyPassportToTaxRecord(dm(), 1, 2012, 1);
    EXPECT_EQ(column("select udlichn from gni2012_1 where idn=?", 1), QStringLiteral("24 00 123456"));
    EXPECT_EQ(column("select innfl from gni2012_1 where idn=?", 1), QString());
    EXPECT_EQ(column("select kodudl from gni2012_1 where idn=?", 1), QStringLiteral("21"));
}

TEST_F(Passport, ClassifierWindowSavesTheLineOfThePersonItWasOpenedFor) {
    const QString path = db.home().file(QStringLiteral("kladr.fdb"));
    schema::createKladrDatabase(path, testCredentials());
    dm().openKladr(testDatabase(path), testCredentials());
    dm().runKladrUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into region(name, socr, code, ocatd) values(?, ?, ?, ?)"),
               {QStringLiteral("Ивановская"), QStringLiteral("обл"), QStringLiteral("37000000000"),
                QStringLiteral("24000000000")});
        u.exec(QStringLiteral("insert into gorod(name, socr, code, indexx, ocatd) values(?, ?, ?, ?, ?)"),
               {QStringLiteral("Сосновка"), QStringLiteral("г"), QStringLiteral("37001001000"),
                QStringLiteral("155900"), QStringLiteral("24235501000")});
    });
    TF_Kladr window(dm(), 2);
    window.Reg()->setEditText(QStringLiteral("ИВАН"));
    window.leave(window.Reg());
    window.enter(window.Gorod()); // no district: the region's towns
    ASSERT_EQ(window.Gorod()->count(), 1);
    window.Gorod()->setEditText(QStringLiteral("СОСНОВКА Г"));
    window.leave(window.Gorod());
    EXPECT_EQ(window.Indexx()->text(), QStringLiteral("155900"));
    window.leave(window.Nasp());
    window.findChild<QLineEdit*>(QStringLiteral("Dom"))->setText(QStringLiteral("5"));
    window.leave(window.findChild<QLineEdit*>(QStringLiteral("Dom")));
    EXPECT_EQ(window.Lab()->text(), QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,,5,,"));
    window.save();
    EXPECT_EQ(column("select ad_pfr from adresses where idn=?", 2), QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,,5,,"));
    EXPECT_EQ(column("select ad_pfr from adresses where idn=?", 1), QString());
}

} // namespace
