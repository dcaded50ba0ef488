// The article reference against a created database: which articles a month offers, a planned
// change and its refusals, a correction, the name lists, brigades.
#include "piecework_fixture.h"

#include "piecework/brigade_store.h"

using namespace piecework;

namespace {

class ArticleStore : public PieceworkDb {
protected:
    static bool offered(const std::vector<Article>& list, int idn) {
        return std::any_of(list.begin(), list.end(), [&](const Article& a) { return a.idn == idn; });
    }
};

} // namespace

TEST_F(ArticleStore, AnArticleStartingOnTheLastDayOfFebruaryIsOfferedThen) {
    const int leap = article(QStringLiteral("Блузка"), "3", "60", QDate(2012, 2, 29));
    const int march = article(QStringLiteral("Юбка"), "3", "60", QDate(2012, 3, 1));
    EXPECT_TRUE(offered(monthArticles(db.dm(), 2012, 2), leap));
    EXPECT_TRUE(offered(outputArticles(db.dm(), 2012, 2, kGroup, 1), leap));
    EXPECT_FALSE(offered(monthArticles(db.dm(), 2012, 2), march));
    EXPECT_FALSE(offered(outputArticles(db.dm(), 2012, 1, kGroup, 1), leap));
    // Another group's article is not offered by this group.
    EXPECT_TRUE(outputArticles(db.dm(), 2012, 2, kGroup + 1, 1).empty());
    // The operation's name comes with the article.
    EXPECT_EQ(monthArticles(db.dm(), 2012, 2).at(0).operationName, QStringLiteral("пошив"));
}

TEST_F(ArticleStore, APlannedChangeEndsTheOldRowTheDayBefore) {
    const int old = article(QStringLiteral("Платье"), "2.5");
    Article next = *readArticle(db.dm(), old);
    next.rasc = rub("123.4567");
    next.start = QDate(2012, 4, 1);
    const ArticleSave s = saveArticle(db.dm(), EditMode::Planned, next, old, plannedPeriod(2012, 4));
    ASSERT_TRUE(s.saved) << s.refusal.toStdString();
    EXPECT_NE(s.idn, old);
    EXPECT_EQ(readArticle(db.dm(), old)->end, QDate(2012, 3, 31));
    const Article created = *readArticle(db.dm(), s.idn);
    EXPECT_EQ(created.rasc, rub("123.4567")); // the fourth decimal of a rate over 100 is kept
    EXPECT_EQ(created.start, QDate(2012, 4, 1));
    EXPECT_EQ(created.data1, 201204);
    // Stored as a date: no time of day.
    EXPECT_EQ(scalar(QStringLiteral("select data_start from spr_artikul where idn=?"), {s.idn}).toDateTime().time(),
              QTime(0, 0));
    // In March only the old version, in April only the new; both when the month holds both.
    EXPECT_TRUE(offered(monthArticles(db.dm(), 2012, 3), old));
    EXPECT_FALSE(offered(monthArticles(db.dm(), 2012, 3), s.idn));
    EXPECT_FALSE(offered(monthArticles(db.dm(), 2012, 4), old));
    EXPECT_TRUE(offered(monthArticles(db.dm(), 2012, 4), s.idn));
}

