// The reference tables: the employers and contribution rates edited row by row (each change its
// own unit of work), the main reference page, and the page "Отчеты и статистика".
#include "admin/reference/reference_model.h"
#include "admin/reference/reference_store.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QComboBox>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both tables are looked up by their entry text; the rates are asked for with surrounding blanks.
const ReferenceTable& employers() { return *referenceTableFor(QStringLiteral("Организации")); }
const ReferenceTable& rates() { return *referenceTableFor(QStringLiteral(" Тарифы (ПФР, ФСС и т.п.) ")); }

// A linear scan compares each row's value in the named column as text, and returns the first
// matching row index or -1 when no row matches.
int rowOf(const fb::Table& table, const QString& column, const QString& value) {
    const int c = table.column(column);
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (table.rows[r][c].toString() == value)
            return int(r);
    return -1;
}

// The posted name is committed in its own unit. The later unit makes two writes and then fails, so
// both its writes roll back, while the earlier name survives.
TEST(ReferenceStore, EachPostedValueIsItsOwnUnitAndOutlivesAFailureElsewhere) {
    TestDb db;
    TDM& dm = db.dm();
    fb::Table read = readReference(dm, employers());
    ASSERT_FALSE(read.rows.empty());
    const int row = rowOf(read, QStringLiteral("IDN"), QStringLiteral("1"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(postReferenceValue(dm, employers(), read, row, QStringLiteral("NAIM_SHORT"), QStringLiteral("ООО \"Север\"")));

    // Another write fails afterwards: rolled back alone.
    EXPECT_FALSE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("update RABOTODAT set NAIM_SHORT='другое' where IDN=1"));
        u.exec(QStringLiteral("insert into NO_SUCH_TABLE values (1)"));
    }));
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select NAIM_SHORT from RABOTODAT where IDN=1")).toString(),
              QStringLiteral("ООО \"Север\""));

    // The employer's number is not edited here, and an unknown column is not either.
    EXPECT_FALSE(postReferenceValue(dm, employers(), read, row, QStringLiteral("IDN"), QStringLiteral("7")));
    EXPECT_FALSE(postReferenceValue(dm, employers(), read, row, QStringLiteral("IDN=1;--"), QStringLiteral("7")));
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from RABOTODAT where IDN=1")).toInt(), 1);

    // A value the column cannot take: refused with the rollback message, nothing changed.
    db.dialogs().messages.clear();
    EXPECT_FALSE(postReferenceValue(dm, employers(), read, row, QStringLiteral("IDN_ESN"), QStringLiteral("много")));
    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
}

// Row 3's STRAH goes up by one. Comparing every cell of every row, in read order, before and after
// shows that the update reached that one row alone, found by its whole key.
TEST(ReferenceStore, ARateRowIsFoundByItsWholeKey) {
    TestDb db;
    TDM& dm = db.dm();
    const fb::Table before = readReference(dm, rates());
    ASSERT_GT(before.rows.size(), 4u);
    const int row = 3;
    const int strah = before.column(QStringLiteral("STRAH"));
    const QString changed = QString::number(before.rows[row][strah].toInt() + 1);
    ASSERT_TRUE(postReferenceValue(dm, rates(), before, row, QStringLiteral("STRAH"), changed));
    const fb::Table after = readReference(dm, rates());
    ASSERT_EQ(after.rows.size(), before.rows.size());
    for (size_t r = 0; r < before.rows.size(); ++r)
        for (int c = 0; c < int(before.columns.size()); ++c) {
            const QString expected = int(r) == row && c == strah ? changed : before.rows[r][c].toString();
            EXPECT_EQ(after.rows[r][c].toString(), expected) << r << ' ' << before.columns[c].toStdString();
        }
}

// Only the employers and the rates map to tables; any other entry, and an empty text, give null.
TEST(ReferenceStore, OnlyTheTwoEntriesChooseATable) {
    EXPECT_EQ(employers().table, QStringLiteral("RABOTODAT"));
    EXPECT_EQ(rates().table, QStringLiteral("TYPE_STRAH"));
    EXPECT_EQ(referenceTableFor(QStringLiteral("Артикулы")), nullptr);
    EXPECT_EQ(referenceTableFor(QString()), nullptr);
}

