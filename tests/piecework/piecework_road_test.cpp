// A month of output through the main window on the demo enterprise: Enter on "Сдельщики" opens
// "Выработка", a day typed and saved there, then the salary card opens with the piece-rate pay and
// norm hours of this employer's output.
#include "app/TF_Main.h"
#include "core/session.h"
#include "data/working_period.h"
#include "payroll/card/salary_card_store.h"
#include "piecework/article_store.h"
#include "piecework/output_store.h"
#include "payroll/card/salary_card.h"
#include "piecework/recalc_store.h"
#include "support/main_window_env.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `work` on the modal window the next key opens; reports whether one opened.
bool onNextModal(QWidget* target, int key, const std::function<void(QDialog&)>& work) {
    bool opened = false;
    // The zero-delay timer is queued before the key, so a modal opened with exec fires it from its
    // own event loop while keyClick is still blocked inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // No active modal when the timer fires means the key opened none, and opened stays false.
        if (!dialog)
            return;
        opened = true;
        work(*dialog);
        // If the work left the dialog open, rejecting it ends the modal loop so keyClick can
        // return; otherwise the test would hang there.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    QTest::keyClick(target, Qt::Key(key));
    // When no modal loop ran the timer, this gives it its turn before opened is read.
    QApplication::processEvents();
    return opened;
}

// Looks a child up by object name and type, with T defaulting to QLineEdit for the window's edit
// fields; a miss records a non-fatal failure naming the object and returns null.
template <class T = QLineEdit> T* child(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Reads one scalar as a double into Money and closes Temp for the next query. Counts go through it
// too, so a count of one compares equal to Money::fromRoubles(1).
Money sumOf(TDM& dm, const QString& sql, int idn) {
    const Money m = Money::fromDouble(dm.Temp.scalar(sql, {idn}).toDouble());
    dm.Temp.close();
    return m;
}

} // namespace

TEST(PieceworkRoad, OutputTypedInTheWindowIsTheSalaryCardsPieceRatePay) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(3);
    TDM& dm = *window.dm();
    // The lowest employee with March output for employer 1; zero means the demo has none, and the
    // assertion below stops the test.
    const int idn = int(dm.Temp.scalar(QStringLiteral("select min(idn) from sdelno where god=2012 and mes=3 and rab=1")).toInt());
    dm.Temp.close();
    ASSERT_GT(idn, 0);
    QWidget* page = window.page(QStringLiteral("Сдельщики"));
    ASSERT_NE(page, nullptr);
    window.pages()->setCurrentWidget(page);
    // The page's grid follows the Personal cursor, so Enter below opens the output of this
    // employee.
    ASSERT_TRUE(window.Personal().locate(QStringLiteral("IDN"), idn));
    auto* grid = child<QTableView>(*page, "DBGrid5");
    // The piece-work radio button must already be on for Enter on the grid to open the output
    // window.
    ASSERT_TRUE(child<QRadioButton>(*page, "RB_Sdelno")->isChecked());

    QString shownPay;
    // Enter on the grid opens "Выработка" modally; the lambda runs inside it, and its non-fatal
    // expectations still count toward the test.
    EXPECT_TRUE(onNextModal(grid, Qt::Key_Return, [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Выработка"));
        auto* article = child<QComboBox>(w, "Combo_Art");
        ASSERT_GT(article->count(), 0);
        // The first article the worker has output of this month.
        for (int i = 0; i < article->count(); ++i) {
            article->setCurrentIndex(i);
            if (child(w, "Itogo")->text() != u"0")
                break;
        }
        // v31 is the field of the 31st day. The comma decimal "2,5" is typed as a clerk would type
        // it.
        QLineEdit* day = child(w, "v31");
        day->setText(QStringLiteral("2,5"));
        // setText does not emit editingFinished, so the signal is raised by hand to let the window
        // reprice the day as if the clerk left the field.
        emit day->editingFinished();
        shownPay = child(w, "Sdel")->text();
        child<QPushButton>(w, "Bt_End")->click();
    }));
    EXPECT_FALSE(shownPay.isEmpty());
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();
    // Exactly one log row shows the Bt_End click saved the output once.
    EXPECT_EQ(sumOf(dm, QStringLiteral("select count(*) from sdelno_log where idn=? and god=2012 and mes=3"), idn),
              Money::fromRoubles(1));

    // The card of this employer takes the month's output: the pay and the norm hours.
    const Money pay = sumOf(dm, QStringLiteral("select sum(zp) from sdelno where idn=? and god=2012 and mes=3 and rab=1"), idn);
    // Pieces times the article norm gives seconds, and the card's norm hours are that over 3600;
    // for example 10 pieces at a norm of 360 give 3600 seconds, which is 1 hour.
    const Money seconds = sumOf(dm, QStringLiteral("select sum(s.vsego * a.norma) from sdelno s join spr_artikul a"
                                                   " on a.idn=s.art where s.idn=? and s.god=2012 and s.mes=3 and s.rab=1"),
                                idn);
    // The card key is employee, year, month and employer, in that order.
    OpenedCard opened = openSalaryCard(dm, {idn, 2012, 3, 1});
    EXPECT_EQ(opened.card.Sdelno, pay);
    EXPECT_EQ(opened.card.Normohours, seconds.times(1.0 / 3600.0));
}

