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

// Each test upgrades a fresh TestDb and adds persons 1 and 2, both named Иванов. Each has an
// address whose settlement columns hold kind Д and name ДУБКИ, plus an empty passport row.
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
    // savePassport runs inside a unit that throws on failure, so a failed save stops the test.
    void save(int idn, const PassportData& d) {
        dm().runUnitOrThrow([&](UnitOfWork& u) { savePassport(u, idn, d); });
    }
    QString column(const char* sql, int idn) {
        const QString v = dm().Temp.scalar(QString::fromUtf8(sql), {idn}).toString();
        dm().Temp.close();
        return v;
    }
};

// Saving reads the leading postcode into ad_fact_index and stores the rest apart; reading joins
// them back. Three save and read cycles must still show one postcode, not 153000 repeated.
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

// A person is registered in one place: saving a town empties the settlement's columns and the
// reverse, so that a reading gives back the kind and name saved last, whichever came before.
TEST_F(Passport, KindsLongerThanSixCharactersAndTheOtherKindsColumnsEmptied) {
    // Г goes to the town columns and every other kind, including the seven-character ГОРОДОК and
    // ЗАСТАВА, goes to the settlement columns. The cases alternate between town and settlement, so
    // each save must empty the columns the previous case filled.
    const struct {
        const char16_t* kind;
        const char16_t* name;
        const char* kindColumn;
        const char* nameColumn;
        const char* emptied; // the other kind's two columns, joined
    } cases[] = {{u"Г", u"ШУЯ", "ad_gorod_id", "ad_gorod", "ad_pos_id || ad_pos"},
                 {u"ГОРОДОК", u"СОСНОВКА", "ad_pos_id", "ad_pos", "ad_gorod_id || ad_gorod"},
                 {u"ЗАСТАВА", u"ДУБКИ", "ad_pos_id", "ad_pos", "ad_gorod_id || ad_gorod"},
                 {u"Г", u"ИВАНОВО", "ad_gorod_id", "ad_gorod", "ad_pos_id || ad_pos"},
                 {u"Д", u"ДУБКИ", "ad_pos_id", "ad_pos", "ad_gorod_id || ad_gorod"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.kind).toStdString());
        PassportData d = readPassport(dm(), 1);
        d.kind = QString::fromUtf16(c.kind);
        d.settlement = QString::fromUtf16(c.name);
        save(1, d);
        // The emptied expression joins two columns with ||, which in SQL gives NULL when either is
        // NULL, and that reads back as an empty string.
        const auto of = [&](const char* expr) {
            return column(("select " + QByteArray(expr) + " from adresses where idn=?").constData(), 1);
        };
        EXPECT_EQ(of(c.kindColumn), QString::fromUtf16(c.kind));
        EXPECT_EQ(of(c.nameColumn), QString::fromUtf16(c.name));
        EXPECT_EQ(of(c.emptied), QString());
        const PassportData back = readPassport(dm(), 1);
        EXPECT_EQ(back.kind, QString::fromUtf16(c.kind));
        EXPECT_EQ(back.settlement, QString::fromUtf16(c.name));
    }
    // The other person keeps the settlement.
    EXPECT_EQ(readPassport(dm(), 2).settlement, QStringLiteral("ДУБКИ"));
}

// Invalid dates must be stored as empty values, not as some default date. A valid date comes back
// unchanged, and ad_date holds it as text in day.month.year form, 2004-06-07 giving 07.06.2004.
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
    // Blanks around the series, as in " 2400 ", do not count; only one between the digit pairs
    // does.
    EXPECT_FALSE(seriesHasBlank(QStringLiteral("2400")));
    EXPECT_FALSE(seriesHasBlank(QStringLiteral(" 2400 ")));
    EXPECT_TRUE(seriesHasBlank(QStringLiteral("24 00")));
}

