// The employer dialog against a created database: the employer number is the place in the list,
// the session gets the employer's details, the per-year view follows the employer, and the
// administrator's grid saves only rows that pass the checks.
#include "core/registry.h"
#include "core/session.h"
#include "app/signin/TF_Org.h"
#include "data/schema.h"

#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database from TestDb and a reset global session. The database already
// holds one employer, numbered 1, which is why adding two employers gives a list of three.
class EmployerDialog : public ::testing::Test {
protected:
    EmployerDialog() {
        // TF_Org reads and writes the global session, so the constructor and destructor both reset
        // it. This keeps the year, the user name and the chosen employer from carrying over
        // between tests.
        session() = Session{};
        Registry registry;
        writeRegistryDefaults(registry); // the base log the view creation writes to
    }
    ~EmployerDialog() override { session() = Session{}; }

    // Inserts an employer with bound parameters and pads both names with blanks, so the tests can
    // see the dialog trim them. The other fields derive from idn: idn 3 gives INN 4401000003, KPP
    // 440101003, idn_esn 13 and number 4203.
    void addEmployer(int idn, const QString& shortName) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            u.exec(QStringLiteral(
                       "insert into rabotodat (idn, naim_full, naim_short, inn, kpp, pfr, adress, "
                       "idn_esn, dolg_ruk, fio_ruk, dolg_buh, fio_buh, number, coderaion, type_nalog, "
                       "telefon, okato) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {idn, QStringLiteral("  Общество ") + shortName + QStringLiteral("  "),
                    u' ' + shortName + u' ', QStringLiteral("440100000%1").arg(idn),
                    QStringLiteral("44010100%1").arg(idn), QStringLiteral("044-013-00000%1").arg(idn),
                    QStringLiteral("156000, г. Кострома"), idn + 10, QStringLiteral("Директор"),
                    QStringLiteral("Иванов И. И."), QStringLiteral("Бухгалтер"),
                    QStringLiteral("Петрова П. П."), 4200 + idn, 13, 2, QStringLiteral("55-31-0%1").arg(idn),
                    QStringLiteral("3440100000%1").arg(idn)});
        }));
        // Besides its row, an employer has columns of its own in other tables, such as RAB3 and
        // BRIGADA3 for employer 3. This call makes sure those columns exist for idn, and a failure
        // stops the test.
        ASSERT_TRUE(schema::ensureEmployerColumns(db.dm(), idn));
    }

    int employerRows() {
        // Counts the rows directly in the database, apart from what the dialog's list or grid
        // shows.
        return int(db.dm().Temp.scalar(QStringLiteral("select count(*) from rabotodat")).toInt());
    }
    bool viewExists(const char* name) { return schema::tableExists(db.dm(), QString::fromLatin1(name)); }

    // Finds a child widget by object name. When the widget is absent, it records a failure naming
    // it and returns null.
    template <typename T> T* control(QWidget& dlg, const char* name) {
        T* w = dlg.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Opens the dialog as the program does, picks the entry at `position` and presses " Выбор".
    QString choose(int position) {
        TF_Org dlg(db.dm());
        // The spy counts employerChosen. The helper expects exactly one emission and returns that
        // emission's first argument, the chosen short name, or an empty string if nothing was
        // emitted.
        QSignalSpy chosen(&dlg, &TF_Org::employerChosen);
        dlg.show();
        control<QComboBox>(dlg, "Org")->setCurrentIndex(position);
        QTest::mouseClick(control<QPushButton>(dlg, "Btn_Choose"), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(chosen.size(), 1);
        return chosen.isEmpty() ? QString() : chosen.first().first().toString();
    }

    TestDb db;
};

} // namespace

