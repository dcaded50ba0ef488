// The card's rules over plain values: age groups at their boundaries, sex from the patronymic,
// the check-digit verdicts of the two numbers as typed in their masks, dependants carried
// forward, and the texts the base log gets.
#include "personnel/employee_card.h"
#include "personnel/person_details.h"
#include "personnel/statement_text.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Each row gives the sex text as typed, the birth date, whether the person is being added (true)
// or corrected (false), the expected group text, and whether the result should say that no group
// could be found.
struct AgeCase {
    const char* pol;
    QDate born;
    bool adding;
    const char* group;
    bool undetermined;
};

// The rows sit on both sides of each boundary. When adding, the end of 1952 and the start of 1953
// split group 1 from group 2 for a man, and the end of 1956 and the start of 1957 do so for a
// woman. When correcting, the end of 1966 and the start of 1967 split group 2 from group 3 for
// both sexes. The last day of 2002 already gets the late-birth answer, while the day before it
// stays in group 3.
TEST(EmployeeCard, AgeGroupsAtTheirBoundaries) {
    const AgeCase cases[] = {
        {"М", QDate(1952, 12, 31), true, "1", false},
        {"М", QDate(1953, 1, 1), true, "2", false},
        {"Ж", QDate(1956, 12, 31), true, "1", false},
        {"Ж", QDate(1957, 1, 1), true, "2", false},
        {"М", QDate(1956, 12, 31), true, "2", false}, // a man of 1956 is in group 2 already
        {"", QDate(1955, 6, 1), true, "2", false},    // no sex counts as a man
        {"М", QDate(1966, 12, 31), false, "2", false},
        {"Ж", QDate(1966, 12, 31), false, "2", false},
        {"М", QDate(1967, 1, 1), false, "3", false},
        {"Ж", QDate(1967, 1, 1), false, "3", false},
        {"Ж", QDate(2002, 12, 30), false, "3", false},
        // Born after 2002: a new person goes to group 1, a correction stores 0 and says so.
        {"М", QDate(2002, 12, 31), true, "1", false},
        {"М", QDate(2002, 12, 31), false, "0", true},
        {"Ж", QDate(2005, 6, 15), true, "1", false},
        {"Ж", QDate(2005, 6, 15), false, "0", true},
    };
    for (const AgeCase& c : cases) {
        // The trace names the sex, the date and the mode, because several rows share a date and
        // differ only in sex or mode.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(c.pol), c.born.toString(), c.adding ? "adding" : "correcting")
                         .toStdString());
        // Group and flag are checked separately. A corrected late birth stores the group "0", and
        // only `undetermined` tells that apart from a real group.
        const CardAgeGroup g = cardAgeGroup(QString::fromUtf8(c.pol), c.born, c.adding);
        EXPECT_EQ(g.group, QString::fromUtf8(c.group));
        EXPECT_EQ(g.undetermined, c.undetermined);
    }
}

// The ending of the patronymic decides the sex whatever the current value is. Letter case and
// trailing blanks do not matter, as the upper-case row with a trailing blank shows. An empty or
// blank-only text returns the current sex unchanged.
TEST(EmployeeCard, SexFromThePatronymic) {
    const struct {
        const char* otch;
        const char* current;
        const char* sex;
    } cases[] = {
        {"Иванович", "Ж", "М"}, {"Петровна", "М", "Ж"}, {"ИЛЬИНИЧНА ", "М", "Ж"},
        {"", "Ж", "Ж"},         {"  ", "М", "М"}, // nothing typed: the sex stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(sexFromPatronymic(QString::fromUtf8(c.otch), QString::fromUtf8(c.current)),
                  QString::fromUtf8(c.sex))
            << c.otch;
}

