// The copy of an employee into the register of 2003: the insurance number without separators, the
// month answers, the row with the next running number taken inside the unit, the TABEL_RAB row in
// the same unit, and a failed copy leaving neither.
#include "data/schema.h"
#include "filing/ndfl/ndfl_register2003.h"
#include "ndfl_fixture.h"
#include "core/session.h"
#include "support/main_window_env.h"
#include "support/test_env.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// insuranceDigits keeps only the digits of the insurance number, so the fixture's "012-345-678 01"
// gives "01234567801". The "N" that marks a missing number gives an empty string. validMonthFlags
// accepts exactly twelve characters, each "0" or "1".
TEST(NdflRegister2003, InsuranceDigitsAndMonthAnswers) {
    EXPECT_EQ(ndfl::insuranceDigits(QStringLiteral("012-345-678 01")), QStringLiteral("01234567801"));
    EXPECT_EQ(ndfl::insuranceDigits(QStringLiteral("N")), QString());
    for (const char* good : {"000000000001", "111111111111", "010101010101"})
        EXPECT_TRUE(validMonthFlags(QString::fromLatin1(good))) << good;
    // Each bad answer breaks one rule: it is empty, has eleven or thirteen characters, contains a
    // letter, contains a "2", or contains a space.
    for (const char* bad : {"", "00000000001", "0000000000011", "00000000000a", "000000000002", "00000000000 "})
        EXPECT_FALSE(validMonthFlags(QString::fromLatin1(bad))) << bad;
}

TEST(NdflRegister2003, TheCopyTakesTheNextNumberAndStoresTheMonthsInOneUnit) {
    TestDb db;
    TDM& dm = db.dm();
    ndflfix::addPerson(dm, {1, "Алексеева", "Анна", "Ивановна", "370200112233", "Ж"}, 2012);
    ndflfix::addPerson(dm, {2, "Борисов", "Борис", "Борисович", "N", "М"}, 2012);
    // The series "IV-ФО" contains a "-". This is what makes Борисов's document code 1 below,
    // instead of the 21 that Алексеева's "24 05" gets.
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("update PASP set P_SERIA=? where IDN=2"), {QStringLiteral("IV-ФО")});
    });

    EXPECT_FALSE(ndfl::inRegister2003(dm, 2003, 1, 1));
    // The fourth argument is the IDN. On failure the scripted dialog messages are printed, to show
    // why the copy was refused.
    ASSERT_TRUE(ndfl::copyToRegister2003(dm, 2003, 1, 1, QStringLiteral("000000000001"), QStringLiteral("000000000000")))
        << db.dialogs().messages.join(u'|').toStdString();
    // Борисов's first answer is all ones. It is read back below as RAB1 of his 2003 months row, so
    // the first answer is the one that lands in RAB1.
    ASSERT_TRUE(ndfl::copyToRegister2003(dm, 2003, 1, 2, QStringLiteral("111111111111"), QStringLiteral("000000000000")));
    EXPECT_TRUE(ndfl::inRegister2003(dm, 2003, 1, 1));

    const fb::Table rows = dm.Temp.fetchAll(QStringLiteral(
        "select idn, nref, innfl, famfl, kodudl, udlichn, adrmzh, nomstrsvid from GNI2003_1 order by idn"));
    // dm.Temp is closed after each fetch so that the next query on it starts fresh.
    dm.Temp.close();
    ASSERT_EQ(rows.rows.size(), size_t(2));
    // Running numbers follow the order of the copies: Алексеева gets 1 and Борисов gets 2.
    EXPECT_EQ(rows.rows[0][1].toInt(), 1);
    EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral("370200112233"));
    EXPECT_EQ(rows.rows[0][3].toString(), QStringLiteral("Алексеева,Анна,Ивановна"));
    EXPECT_EQ(rows.rows[0][4].toInt(), 21);
    // Series and number are joined by a space: "24 05" plus "12345" followed by the IDN 1 gives
    // "24 05 123451".
    EXPECT_EQ(rows.rows[0][5].toString(), QStringLiteral("24 05 123451"));
    // The address is the ADRESSES.AD_PFR value as the fixture wrote it.
    EXPECT_EQ(rows.rows[0][6].toString(), ndflfix::addressOf(1));
    EXPECT_EQ(rows.rows[0][7].toString(), QStringLiteral("01234567801"));
    EXPECT_EQ(rows.rows[1][1].toInt(), 2);
    EXPECT_EQ(rows.rows[1][2].toString(), QString()); // "N" is never written
    EXPECT_EQ(rows.rows[1][4].toInt(), 1);              // the older passport, its series with a "-"

    // The months row is stored under GOD as the string "2003", alongside the fixture's 2012 rows.
    const fb::Table months =
        dm.Temp.fetchAll(QStringLiteral("select idn, rab1, rab2 from TABEL_RAB where GOD=? order by idn"), {QStringLiteral("2003")});
    dm.Temp.close();
    ASSERT_EQ(months.rows.size(), size_t(2));
    EXPECT_EQ(months.rows[1][1].toString(), QStringLiteral("111111111111"));

    // A second copy of the same employee fails on its months' row: the unit leaves nothing.
    EXPECT_FALSE(ndfl::copyToRegister2003(dm, 2003, 1, 1, QStringLiteral("000000000001"), QStringLiteral("000000000000")));
    // The failed copy reports exactly one message, and the row count below stays at 2, so no
    // GNI2003_1 row survives the failed unit.
    EXPECT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_EQ(dm.Temp.fetchAll(QStringLiteral("select count(*) from GNI2003_1")).rows[0][0].toInt(), 2);
    dm.Temp.close();
    // Answers that are not twelve "0"/"1" are refused before anything is written.
    EXPECT_FALSE(ndfl::copyToRegister2003(dm, 2003, 1, 2, QStringLiteral("1"), QStringLiteral("000000000000")));
}