// The employer number comes from the position in the list (position plus one), not from the
// entry's key. Enter in the list acts as the choose button.
TEST_F(EmployerDialog, TheEmployerNumberIsThePlaceInTheList) {
    addEmployer(2, QStringLiteral("ООО \"Вторая\""));
    addEmployer(3, QStringLiteral("ООО \"Третья\""));
    {
        TF_Org dlg(db.dm());
        dlg.show();
        auto* org = control<QComboBox>(dlg, "Org");
        // The list holds three entries: the employer the database starts with, plus the two added
        // ones.
        ASSERT_EQ(org->count(), 3);
        EXPECT_EQ(org->itemText(1), QStringLiteral("ООО \"Вторая\"")); // trimmed
        EXPECT_TRUE(org->font().bold());
        EXPECT_EQ(dlg.width(), 645);
        EXPECT_EQ(dlg.windowTitle(), QString(38, u' ') + QStringLiteral("Выбор организации для работы /  "
                                                                        "корректировка реквизитов"));
        // Enter in the list is " Выбор".
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        org->setFocus();
        org->setCurrentIndex(1);
        // Enter goes to the combo box itself. The dialog accepts it as a choice, and position 1
        // becomes CurrOrg 2.
        QTest::keyClick(org, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(session().CurrOrg, 2);
    }

    // The year forms part of the per-year view's name: year 2012 with employer 3 gives
    // PERSONAL_2012_3.
    session().CurrYear = QStringLiteral("2012");
    EXPECT_EQ(choose(2), QStringLiteral("ООО \"Третья\""));
    // s refers to the global session, so later checks through it see what each following choose
    // call did.
    const Session& s = session();
    EXPECT_EQ(s.CurrOrg, 3);
    EXPECT_EQ(s.CurrOrgCode, QStringLiteral("3"));
    EXPECT_EQ(s.Org.shortName, QStringLiteral("ООО \"Третья\""));
    // The full name is trimmed as well: the blanks that addEmployer put around it are gone.
    EXPECT_EQ(s.Org.fullName, QStringLiteral("Общество ООО \"Третья\""));
    EXPECT_EQ(s.Org.inn, QStringLiteral("4401000003"));
    EXPECT_EQ(s.Org.kpp, QStringLiteral("440101003"));
    EXPECT_EQ(s.Org.telefon, QStringLiteral("55-31-03"));
    EXPECT_EQ(s.Org.okato, QStringLiteral("34401000003"));
    // idnEsn 13 is idn + 10. codeRaion is the inserted constant 13, and number 4203 is 4200 + 3.
    EXPECT_EQ(s.Org.idnEsn, 13);
    EXPECT_EQ(s.Org.number, 4203);
    EXPECT_EQ(s.Org.codeRaion, 13);
    EXPECT_EQ(s.Org.typeNalog, 2);
    EXPECT_TRUE(viewExists("PERSONAL_2012_3"));

    // Another employer: the old view goes, the new one comes; the same again rebuilds it.
    EXPECT_EQ(choose(1), QStringLiteral("ООО \"Вторая\""));
    // Choosing another employer drops the previous employer's view and creates the new one.
    // Choosing the same employer again keeps the view, and none of this shows a message.
    EXPECT_EQ(s.CurrOrg, 2);
    EXPECT_FALSE(viewExists("PERSONAL_2012_3"));
    EXPECT_TRUE(viewExists("PERSONAL_2012_2"));
    choose(1);
    EXPECT_TRUE(viewExists("PERSONAL_2012_2"));
    EXPECT_EQ(db.dialogs().messages, QStringList());
}

// The keys here are 1, 4 and 7, yet position 2 still yields CurrOrg and CurrOrgCode 3, not 7. With
// year 2005, no per-year view is made for either choice.
TEST_F(EmployerDialog, NumbersFollowTheListWhateverTheKeysAndEarlyYearsHaveNoView) {
    addEmployer(4, QStringLiteral("Четвертая"));
    addEmployer(7, QStringLiteral("Седьмая"));
    session().CurrYear = QStringLiteral("2005");
    choose(2);
    EXPECT_EQ(session().CurrOrg, 3);
    EXPECT_EQ(session().CurrOrgCode, QStringLiteral("3"));
    EXPECT_FALSE(viewExists("PERSONAL_2005_3"));
    choose(0);
    EXPECT_EQ(session().CurrOrg, 1);
    EXPECT_FALSE(viewExists("PERSONAL_2005_1"));
}

TEST_F(EmployerDialog, AnUnreadableListEndsTheProgram) {
    // Closing the main connection before the dialog is built makes reading the employer list fail.
    // The dialog then shows one message, asks the program to quit, hides itself, and sets no
    // employer.
    db.dm().closeMain();
    TF_Org dlg(db.dm());
    dlg.show();
    // processEvents lets any queued work of the dialog run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(db.dialogs().messages,
              QStringList{
                  QStringLiteral("Не удалось подключиться к базе!\r\n Выход из программы -> нажмите Enter")});
    EXPECT_TRUE(dlg.mustQuit());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(session().CurrOrg, 0);
}

// The edit button is enabled only for the exact user name Admin. A different letter case, a
// trailing blank or an empty name all leave it disabled.
TEST_F(EmployerDialog, OnlyAdminCorrectsTheDetails) {
    const struct {
        const char* user;
        bool enabled;
    } cases[] = {{"Admin", true}, {"admin", false}, {"Admin ", false}, {"", false}};
    for (const auto& c : cases) {
        session().UserName = QString::fromUtf8(c.user);
        TF_Org dlg(db.dm());
        dlg.show();
        EXPECT_EQ(control<QPushButton>(dlg, "Btn_Edit")->isEnabled(), c.enabled) << c.user;
    }
}

