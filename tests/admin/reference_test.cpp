// The reference tables: the employers and contribution rates edited row by row (each change its
// own unit of work), the main reference page, and the page "Отчеты и статистика".
#include "admin/reference/reference_model.h"
#include "admin/reference/reference_store.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const ReferenceTable& employers() { return *referenceTableFor(QStringLiteral("Организации")); }
const ReferenceTable& rates() { return *referenceTableFor(QStringLiteral(" Тарифы (ПФР, ФСС и т.п.) ")); }

int rowOf(const fb::Table& table, const QString& column, const QString& value) {
    const int c = table.column(column);
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (table.rows[r][c].toString() == value)
            return int(r);
    return -1;
}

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

TEST(ReferenceStore, OnlyTheTwoEntriesChooseATable) {
    EXPECT_EQ(employers().table, QStringLiteral("RABOTODAT"));
    EXPECT_EQ(rates().table, QStringLiteral("TYPE_STRAH"));
    EXPECT_EQ(referenceTableFor(QStringLiteral("Артикулы")), nullptr);
    EXPECT_EQ(referenceTableFor(QString()), nullptr);
}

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
    env.dialogs().inputAnswers = {QStringLiteral("58264720")};
    window.pages()->setCurrentWidget(admin);
    auto* inner = admin->findChild<QTabWidget*>(QStringLiteral("PageControl_Admin"));
    inner->setCurrentIndex(3);
    ASSERT_EQ(inner->tabText(3), QStringLiteral("Справочники"));
    auto* combo = admin->findChild<QComboBox*>(QStringLiteral("ComboBox_Spr"));
    auto* grid = admin->findChild<QTableView*>(QStringLiteral("DBGrid_Spr"));
    combo->setCurrentIndex(0);
    emit combo->textActivated(combo->currentText());
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), count(QStringLiteral("select count(*) from RABOTODAT")));

    int nameColumn = -1, idnColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == u"NAIM_SHORT")
            nameColumn = c;
        if (model->headerData(c, Qt::Horizontal).toString() == u"IDN")
            idnColumn = c;
    }
    ASSERT_GE(nameColumn, 0);
    EXPECT_FALSE(model->flags(model->index(0, idnColumn)) & Qt::ItemIsEditable);
    ASSERT_TRUE(model->setData(model->index(0, nameColumn), QStringLiteral("Правка из сетки"), Qt::EditRole));
    const QString idn = model->index(0, idnColumn).data().toString();
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select NAIM_SHORT from RABOTODAT where IDN=") + idn).toString(),
              QStringLiteral("Правка из сетки"));

    // The rates; then a text that names no table keeps them.
    combo->setCurrentIndex(1);
    emit combo->textActivated(combo->currentText());
    EXPECT_EQ(model->rowCount(), count(QStringLiteral("select count(*) from TYPE_STRAH")));
    emit combo->textActivated(QStringLiteral("что-то ещё"));
    EXPECT_EQ(model->rowCount(), count(QStringLiteral("select count(*) from TYPE_STRAH")));

    inner->setCurrentIndex(0);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ReferencePagesTest, TheMainReferencePageShowsTheBrigadeFilterNamesOnly) {
    env.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into SPR_UNIVER (IDN, VAL, DESCR, REFERENCE) values (9001, 'Бригада 1', 'фильтр', 5)"));
        u.exec(QStringLiteral("insert into SPR_UNIVER (IDN, VAL, DESCR, REFERENCE) values (9002, 'Бригада 2', 'фильтр', 5)"));
    });
    QWidget* refs = page(QStringLiteral("Справочники"));
    auto* combo = refs->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* grid = refs->findChild<QTableView*>(QStringLiteral("DBGrid_Ref"));
    const struct {
        const char* entry;
        int rows;
    } cases[] = {
        {"Бригады (наим. фильтра)", count(QStringLiteral("select count(*) from SPR_UNIVER where REFERENCE=5"))},
        {"Артикулы", 0},
        {"Тарифы ПФР и ЕСН", 0},
        {"Персонал (общий)", 0},
    };
    ASSERT_GE(cases[0].rows, 2);
    for (const auto& c : cases) {
        emit combo->textActivated(QString::fromUtf8(c.entry));
        EXPECT_EQ(grid->model()->rowCount(), c.rows) << c.entry;
    }
}

TEST_F(ReferencePagesTest, TheReportsPageListsTheDescriptionsWhileShown) {
    env.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into REPORTS (IDN, NAME, NAME_FILE, INFO) values (1, 'a', 'a.ods', 'Численность по месяцам')"));
        u.exec(QStringLiteral("insert into REPORTS (IDN, NAME, NAME_FILE, INFO) values (2, 'b', 'b.ods', 'Фонд оплаты труда')"));
    });
    TF_Main& window = env.window();
    QWidget* reports = page(QStringLiteral("Отчеты и статистика"));
    auto* grid = reports->findChild<QTableView*>(QStringLiteral("DBGrid_Reports"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    window.menuAction(QStringLiteral("Отчеты и статистика"))->trigger();
    EXPECT_EQ(window.pages()->currentWidget(), reports);
    ASSERT_EQ(grid->model()->rowCount(), count(QStringLiteral("select count(*) from REPORTS")));
    ASSERT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("описание"));
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << grid->model()->index(r, 0).data().toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Фонд оплаты труда"), QStringLiteral("Численность по месяцам")}));

    env.dialogs().messages.clear();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(env.dialogs().messages.isEmpty());

    window.pages()->setCurrentWidget(page(QStringLiteral("З/п персонала")));
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

} // namespace