// The text is the mask as shown, with blanks in untyped places. A failure is reported only when
// the check can be judged and is wrong: a wrong pair, a single typed check digit, or a blank among
// the nine digits. An empty mask passes, and so does one with no check digits typed.
TEST(EmployeeCard, TypedInsuranceNumbers) {
    const struct {
        const char* typed; // as the mask shows it, blanks where nothing is typed
        bool fails;
    } cases[] = {
        {"112-233-445 95", false}, {"112-233-445 59", true},
        {"112-233-445 9 ", true},  // one check digit typed is not the check number
        {"112-233-445   ", false}, // no check digits: not refused here
        {"   -   -      ", false}, // nothing typed
        {"007-998-190 00", false}, // remainder 100
        {"11 -233-445 95", true},  // a missing digit matches no check number
    };
    for (const auto& c : cases)
        EXPECT_EQ(insuranceCheckFails(QString::fromUtf8(c.typed)), c.fails) << c.typed;
}

// Twelve places of mask text are sorted into four results. All blanks, or the prefill alone, give
// Empty. Any other partial entry gives TooShort, even ten digits. Only twelve digits are tested
// against their two check digits, and a wrong eleventh or twelfth digit each gives WrongCheck.
TEST(EmployeeCard, TypedInns) {
    const struct {
        const char* typed;
        InnEntry entry;
    } cases[] = {
        {"            ", InnEntry::Empty},      {"372200      ", InnEntry::Empty},    // only the prefill
        {"3722001     ", InnEntry::TooShort},   {"5001007322  ", InnEntry::TooShort}, // ten digits
        {"500100732259", InnEntry::Valid},      {"500100732258", InnEntry::WrongCheck},
        {"500100732269", InnEntry::WrongCheck},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkInnEntry(QString::fromUtf8(c.typed)), c.entry) << c.typed;
}

// The count is written into the given 1-based month and into every month after it, and earlier
// months are kept. From month 4 with "2", "000000000000" becomes "000" followed by nine 2s. Month
// 12 changes only the last character. Month 1 with "0" clears the whole year.
TEST(EmployeeCard, DependantsHoldForTheRestOfTheYear) {
    EXPECT_EQ(dependantsFrom(QStringLiteral("000000000000"), 4, QStringLiteral("2")),
              QStringLiteral("000222222222"));
    EXPECT_EQ(dependantsFrom(QStringLiteral("111111111111"), 1, QStringLiteral("0")),
              QStringLiteral("000000000000"));
    EXPECT_EQ(dependantsFrom(QStringLiteral("000222222222"), 12, QStringLiteral("3")),
              QStringLiteral("000222222223"));
    EXPECT_EQ(dependantsFrom(QStringLiteral("333333333333"), 6, QString()), QStringLiteral("333330000000"))
        << "an emptied field counts as none";
    EXPECT_EQ(dependantsFrom(QStringLiteral("12"), 3, QStringLiteral("1")), QStringLiteral("121111111111"))
        << "a short text keeps its months and is filled up";
}

// Index 0 of the array is January, so flags 0 and 11 give '1' at both ends. monthFlagged takes a
// 1-based month and reads a text too short to reach that month as not flagged.
TEST(EmployeeCard, MonthFlags) {
    std::array<bool, 12> checked{};
    checked[0] = checked[11] = true;
    EXPECT_EQ(monthFlagsOf(checked), QStringLiteral("100000000001"));
    EXPECT_TRUE(monthFlagged(QStringLiteral("100000000001"), 12));
    EXPECT_FALSE(monthFlagged(QStringLiteral("1000"), 12));
}