// Insert offers the next number. Save refuses a row with a missing required field and a new number
// out of turn, one message per attempt, with the panel kept open. Only a row that passes every
// check is written.
TEST_F(EmployerDialog, TheGridSavesOnlyCompleteRowsAndNewEmployersInTurn) {
    addEmployer(2, QStringLiteral("Вторая"));
    session().UserName = QStringLiteral("Admin");
    TF_Org dlg(db.dm());
    dlg.show();
    QTest::mouseClick(control<QPushButton>(dlg, "Btn_Edit"), Qt::LeftButton);
    auto* panel = control<QWidget>(dlg, "Panel1");
    auto* grid = control<QTableWidget>(dlg, "DBGrid1");
    auto* finish = control<QPushButton>(dlg, "Btn_Finish");
    EXPECT_TRUE(panel->isVisible());
    // Opening the panel makes the dialog 260 high. A successful save closes the panel and brings
    // it back to 98.
    EXPECT_EQ(dlg.height(), 260);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("краткое наименование работодателя"));
    // The number column of existing rows cannot be edited.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable); // numbers stay

    // A new employer: the next number is offered; a row missing a required field is refused.
    grid->setFocus();
    // The largest number is 2, so Insert appends a row numbered 2 + 1 = 3.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("3"));
    // Typed texts go to the database as they are, never into the statement.
    const QString shortName = QStringLiteral("ООО \"Ромашка\" '; drop table rabotodat; --");
    // Only the required INN (index 3) is left empty, so the first save fails on that field alone.
    // Columns 1, 9 and 12 are empty too, but they are optional.
    const QStringList texts{QStringLiteral("3"),
                            QString(),
                            shortName,
                            QString(),
                            QStringLiteral("044-013-000009"),
                            QStringLiteral("156000, г. Кострома"),
                            QStringLiteral("1"),
                            QStringLiteral("Директор"),
                            QStringLiteral("Сидоров С. С."),
                            QString(),
                            QStringLiteral("Бухгалтер"),
                            QStringLiteral("Козлова К. К."),
                            QString()};
    for (int c = 0; c < texts.size(); ++c)
        grid->item(2, c)->setText(texts[c]);
    QTest::mouseClick(finish, Qt::LeftButton);
    EXPECT_EQ(db.dialogs().messages, QStringList{QStringLiteral("Не заполнено обязательное поле \"ИНН\".")});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(employerRows(), 2);

    // A number out of turn is refused too.
    grid->item(2, 3)->setText(QStringLiteral("4401099999"));
    // With INN filled, number 5 would skip 3 and 4, so the numbering rule refuses this attempt.
    // That adds a second message.
    grid->item(2, 0)->setText(QStringLiteral("5"));
    QTest::mouseClick(finish, Qt::LeftButton);
    EXPECT_EQ(db.dialogs().messages.size(), 2);
    EXPECT_TRUE(db.dialogs().messages.last().startsWith(QStringLiteral("Номер нового работодателя")));
    EXPECT_EQ(employerRows(), 2);

    // Number 3 passes: no new message appears, the panel closes and the row count becomes 3. The
    // short name, quotes and semicolons included, is stored exactly as typed.
    grid->item(2, 0)->setText(QStringLiteral("3"));
    QTest::mouseClick(finish, Qt::LeftButton);
    EXPECT_EQ(db.dialogs().messages.size(), 2);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(dlg.height(), 98);
    EXPECT_EQ(employerRows(), 3);
    EXPECT_EQ(
        db.dm().Temp.scalar(QStringLiteral("select naim_short from rabotodat where idn = 3")).toString(),
        shortName);
    // Saving a new employer also adds its per-employer columns, here RAB3 and BRIGADA3.
    EXPECT_TRUE(schema::columnExists(db.dm(), QStringLiteral("TABEL_RAB"), QStringLiteral("RAB3")));
    EXPECT_TRUE(schema::columnExists(db.dm(), QStringLiteral("PERSONAL"), QStringLiteral("BRIGADA3")));
    auto* org = control<QComboBox>(dlg, "Org");
    // The list is read again after the save, so the new employer shows at position 2.
    ASSERT_EQ(org->count(), 3); // the list is read again
    EXPECT_EQ(org->itemText(2), shortName);
}