// Each test gets a window connected to demo data; a failed connection prints the recorded dialog
// messages. count reads the first value of a query as an int.
class ReferencePagesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString(); }
    QWidget* page(const QString& name) { return env.window().page(name); }
    int count(const QString& sql) { return int(env.dm().Temp.scalar(sql).toInt()); }

    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
};

TEST_F(ReferencePagesTest, TheAdministratorsGridEditsTheEmployersAndLetsGoWhenLeft) {
    TF_Main& window = env.window();
    QWidget* admin = page(QStringLiteral("Администратор"));
    // The answer is queued before the page is shown, for the first input dialog that showing it
    // may raise.
    env.dialogs().inputAnswers = {QStringLiteral("58264720")};
    window.pages()->setCurrentWidget(admin);
    auto* inner = admin->findChild<QTabWidget*>(QStringLiteral("PageControl_Admin"));
    inner->setCurrentIndex(3);
    ASSERT_EQ(inner->tabText(3), QStringLiteral("Справочники"));
    auto* combo = admin->findChild<QComboBox*>(QStringLiteral("ComboBox_Spr"));
    auto* grid = admin->findChild<QTableView*>(QStringLiteral("DBGrid_Spr"));
    combo->setCurrentIndex(0);
    // setCurrentIndex alone does not emit textActivated, so the signal is emitted by hand to load
    // the table, as a user's choice would.
    emit combo->textActivated(combo->currentText());
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), count(QStringLiteral("select count(*) from RABOTODAT")));

    // The database column name sits in the header's UserRole, because the displayed titles are
    // Russian.
    int nameColumn = -1, idnColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == u"NAIM_SHORT")
            nameColumn = c;
        if (model->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == u"IDN")
            idnColumn = c;
    }
    ASSERT_GE(nameColumn, 0);
    // Under Russian titles, every column.
    EXPECT_EQ(model->headerData(nameColumn, Qt::Horizontal).toString(), QStringLiteral("краткое наименование работодателя"));
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_FALSE(model->headerData(c, Qt::Horizontal).toString().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << model->headerData(c, Qt::Horizontal).toString().toStdString();
    EXPECT_FALSE(model->flags(model->index(0, idnColumn)) & Qt::ItemIsEditable);
    // setData writes through at once, so reading the row back from the database sees the edit.
    ASSERT_TRUE(model->setData(model->index(0, nameColumn), QStringLiteral("Правка из сетки"), Qt::EditRole));
    const QString idn = model->index(0, idnColumn).data().toString();
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select NAIM_SHORT from RABOTODAT where IDN=") + idn).toString(),
              QStringLiteral("Правка из сетки"));

    // The rates; then a text that names no table keeps them.
    combo->setCurrentIndex(1);
    emit combo->textActivated(combo->currentText());
    EXPECT_EQ(model->rowCount(), count(QStringLiteral("select count(*) from TYPE_STRAH")));
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_FALSE(model->headerData(c, Qt::Horizontal).toString().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << model->headerData(c, Qt::Horizontal).toString().toStdString();
    // A text that maps to no table leaves the rates loaded.
    emit combo->textActivated(QStringLiteral("что-то ещё"));
    EXPECT_EQ(model->rowCount(), count(QStringLiteral("select count(*) from TYPE_STRAH")));

    // Leaving the reference tab clears the grid, releasing the rows.
    inner->setCurrentIndex(0);
    EXPECT_EQ(model->rowCount(), 0);
}