TEST(NdflRegister2003, TheMenuItemAsksConfirmsAndAsksAgainForABadAnswer) {
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    ndflfix::addPerson(env.dm(), {1, "Алексеева", "Анна", "Ивановна", "370200112233", "Ж"}, 2012);
    env.window().RefreshPersonal();
    // The report year comes from the shared session. It is set to 2003 here and restored at the
    // end so that later tests see the working year.
    const QString workingYear = session().CurrYear;
    session().CurrYear = QStringLiteral("2003");
    QAction* item = nullptr;
    // The popup's item is found by its exact text.
    for (QAction* a : env.window().findChild<QMenu*>(QStringLiteral("PopupPersonal"))->actions())
        if (a->text() == u"Перенести в ГНИ-2003 (только для отчета 2003!!!)")
            item = a;
    ASSERT_NE(item, nullptr);
    // The item is enabled directly, so the test does not depend on whatever state enables it in
    // the window.
    item->setEnabled(true);

    ScriptedDialogs& d = env.dialogs();
    d.messages.clear();
    d.confirmAnswers = {true};
    // The first answer has thirteen characters. It is refused with a message and asked again, and
    // "000000000011" is then accepted. The third entry answers the second prompt.
    d.inputAnswers = {QStringLiteral("0000000000012"), QStringLiteral("000000000011"), QStringLiteral("000000000000")};
    item->trigger();
    EXPECT_EQ(d.questions.value(0), QStringLiteral("Вы уверены в необходимости перенести данные о: \n\"Алексеева Анна "
                                                   "Ивановна\" в отчет \"2003\"?"));
    EXPECT_EQ(d.questions.size(), 4); // the confirmation, the first answer twice, the second
    EXPECT_EQ(d.messages.size(), 1);  // the refused answer
    EXPECT_TRUE(ndfl::inRegister2003(env.dm(), 2003, 1, 1));

    d.messages.clear();
    d.confirmAnswers = {true};
    item->trigger();
    // The second trigger confirms, but the copy is refused because the employee is already in the
    // 2003 register.
    EXPECT_EQ(d.messages, QStringList{QStringLiteral("Такой работник уже есть в базе отчета 2003.\n Внимательнее.")});
    session().CurrYear = workingYear;
}

} // namespace
