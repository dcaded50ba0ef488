// The age group by sex and date of birth, at every boundary of the scale.
#include "personnel/employee_card.h"
#include "taxes/age_group.h"

#include <gtest/gtest.h>

namespace {

TEST(AgeGroup, BoundariesBySex) {
    struct Case {
        const char* pol;
        QDate born;
        int group;
    };
    // Men born up to 1952 are group 1, 1953–1966 group 2, from 1967 group 3; women stay in group 1
    // through 1956 and reach group 2 only from 1957. Anyone born on 31 December 2002 or later gets
    // 0.
    const Case cases[] = {
        {"М", QDate(1940, 5, 1), 1},
        {"М", QDate(1952, 12, 31), 1},
        {"М", QDate(1953, 1, 1), 2},
        {"М", QDate(1966, 12, 31), 2},
        {"М", QDate(1967, 1, 1), 3},
        {"М", QDate(2002, 12, 30), 3},
        {"М", QDate(2002, 12, 31), 0},
        {"М", QDate(2010, 6, 1), 0},
        {"Ж", QDate(1952, 12, 31), 1},
        {"Ж", QDate(1956, 12, 31), 1},
        {"Ж", QDate(1957, 1, 1), 2},
        {"Ж", QDate(1966, 12, 31), 2},
        {"Ж", QDate(1967, 1, 1), 3},
        {"Ж", QDate(2002, 12, 30), 3},
        {"Ж", QDate(2002, 12, 31), 0},
        // Anything but "Ж" is a man.
        {"", QDate(1955, 3, 3), 2},
        {"X", QDate(1955, 3, 3), 2},
        {"ж", QDate(1955, 3, 3), 2},
        {"Ж", QDate(1955, 3, 3), 1},
        // No date of birth: no group.
        {"М", QDate(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ageGroupOf(QString::fromUtf8(c.pol), c.born), c.group)
            << c.pol << " " << c.born.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

} // namespace

namespace {

// For every sex and date tried, the redefined group equals, as text, the group cardAgeGroup gives
// with true, and is never 0, even for births from 31 December 2002 that ageGroupOf puts in 0.
TEST(AgeGroup, RedefinitionGivesTheYoungTheGroupTheEmployeeCardGives) {
    for (const char* pol : {"М", "Ж", ""}) {
        // The dates straddle the 2002/2003 edge and include one much younger and one older person.
        for (const QDate& born : {QDate(2002, 12, 30), QDate(2002, 12, 31), QDate(2003, 1, 1), QDate(2015, 7, 7),
                                  QDate(1960, 2, 2)}) {
            SCOPED_TRACE(std::string(pol) + " " + born.toString(Qt::ISODate).toStdString());
            const QString p = QString::fromUtf8(pol);
            EXPECT_EQ(QString::number(redefinedAgeGroupOf(p, born)), cardAgeGroup(p, born, true).group);
            EXPECT_NE(redefinedAgeGroupOf(p, born), 0);
        }
    }
    EXPECT_EQ(redefinedAgeGroupOf(QStringLiteral("М"), QDate()), 0) << "no date of birth: to be corrected";
}

} // namespace