// Every reference of the main page shows its rows under Russian titles; the brigades are the
// employer's own, by the "№" the clerk types wherever a brigade is asked.
TEST_F(ReferencePagesTest, TheMainReferencePageShowsEachReferenceWithRussianTitles) {
    TF_Main& window = env.window();
    QWidget* refs = page(QStringLiteral("Справочники"));
    auto* combo = refs->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* grid = refs->findChild<QTableView*>(QStringLiteral("DBGrid_Ref"));
    auto* counter = refs->findChild<QLabel*>(QStringLiteral("Lab_RefCount"));
    ASSERT_TRUE(combo && grid && counter);
    // Shown, the page opens on the brigades.
    window.pages()->setCurrentWidget(refs);
    // Brigades are counted for employer 1; the page opens on them when shown.
    const int brigades = count(QStringLiteral("select count(*) from SPR_BRIG where RABOTODAT=1"));
    ASSERT_GE(brigades, 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Бригады (наим. фильтра)"));
    EXPECT_EQ(grid->model()->rowCount(), brigades);

    // Each entry gives its expected row count from the database and the title of its first column.
    // The articles counted are those whose group's parent is 1.
    const struct {
        const char* entry;
        int rows;
        const char* firstTitle;
    } cases[] = {
        {"Бригады (наим. фильтра)", brigades, "№"},
        {"Артикулы",
         count(QStringLiteral("select count(*) from SPR_ARTIKUL a join SPR_ARTIKUL g on g.IDN=a.PARENT where g.PARENT=1")),
         "идн"},
        {"Тарифы ПФР и ЕСН", count(QStringLiteral("select count(*) from TYPE_STRAH where GOD=2012")), "Группа"},
        {"Персонал (общий)", count(QStringLiteral("select count(*) from PERSONAL")), "идн"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_GT(c.rows, 0);
        // The text is set and the signal emitted, as a user's choice would do; the counter label
        // must then read "записей: " followed by the row count.
        combo->setCurrentText(QString::fromUtf8(c.entry));
        emit combo->textActivated(QString::fromUtf8(c.entry));
        QAbstractItemModel* model = grid->model();
        EXPECT_EQ(model->rowCount(), c.rows);
        EXPECT_EQ(counter->text(), QStringLiteral("записей: ") + QString::number(c.rows));
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.firstTitle));
        for (int col = 0; col < model->columnCount(); ++col) {
            const QString title = model->headerData(col, Qt::Horizontal).toString();
            EXPECT_FALSE(title.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << title.toStdString();
            // Every column of the first row must have a value, not a null string.
            EXPECT_FALSE(model->index(0, col).data().toString().isNull());
        }
    }
    // The brigade rows are the employer's, by number.
    combo->setCurrentIndex(0);
    emit combo->textActivated(combo->currentText());
    // The first cell of the first row is the smallest brigade number for employer 1, so the rows
    // are listed by number.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(),
              env.dm().Temp.scalar(QStringLiteral("select min(NOMER) from SPR_BRIG where RABOTODAT=1")).toString());
}

// The page lists what it can print: the program's own reports first, then the stored ones; Enter
// on a row prints it through the same command as its menu item or button.
TEST_F(ReferencePagesTest, TheReportsPageOffersWhatItPrintsWhileShown) {
    // A stored report is added before the page is first shown. It must appear after the program's
    // own four reports.
    env.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into REPORTS (IDN, NAME, NAME_FILE, INFO) values (1, 'a', 'a.ods', 'Численность по месяцам')"));
    });
    TF_Main& window = env.window();
    QWidget* reports = page(QStringLiteral("Отчеты и статистика"));
    auto* grid = reports->findChild<QTableView*>(QStringLiteral("DBGrid_Reports"));
    // The grid stays empty until the page is shown; the menu item both switches to the page and
    // fills it.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    window.menuAction(QStringLiteral("Отчеты и статистика"))->trigger();
    EXPECT_EQ(window.pages()->currentWidget(), reports);
    ASSERT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("описание"));
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << grid->model()->index(r, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Список именинников месяца (месяц - кнопками месяцев)"),
                                  QStringLiteral("Выработка по артикулам за месяц"),
                                  QStringLiteral("Шахматка ФИО-Артикул (выработка бригады за месяц)"),
                                  QStringLiteral("Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам"),
                                  QStringLiteral("Численность по месяцам")}));

    // Enter runs the row's command: the birthday list and the report by article ask for the
    // month as their menu item and button do; a stored report says it has no printing routine.
    const struct {
        int row;
        QString said;
    } cases[] = {
        {0, QStringLiteral("Сначала определитесь с месяцем данных!")},
        {1, QStringLiteral("Сначала определитесь с месяцем данных!")},
        {4, QStringLiteral("Для отчета \"Численность по месяцам\" программа печати не задана.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        env.dialogs().messages.clear();
        grid->setCurrentIndex(grid->model()->index(c.row, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(env.dialogs().messages, QStringList{c.said});
    }
    // With a month the report by article asks its question, as its menu item does.
    window.chooseMonth(3);
    env.dialogs().confirmAnswers = {false};
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(env.dialogs().questions.value(0), QStringLiteral("Сформировать отчет по артикулам за март 2012 года?"));

    // Leaving the page empties the grid again.
    window.pages()->setCurrentWidget(page(QStringLiteral("З/п персонала")));
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

} // namespace
