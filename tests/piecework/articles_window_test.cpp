// The article window and the page "Артикулы-Тарифы" on the offscreen platform: a new article with
// a new product name (asked first), a planned change, and the page's list, sorting and current row.
#include "piecework_fixture.h"

#include "app/TF_Main.h"
#include "app/date_box.h"
#include "piecework/TF_Art.h"
#include "support/main_window_env.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace piecework;

namespace {

// Fixture over PieceworkDb that sets the session's current month to 3 before each test, so every
// TF_Art built in a test body sees March as its working month.
class ArticleWindow : public PieceworkDb {
protected:
    void SetUp() override {
        PieceworkDb::SetUp();
        session().CurrMonth = 3;
    }
    // Looks a child widget up by type and object name; a missing child records a non-fatal failure
    // naming it and returns nullptr, and callers dereference the result directly, so that message
    // is what tells which name was absent.
    template <class T> T* find(QWidget& w, const char* name) {
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

} // namespace

TEST_F(ArticleWindow, ANewArticleWithANewProductName) {
    // EditMode::New with id 0 loads no existing article; the dates below are the defaults the
    // window offers, the start being the first day of the session month.
    TF_Art w(db.dm(), EditMode::New, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Добавление нового элемента справочника"));
    EXPECT_EQ(find<DateBox>(w, "Start")->date(), QDate(2012, 3, 1));
    EXPECT_EQ(find<DateBox>(w, "Konec")->date(), QDate(2030, 12, 31));
    find<QComboBox>(w, "Naim")->setCurrentText(QStringLiteral("Жакет"));
    find<QComboBox>(w, "Oper")->setCurrentText(QStringLiteral("пошив"));
    // Comma decimal separators are typed as a user would; the saved values are compared with
    // dot-written rub("90.5") and rub("123.4567"), so the window must accept the comma form and
    // keep all four decimals of the rate.
    find<QLineEdit>(w, "Norm_min")->setText(QStringLiteral("90,5"));
    find<QLineEdit>(w, "Rasc1")->setText(QStringLiteral("123,4567"));
    find<QComboBox>(w, "Combo_Art_Sort")->setCurrentText(QStringLiteral("Швейное производство"));
    find<QComboBox>(w, "Combo_Art_Type")->setCurrentText(QStringLiteral("Пошив"));

    // confirmAnswers queues the replies the fake dialogs give to confirmations; one false declines
    // the question about the new product name, and the save must then write nothing.
    db.dialogs().confirmAnswers = {false};
    EXPECT_FALSE(w.save()); // the new name declined: nothing written
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from spr_artikul where parent<>1")).toInt(), 0);

    db.dialogs().confirmAnswers = {true};
    // With the question answered yes the same window saves; ASSERT stops here on failure because
    // every read below depends on the written row.
    ASSERT_TRUE(w.save());
    EXPECT_EQ(db.dialogs().questions.last(), QStringLiteral("Введено новое название изделия. Занести в Справочник?"));
    // Exactly one article in March 2012 also proves the declined first attempt left nothing
    // behind.
    const std::vector<Article> month = monthArticles(db.dm(), 2012, 3);
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(month[0].naim, QStringLiteral("Жакет"));
    EXPECT_EQ(month[0].rasc, rub("123.4567"));
    EXPECT_EQ(month[0].norma, rub("90.5"));
    // The two combo choices, "Швейное производство" and "Пошив", are expected to land as kGroup in
    // parent and kBonus in tp.
    EXPECT_EQ(month[0].parent, kGroup);
    EXPECT_EQ(month[0].tp, kBonus);
    // The article must point at the id the name got in NameList::Product, so the name is entered
    // into the list as part of the same save.
    EXPECT_EQ(month[0].idnNaim, *findName(db.dm(), NameList::Product, QStringLiteral("Жакет")));
}

TEST_F(ArticleWindow, APlannedChangeFromTheWindow) {
    // The fixture's article helper creates "Платье" at rate 2.5 and returns its id, which Planned
    // mode then opens.
    const int old = article(QStringLiteral("Платье"), "2.5");
    TF_Art w(db.dm(), EditMode::Planned, old);
    EXPECT_EQ(find<QComboBox>(w, "Naim")->currentText(), QStringLiteral("Платье"));
    // The stored rate is shown with four decimals, 2.5 as "2.5000".
    EXPECT_EQ(find<QLineEdit>(w, "Rasc1")->text(), QStringLiteral("2.5000"));
    // The new version starts on 1 April 2012; the old one is then expected to end the day before,
    // 31 March.
    find<DateBox>(w, "Start")->setDate(QDate(2012, 4, 1));
    find<QLineEdit>(w, "Rasc1")->setText(QStringLiteral("3"));
    db.dialogs().confirmAnswers = {true}; // the product name "Платье" is new to the list
    // The dialog messages are joined into the failure text so a refused save shows its reason.
    ASSERT_TRUE(w.save()) << db.dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(readArticle(db.dm(), old)->end, QDate(2012, 3, 31));
    const std::vector<Article> april = monthArticles(db.dm(), 2012, 4);
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].rasc, rub("3"));
    // data1 holds the planned period as year × 100 + month, 2012 and 4 giving 201204, the same
    // form plannedPeriod returns.
    EXPECT_EQ(april[0].data1, 201204);
}

TEST(ArticlesPage, ListsTheMonthSortsAndKeepsTheCurrentArticle) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    // March is chosen before the page is shown, so its grid should hold exactly
    // monthArticles(2012, 3).
    window.chooseMonth(3);
    QWidget* page = window.page(QStringLiteral("Артикулы-Тарифы"));
    ASSERT_NE(page, nullptr);
    window.pages()->setCurrentWidget(page);
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("Grid_Artikul"));
    ASSERT_NE(grid, nullptr);
    const std::vector<Article> month = monthArticles(*window.dm(), 2012, 3);
    // At least three articles are needed for the sort order and a current row at index 1 to mean
    // anything.
    ASSERT_GT(month.size(), 2u);
    EXPECT_EQ(grid->rowCount(), int(month.size()));
    // The article in row 1, column 0, is remembered to check it stays current after each sort
    // moves rows.
    grid->setCurrentCell(1, 1);
    const QString current = grid->item(1, 0)->text();
    // Reads column 4 of every row back as Money from its shown text; that is the column the header
    // clicks sort.
    auto rates = [&] {
        std::vector<Money> r;
        for (int i = 0; i < grid->rowCount(); ++i)
            r.push_back(Money::fromText(grid->item(i, 4)->text()));
        return r;
    };
    // Emitting sectionClicked runs the page's sort handler without a mouse event.
    emit grid->horizontalHeader()->sectionClicked(4);
    std::vector<Money> r = rates();
    // Reverse iterators make is_sorted check non-increasing order: the first click sorts
    // descending, the next one ascending.
    EXPECT_TRUE(std::is_sorted(r.rbegin(), r.rend())); // first descending
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), current);
    emit grid->horizontalHeader()->sectionClicked(4);
    r = rates();
    EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), current);
    EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("Lab_Art_Parent"))->text().isEmpty());

    // Typed Cyrillic letters find the first name that starts so; Space starts the search again.
    const QString target = month.back().naim;
    // Key_unknown with text sends only the character; the first letter goes lowercased and the
    // second as is, so the search must ignore case.
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, target.left(1).toLower(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, target.mid(1, 1), Qt::NoModifier);
    // The expected row is found by the same rule: the first row whose column 1, upper-cased,
    // starts with the two upper-cased letters.
    int first = 0;
    while (!grid->item(first, 1)->text().toUpper().startsWith(target.left(2).toUpper()))
        ++first;
    EXPECT_EQ(grid->currentRow(), first);
    // Space clears the typed prefix, so the next letter, the first of row 0's name, starts a fresh
    // search that lands on row 0.
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, grid->item(0, 1)->text().left(1), Qt::NoModifier);
    EXPECT_EQ(grid->currentRow(), 0);
}