TEST(PieceworkRoad, ThePageNarrowsTheListToABrigadeAndChoosesTheArticleGroup) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(3);
    // A group listed before the one the production card starts with.
    TDM& dm = *window.dm();
    // Finds the first unused group id from 2 upward. It must stay below the starting group so the
    // inserted group is listed first.
    int earlier = 2;
    while (dm.Temp.scalar(QStringLiteral("select count(*) from spr_artikul where idn=?"), {earlier}).toInt() > 0)
        ++earlier;
    dm.Temp.close();
    ASSERT_LT(earlier, piecework::kStartingArticleGroup);
    ASSERT_TRUE(dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(?, ?, 1)"),
               {earlier, QStringLiteral("Трикотаж")});
    }));
    QWidget* page = window.page(QStringLiteral("Сдельщики"));
    ASSERT_NE(page, nullptr);
    window.pages()->setCurrentWidget(page);
    // The unfiltered row count, used below to show the brigade filter narrows the list and that
    // "Все" restores it.
    const int everyone = window.Personal().rowCount();
    auto* brigades = child<QComboBox>(*page, "Combo_Brig");
    ASSERT_GT(brigades->count(), 1);
    EXPECT_EQ(brigades->itemText(0), QStringLiteral("Все, # 0"));
    brigades->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the pick is signalled by hand as a user choice
    // would be.
    emit brigades->activated(1);
    // Items read "name, # N", and the part after "# " is the brigade number the session filter
    // stores.
    const QString brigade = brigades->itemText(1).section(QStringLiteral("# "), 1);
    EXPECT_EQ(session().BrigFilter, brigade);
    const int members = window.Personal().rowCount();
    EXPECT_GT(members, 0);
    EXPECT_LT(members, everyone);
    const int inBrigade = int(dm.Temp.scalar(QStringLiteral("select count(*) from personal_2012_1 where brigada=?"),
                                             {brigade.toInt()}).toInt());
    dm.Temp.close();
    EXPECT_EQ(members, inBrigade);
    brigades->setCurrentIndex(0);
    emit brigades->activated(0);
    EXPECT_EQ(window.Personal().rowCount(), everyone);

    // The group box shows the group the production card offers articles of (it once showed the
    // first group listed while the card used 550).
    auto* groups = child<QComboBox>(*page, "Combo_Art_Work");
    ASSERT_GT(groups->count(), 1);
    // The inserted group has the lowest id, so it is item 0 while the selection stays on group
    // 550.
    EXPECT_EQ(groups->itemText(0), QStringLiteral("Трикотаж"));
    EXPECT_EQ(piecework::currentArticleGroup(), 550);
    EXPECT_EQ(groups->currentText(), piecework::nameOf(dm, piecework::NameList::Group, 550));
    EXPECT_EQ(groups->currentData().toInt(), 550);
    dm.Temp.close();
    // Another group chosen is the one the card uses.
    groups->setCurrentIndex(0);
    emit groups->activated(0);
    EXPECT_EQ(piecework::currentArticleGroup(), earlier);
    // currentArticleGroup is shared across tests, so it is put back to the starting group here.
    piecework::currentArticleGroup() = piecework::kStartingArticleGroup;
}