// A planned change moves the old version's end only earlier: an article that ended before the
// change keeps its end and is not offered again for the months between its end and the change.
TEST_F(ArticleStore, APlannedChangeNeverMovesAnEndLater) {
    const struct {
        const char* what;
        QDate oldEnd;      // the old version's end before the change
        QDate changeStart; // the new version's start
        QDate keptEnd;     // the old version's end after it
        int gapYear, gapMonth; // a month before the change: is the old version offered there?
        bool offeredInGap;
    } cases[] = {
        {"ended long before the change", QDate(2010, 10, 31), QDate(2012, 3, 1), QDate(2010, 10, 31), 2011, 6, false},
        {"ended the day before the change", QDate(2012, 2, 29), QDate(2012, 3, 1), QDate(2012, 2, 29), 2012, 2, true},
        {"still valid after the change", QDate(2030, 12, 31), QDate(2012, 3, 1), QDate(2012, 2, 29), 2012, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int old = article(QStringLiteral("Платье"), "2.5", "60", QDate(2009, 3, 1));
        ASSERT_TRUE(endArticle(db.dm(), old, c.oldEnd));
        Article next = *readArticle(db.dm(), old);
        next.start = c.changeStart;
        next.end = QDate(2030, 12, 31);
        const ArticleSave s = saveArticle(db.dm(), EditMode::Planned, next, old,
                                          plannedPeriod(c.changeStart.year(), c.changeStart.month()));
        ASSERT_TRUE(s.saved) << s.refusal.toStdString();
        EXPECT_EQ(readArticle(db.dm(), old)->end, c.keptEnd);
        EXPECT_EQ(offered(monthArticles(db.dm(), c.gapYear, c.gapMonth), old), c.offeredInGap);
        EXPECT_EQ(offered(outputArticles(db.dm(), c.gapYear, c.gapMonth, kGroup, 1), old), c.offeredInGap);
        // From the change on only the new version.
        EXPECT_FALSE(offered(monthArticles(db.dm(), 2012, 3), old));
        EXPECT_TRUE(offered(monthArticles(db.dm(), 2012, 3), s.idn));
    }
}

TEST_F(ArticleStore, APlannedChangeIsRefusedWithoutGroupOrLaterStart) {
    const int old = article(QStringLiteral("Платье"), "2.5", "60", QDate(2012, 3, 1));
    const int before = int(scalar(QStringLiteral("select count(*) from spr_artikul")).toInt());
    Article next = *readArticle(db.dm(), old);
    next.start = QDate(2012, 3, 1); // not after the current start
    ArticleSave s = saveArticle(db.dm(), EditMode::Planned, next, old, 201203);
    EXPECT_FALSE(s.saved);
    EXPECT_FALSE(s.refusal.isEmpty());
    next.start = QDate(2012, 5, 1);
    next.parent = 0; // the group left empty
    s = saveArticle(db.dm(), EditMode::Planned, next, old, 201205);
    EXPECT_FALSE(s.saved);
    EXPECT_TRUE(s.refusal.contains(QStringLiteral("групп")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from spr_artikul")).toInt(), before);
    EXPECT_EQ(readArticle(db.dm(), old)->end, QDate(2030, 12, 31));
}

TEST_F(ArticleStore, CorrectionAndCopy) {
    const int a = article(QStringLiteral("Платье"), "2.5");
    Article fixed = *readArticle(db.dm(), a);
    fixed.naim = QStringLiteral("Платье летнее");
    fixed.norma = rub("75.5");
    ASSERT_TRUE(saveArticle(db.dm(), EditMode::Correct, fixed, a).saved);
    EXPECT_EQ(readArticle(db.dm(), a)->naim, QStringLiteral("Платье летнее"));
    EXPECT_EQ(readArticle(db.dm(), a)->norma, rub("75.5"));
    const ArticleSave copy = saveArticle(db.dm(), EditMode::Copy, fixed, a);
    ASSERT_TRUE(copy.saved);
    EXPECT_NE(copy.idn, a);
    EXPECT_EQ(readArticle(db.dm(), copy.idn)->naim, QStringLiteral("Платье летнее"));
    ASSERT_TRUE(endArticle(db.dm(), a, QDate(2010, 10, 31)));
    EXPECT_EQ(readArticle(db.dm(), a)->end, QDate(2010, 10, 31));
}

TEST_F(ArticleStore, NamesAreFoundExactlyAndAddedWithTheNextId) {
    EXPECT_EQ(findName(db.dm(), NameList::Operation, QStringLiteral("пошив")), 1);
    EXPECT_EQ(findName(db.dm(), NameList::Operation, QStringLiteral("Пошив")), std::nullopt);
    EXPECT_EQ(findName(db.dm(), NameList::Group, QStringLiteral("Швейное производство")), kGroup);
    EXPECT_EQ(findName(db.dm(), NameList::Group, QStringLiteral("Швейное  производство")), std::nullopt);
    const std::optional<int> op = addName(db.dm(), NameList::Operation, QStringLiteral("Пошив"), 2);
    ASSERT_EQ(op, 2);
    EXPECT_EQ(scalar(QStringLiteral("select rab from spr_artikul_operacia where idn=2")).toInt(), 2);
    const std::optional<int> group = addName(db.dm(), NameList::Group, QStringLiteral("Трикотаж"), 1);
    ASSERT_EQ(group, kGroup + 1); // the groups share the articles' numbering
    EXPECT_EQ(names(db.dm(), NameList::Group), (QStringList{QStringLiteral("Швейное производство"), QStringLiteral("Трикотаж")}));
    EXPECT_EQ(articleBonusGroups(db.dm()), QStringList{QStringLiteral("Пошив")}); // the sick-leave rate is no article's
    EXPECT_EQ(bonusGroupId(db.dm(), QStringLiteral("Пошив")), kBonus);
}

TEST_F(ArticleStore, BrigadesAreNumberedPerEmployerAndKeyedOverAll) {
    const std::optional<int> a = addBrigade(db.dm(), 1, QStringLiteral(" Швеи "));
    const std::optional<int> b = addBrigade(db.dm(), 1, QStringLiteral("Закройщики"));
    const std::optional<int> c = addBrigade(db.dm(), 2, QStringLiteral("Швеи"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*c, *b + 1);
    const std::vector<BrigadeRow> second = employerBrigadeList(db.dm(), 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].nomer, 1);
    EXPECT_EQ(employerBrigadeList(db.dm(), 1).at(1).nomer, 2);
    EXPECT_EQ(brigadeName(db.dm(), 1, *a), QStringLiteral("Швеи"));
    ASSERT_TRUE(renameBrigade(db.dm(), 1, *a, QStringLiteral("Швеи-мотористки")));
    EXPECT_EQ(brigadeName(db.dm(), 1, *a), QStringLiteral("Швеи-мотористки"));
    // Another employer cannot rename it.
    ASSERT_TRUE(renameBrigade(db.dm(), 2, *a, QStringLiteral("чужая")));
    EXPECT_EQ(brigadeName(db.dm(), 1, *a), QStringLiteral("Швеи-мотористки"));
    EXPECT_FALSE(addBrigade(db.dm(), 1, QStringLiteral("  ")));
}