TEST(ActualAddress, OnlyALeadingSixDigitPostcodeIsSplit) {
    // A postcode is split off only when exactly six digits lead the text. A bare "153000" gives an
    // empty address, seven digits give no split, and a postcode at the end stays in the address.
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

// INN N yields an empty innfl, while document code 21 and the series and number joined by a blank
// are still copied. The period table is made from the name template, year 2012 and employer 1,
// giving gni2012_1.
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
    // The window is opened for person 2 only. Its save must fill person 2's ad_pfr and leave
    // person 1's empty.
    TF_Kladr window(dm(), 2);
    window.Reg()->setEditText(QStringLiteral("ИВАН"));
    window.leave(window.Reg());
    // No district is chosen, so entering the town list loads the region's towns, and the one
    // inserted town is the only entry.
    window.enter(window.Gorod()); // no district: the region's towns
    ASSERT_EQ(window.Gorod()->count(), 1);
    window.Gorod()->setEditText(QStringLiteral("СОСНОВКА Г"));
    window.leave(window.Gorod());
    EXPECT_EQ(window.Indexx()->text(), QStringLiteral("155900"));
    window.leave(window.Nasp());
    window.findChild<QLineEdit*>(QStringLiteral("Dom"))->setText(QStringLiteral("5"));
    window.leave(window.findChild<QLineEdit*>(QStringLiteral("Dom")));
    // The region appears upper-cased with its abbreviation, and house 5 sits in the eighth field,
    // counting the empty one before the first comma.
    EXPECT_EQ(window.Lab()->text(), QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,,5,,"));
    window.save();
    EXPECT_EQ(column("select ad_pfr from adresses where idn=?", 2), QStringLiteral(",155900,ИВАНОВСКАЯ ОБЛ,,СОСНОВКА Г,,,5,,"));
    EXPECT_EQ(column("select ad_pfr from adresses where idn=?", 1), QString());
}

// AD_PFR holds 200 characters. A longer line from the classifier window is refused before any
// write, with a message that names the limit; the window stays open and keeps the address, so
// that the clerk can shorten it and save. A line of exactly 200 characters is saved.
TEST_F(Passport, ClassifierLineOverItsColumnIsRefusedAndTheWindowKeepsIt) {
    const QString path = db.home().file(QStringLiteral("kladr.fdb"));
    schema::createKladrDatabase(path, testCredentials());
    dm().openKladr(testDatabase(path), testCredentials());
    // The line stored before any save. The refused cases come first in cases, so this value is
    // still in the column when they check it.
    const QString stored = column("select ad_pfr from adresses where idn=?", 2);
    const struct {
        int streetLength; // four names of 40 characters, nine commas and house "5" make 170 more
        bool saved;
    } cases[] = {{31, false}, {90, false}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streetLength);
        db.dialogs().messages.clear();
        TF_Kladr window(dm(), 2);
        // Shown, so that isVisible after a refused save proves the window stayed open rather than
        // never opened.
        window.QWidget::show();
        for (QComboBox* list : {window.Reg(), window.Raion(), window.Gorod(), window.Nasp()})
            list->setEditText(QString(40, u'Ж'));
        window.Ul()->setEditText(QString(c.streetLength, u'Ш'));
        auto* house = window.findChild<QLineEdit*>(QStringLiteral("Dom"));
        house->setText(QStringLiteral("5"));
        window.leave(house);
        // Captured before save, to check the message's count and that the window still shows the
        // same line.
        const QString line = window.Lab()->text();
        ASSERT_EQ(line.size(), 170 + c.streetLength);
        window.save();
        if (c.saved) {
            EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
            EXPECT_EQ(window.result(), QDialog::Accepted);
            EXPECT_EQ(column("select ad_pfr from adresses where idn=?", 2), line);
            continue;
        }
        ASSERT_EQ(db.dialogs().messages.size(), 1);
        EXPECT_EQ(
            db.dialogs().messages[0],
            QStringLiteral("Строка адреса длиннее 200 знаков (в ней %1): такая не сохраняется. Сократите "
                           "наименования или номера и сохраните снова.")
                .arg(line.size()));
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Lab()->text(), line);
        EXPECT_EQ(window.Ul()->currentText(), QString(c.streetLength, u'Ш'));
        EXPECT_EQ(column("select ad_pfr from adresses where idn=?", 2), stored);
    }
}

} // namespace