// The expected text fixes every separator the log gets. The birth date is dd.MM.yyyy followed by
// "г.р." and two blanks. Then come the labelled INN, insurance number, disability flags and the
// contract's number, date and payment. Any change to the layout breaks this comparison.
TEST(EmployeeCard, DescriptionForTheLog) {
    NewEmployee p;
    p.fam = QStringLiteral("Соколова");
    p.ima = QStringLiteral("Анна");
    p.otch = QStringLiteral("Петровна");
    p.dateRoj = QDate(1961, 3, 8);
    p.inn = QStringLiteral("500100732259");
    p.strNomer = QStringLiteral("112-233-445 95");
    p.isInvalid = QStringLiteral("001111111111");
    p.dogNom = QStringLiteral("17");
    p.dogDate = QDate(2012, 1, 10);
    p.dogVip = QStringLiteral("АВАНС");
    EXPECT_EQ(personDescription(p),
              QStringLiteral("Соколова Анна Петровна 08.03.1961 г.р.  ИНН:500100732259 ПФР:112-233-445 95 "
                             "Инвал.:001111111111 Дог №:17 Дог дата:10.01.2012 Дог выплата:АВАНС"));
}

// Bound values replace the "?" marks in order. Integers and doubles appear bare. Strings appear in
// double quotes, with inner quotes left as they are. Dates appear as dd-MON-yyyy in capitals, and
// a null appears as NULL.
TEST(EmployeeCard, StatementTextShowsTheBoundValues) {
    EXPECT_EQ(
        statementText(QStringLiteral("insert into t(a, b, c, d, e) values(?, ?, ?, ?, ?)"),
                      {5, QStringLiteral("О\"Брайен"), QDate(2012, 3, 5), nullptr, 1.5}),
        QStringLiteral("insert into t(a, b, c, d, e) values(5, \"О\"Брайен\", \"05-MAR-2012\", NULL, 1.5)"));
    EXPECT_EQ(statementText(QStringLiteral("select ?, ?"), {1}), QStringLiteral("select 1, ?"))
        << "a mark without a value stays";
}

// personDetails asks for each column through the callback. An absent column comes back as an empty
// text, so MESTO_R2 is skipped without an extra comma. The trailing blank of MESTO_R1 disappears
// before the comma. The address puts "д." and "кв." before the house and flat.
TEST(EmployeeCard, DetailPanelTexts) {
    const QMap<QString, QString> row{
        {QStringLiteral("MESTO_R1"), QStringLiteral("г. Иваново ")},
        {QStringLiteral("MESTO_R3"), QStringLiteral("Ивановская обл.")},
        {QStringLiteral("P_SERIA"), QStringLiteral("24 05")},
        {QStringLiteral("P_NOMER"), QStringLiteral("123456")},
        {QStringLiteral("P_DATE"), QStringLiteral("01.02.2003")},
        {QStringLiteral("P_KEM"), QStringLiteral("ОВД")},
        {QStringLiteral("AD_INDEX"), QStringLiteral("153000")},
        {QStringLiteral("AD_POS_ID"), QStringLiteral("С")},
        {QStringLiteral("AD_POS"), QStringLiteral("Ново-Талицы")},
        {QStringLiteral("AD_STREET_ID"), QStringLiteral("УЛ")},
        {QStringLiteral("AD_STREET"), QStringLiteral("Садовая")},
        {QStringLiteral("AD_DOM"), QStringLiteral("5")},
        {QStringLiteral("AD_FLAT"), QStringLiteral("12")},
    };
    const PersonDetails d = personDetails([&](const QString& column) { return row.value(column); });
    EXPECT_EQ(d.placeOfBirth, QStringLiteral("г. Иваново, Ивановская обл."));
    EXPECT_EQ(d.passport, QStringLiteral("серия 24 05 № 123456 выдан 01.02.2003 ОВД"));
    EXPECT_EQ(d.address, QStringLiteral("153000, С Ново-Талицы, УЛ Садовая, д. 5, кв. 12"));
    // When only AD_PFR holds text, the address is that text unchanged. The passport text is empty
    // because all its columns are empty.
    const PersonDetails line = personDetails([](const QString& column) {
        return column == u"AD_PFR" ? QStringLiteral(",153000,ИВАНОВСКАЯ,,,,,,,") : QString();
    });
    EXPECT_EQ(line.address, QStringLiteral(",153000,ИВАНОВСКАЯ,,,,,,,"));
    EXPECT_TRUE(line.passport.isEmpty());
}

} // namespace