// Moving the cursor to another row saves the row it left if that row passes the checks. A failing
// row shows its problem, the cursor returns to it, and the database keeps the old value.
TEST_F(EmployerDialog, AChangedRowIsSavedWhenTheCursorLeavesItIfComplete) {
    addEmployer(2, QStringLiteral("Вторая"));
    session().UserName = QStringLiteral("Admin");
    TF_Org dlg(db.dm());
    dlg.show();
    QTest::mouseClick(control<QPushButton>(dlg, "Btn_Edit"), Qt::LeftButton);
    auto* grid = control<QTableWidget>(dlg, "DBGrid1");
    const auto shortNameOf = [&](int idn) {
        return db.dm()
            .Temp.scalar(QStringLiteral("select naim_short from rabotodat where idn = ?"), {idn})
            .toString();
    };

    grid->setCurrentCell(1, 2);
    // The stored value is trimmed: the blanks before and after the name do not reach the database.
    grid->item(1, 2)->setText(QStringLiteral("  Вторая-бис "));
    grid->setCurrentCell(0, 2);
    EXPECT_EQ(shortNameOf(2), QStringLiteral("Вторая-бис"));

    grid->item(0, 8)->setText(QString()); // the director's name is required
    grid->setCurrentCell(1, 8);
    // The checks run after processEvents, so any queued reaction to the cell change has already
    // happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral("Не заполнено обязательное поле \"ФИО руководителя\".")});
    EXPECT_EQ(grid->currentRow(), 0); // back on the row that needs attention
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select fio_ruk from rabotodat where idn = 1")).toString(),
              QStringLiteral("Колобов Виталий Андреевич"));

    // Esc gives the changes up; an added row left empty disappears.
    QTest::keyClick(grid, Qt::Key_Escape);
    // After Esc, the cell shows the stored value again.
    EXPECT_EQ(grid->item(0, 8)->text(), QStringLiteral("Колобов Виталий Андреевич"));
    grid->setCurrentCell(1, 1);
    // Down on the last row appends an empty row. Finishing with that row left empty writes nothing
    // and shows no further message.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rowCount(), 3);
    QTest::mouseClick(control<QPushButton>(dlg, "Btn_Finish"), Qt::LeftButton);
    EXPECT_EQ(employerRows(), 2);
    EXPECT_EQ(db.dialogs().messages.size(), 1);
}

namespace {

// Opens the editor of a cell of the employer grid and types into it, as a user does: the text
// stays in the editor until the editor hands it over.
QLineEdit* typeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
    grid->setCurrentCell(row, column);
    // Opens the cell's editor instead of setting the item's text, so the item keeps its old value
    // until the editor commits.
    grid->editItem(grid->item(row, column));
    // The editor is looked up as the index widget of that cell. When it is not a QLineEdit, the
    // function returns null, and the callers assert against that.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
    if (editor)
        editor->setText(text);
    return editor;
}

} // namespace

// Choose must commit an open cell editor and save its row before accepting the choice. Year 2005
// keeps view creation out of the way.
TEST_F(EmployerDialog, ChoosingWhileARowIsBeingEditedSavesTheEditFirst) {
    addEmployer(2, QStringLiteral("Вторая"));
    session().UserName = QStringLiteral("Admin");
    session().CurrYear = QStringLiteral("2005"); // no per-year view to make
    const auto column = [&](const char* field, int idn) {
        return db.dm().Temp.scalar(QStringLiteral("select %1 from rabotodat where idn = ?").arg(QString::fromLatin1(field)), {idn})
            .toString();
    };
    {
        TF_Org dlg(db.dm());
        dlg.show();
        QTest::mouseClick(control<QPushButton>(dlg, "Btn_Edit"), Qt::LeftButton);
        auto* grid = control<QTableWidget>(dlg, "DBGrid1");
        ASSERT_NE(typeIntoCell(grid, 1, 8, QStringLiteral("Сидоров С. С.")), nullptr);
        control<QComboBox>(dlg, "Org")->setCurrentIndex(1);
        QTest::mouseClick(control<QPushButton>(dlg, "Btn_Choose"), Qt::LeftButton);
        // The typed name is in the database, so the editor's text was committed and saved before
        // the dialog accepted.
        EXPECT_EQ(column("fio_ruk", 2), QStringLiteral("Сидоров С. С.")) << "the edit is saved";
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(session().CurrOrg, 2);
        EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
    }
    {
        // An edit that cannot be saved keeps the dialog open on it, with the reason.
        TF_Org dlg(db.dm());
        dlg.show();
        QTest::mouseClick(control<QPushButton>(dlg, "Btn_Edit"), Qt::LeftButton);
        auto* grid = control<QTableWidget>(dlg, "DBGrid1");
        // Clearing the required director name in row 0's open editor makes that row fail. Choose
        // therefore keeps the dialog visible, shows the reason and leaves the stored name
        // unchanged.
        ASSERT_NE(typeIntoCell(grid, 0, 8, QString()), nullptr);
        QTest::mouseClick(control<QPushButton>(dlg, "Btn_Choose"), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(db.dialogs().messages,
                  QStringList{QStringLiteral("Не заполнено обязательное поле \"ФИО руководителя\".")});
        EXPECT_EQ(column("fio_ruk", 1), QStringLiteral("Колобов Виталий Андреевич"));
    }
}