TEST(PieceworkRoad, TheOutputLogPageFindsTheEmployeesSaves) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(3);
    TDM& dm = *window.dm();
    const int idn = int(dm.Temp.scalar(QStringLiteral("select min(idn) from sdelno where god=2012 and mes=3 and rab=1")).toInt());
    const int art = int(dm.Temp.scalar(QStringLiteral("select min(art) from sdelno where idn=? and god=2012 and mes=3 and rab=1"), {idn}).toInt());
    dm.Temp.close();
    const piecework::OutputKey key{idn, 2012, 3, 1, art};
    const piecework::OutputCard card = *piecework::readOutput(dm, key);
    // Two saves of the same card make two log rows for this employee, month and article.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(piecework::saveOutput(dm, key, card, QStringLiteral("ws1"), QDateTime::currentDateTime()),
                  MonthWrite::Written);
    QWidget* page = window.page(QStringLiteral("Лог введения выработки"));
    ASSERT_NE(page, nullptr);
    window.pages()->setCurrentWidget(page);
    ASSERT_TRUE(window.Personal().locate(QStringLiteral("IDN"), idn));
    // Log_mes counts months from zero, so index 2 is March.
    EXPECT_EQ(child<QComboBox>(*page, "Log_mes")->currentIndex(), 2); // the working month
    child<QPushButton>(*page, "Button7")->click();
    auto* grid = child<QTableWidget>(*page, "Log_grid");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("ws1"));
    // Column 4 holds the first day of the month, and its cell shows that day's pieces as the store
    // formats them.
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->item(0, 4)->text(), piecework::piecesText(card.days[0]));
    // Another month: nothing saved there.
    child<QComboBox>(*page, "Log_mes")->setCurrentIndex(5);
    child<QPushButton>(*page, "Button7")->click();
    EXPECT_EQ(grid->rowCount(), 0);

    // "все" months and articles: every row says which month and article it is of (they once
    // showed only the author, the time and the days).
    auto* articles = child<QComboBox>(*page, "Log_art");
    // findData must be past item 0, which stands for all articles.
    const int articleItem = articles->findData(art);
    ASSERT_GT(articleItem, 0);
    const QString articleText = articles->itemText(articleItem);
    // Index 12, after the twelve months, is the "все" entry.
    child<QComboBox>(*page, "Log_mes")->setCurrentIndex(12);
    ASSERT_EQ(child<QComboBox>(*page, "Log_mes")->currentText(), QStringLiteral("все"));
    articles->setCurrentIndex(0);
    child<QPushButton>(*page, "Button7")->click();
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("месяц"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("артикул"));
    const int all = int(dm.Temp.scalar(QStringLiteral("select count(*) from sdelno_log where idn=? and god=2012 and rab=1"),
                                       {idn}).toInt());
    dm.Temp.close();
    // With every month and article chosen, the grid lists each of this employee's log rows of the
    // year for employer 1.
    ASSERT_EQ(grid->rowCount(), all);
    int ours = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        EXPECT_FALSE(grid->item(r, 2)->text().isEmpty()) << r;
        EXPECT_FALSE(grid->item(r, 3)->text().isEmpty()) << r;
        if (grid->item(r, 0)->text() == u"ws1") {
            ++ours;
            EXPECT_EQ(grid->item(r, 2)->text(), monthName(3));
            EXPECT_EQ(grid->item(r, 3)->text(), articleText);
        }
    }
    // Only the two saves made above are counted by author, so the demo data is taken to have no
    // other ws1 rows.
    EXPECT_EQ(ours, 2);
}

TEST(PieceworkRoad, TheServiceMenuRecalculatesTheMonth) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(3);
    TDM& dm = *window.dm();
    const int rows = int(dm.Temp.scalar(QStringLiteral("select count(*) from sdelno where god=2012 and mes=3 and rab=1")).toInt());
    dm.Temp.close();
    ScriptedDialogs& dialogs = env.dialogs();
    dialogs.messages.clear();
    // The recalculation reports a single message, which begins with the summary for the month's
    // row count.
    window.menuAction(QStringLiteral("Перерасчет ЗП сдельщиков"))->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(piecework::recalcSummary(2012, 3, rows))) << dialogs.messages[0].toStdString();

    // The scripted yes answers the confirmation this second menu item asks for.
    dialogs.confirmAnswers = {true};
    window.menuAction(QStringLiteral("Перерасчет Сдельной Премии, Премии за отс. б/л и Нормочасов"))->trigger();
    EXPECT_TRUE(dialogs.questions.last().startsWith(QStringLiteral("Пересчитать Составную(сдельную) Премию по всем за ")));
    // The earlier summary is still held, so two messages means this recalculation added exactly
    // one.
    ASSERT_EQ(dialogs.messages.size(), 2);
    // Every worker's stored norm hours are what the salary card computes from the output.
    const fb::Table cards = dm.Temp.fetchAll(QStringLiteral(
        "select k.idn, k.normohours from zp_karta k where k.god=2012 and k.mes=3 and k.rabotodat=1"
        " and exists (select 1 from sdelno s where s.idn=k.idn and s.god=2012 and s.mes=3 and s.rab=1 and s.zp>0)"));
    dm.Temp.close();
    ASSERT_FALSE(cards.rows.empty());
    for (const fb::Row& r : cards.rows) {
        const OpenedCard opened = openSalaryCard(dm, {int(r[0].toInt()), 2012, 3, 1});
        // The stored norm hours are compared with the card's value rounded to kopecks, which is
        // how the register holds it.
        EXPECT_EQ(Money::fromDouble(r[1].toDouble()), card::kopecks(opened.card.Normohours)) << r[0].toInt();
    }
}
