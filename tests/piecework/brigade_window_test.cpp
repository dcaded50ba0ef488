// The brigade window: adding and renaming through its editor, choosing with Enter, Esc asking
// first; the personnel page's choice goes through it once the piece-work subsystem is attached.
#include "piecework_fixture.h"

#include "personnel/brigade_choice.h"
#include "piecework/TF_Brig.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace piecework;

namespace {

// Fixture over PieceworkDb whose helper drives the modal brigade editor that editBrigade opens.
class BrigadeWindow : public PieceworkDb {
protected:
    // Types `name` into the editor the next click opens and saves it.
    static void answerEditor(const QString& name) {
        // singleShot(0) runs only once an event loop turns, which is the editor's own modal loop,
        // so answerEditor must be called before the call that opens and blocks on the editor.
        QTimer::singleShot(0, [name] {
            QWidget* editor = QApplication::activeModalWidget();
            // An ASSERT inside the lambda only returns from the lambda; the failure is still
            // recorded for the test.
            ASSERT_NE(editor, nullptr);
            editor->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(name);
            editor->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        });
    }
};

} // namespace

TEST_F(BrigadeWindow, AddsRenamesAndChooses) {
    // A brigade of employer 2 is added first, so employer 1's list below must leave it out and
    // hold two rows, not three.
    ASSERT_TRUE(addBrigade(db.dm(), 2, QStringLiteral("Чужая"))); // another employer's brigade
    TF_Brig edit(db.dm(), 1, TF_Brig::Mode::Edit);
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("  Справочник бригад - Редактирование"));
    // The name is typed with spaces around it; the stored name is expected trimmed, "Швеи".
    answerEditor(QStringLiteral(" Швеи "));
    // editBrigade(false) adds a new brigade; editBrigade(true) renames the current one.
    edit.editBrigade(false);
    answerEditor(QStringLiteral("Закройщики"));
    edit.editBrigade(false);
    std::vector<BrigadeRow> rows = employerBrigadeList(db.dm(), 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].naim, QStringLiteral("Швеи"));
    // nomer starts at 1 for the first brigade of employer 1, even with employer 2's brigade
    // already present.
    EXPECT_EQ(rows[0].nomer, 1);
    auto* grid = edit.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 1); // the brigade just added
    answerEditor(QStringLiteral("Раскройщики"));
    // The current row is still the brigade just added, rows[1], so it is the one renamed.
    edit.editBrigade(true);
    EXPECT_EQ(brigadeName(db.dm(), 1, rows[1].idn), QStringLiteral("Раскройщики"));
    // Enter in the editing mode chooses nothing.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(edit.chosen());

    TF_Brig choose(db.dm(), 1, TF_Brig::Mode::Choose);
    auto* list = choose.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    // In Choose mode Return on row 1 selects that brigade and accepts the dialog.
    list->setCurrentCell(1, 1);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(choose.chosen());
    EXPECT_EQ(choose.chosen()->idn, rows[1].idn);
    EXPECT_EQ(choose.result(), QDialog::Accepted);
}

TEST_F(BrigadeWindow, EscAsksAndTheChoiceStays) {
    ASSERT_TRUE(addBrigade(db.dm(), 1, QStringLiteral("Швеи")));
    TF_Brig w(db.dm(), 1, TF_Brig::Mode::Choose);
    // The window is shown so that Escape closing it can be observed through isVisible.
    w.show();
    // The first Escape is answered no and the window stays; the second is answered yes and closes
    // it with nothing chosen.
    db.dialogs().confirmAnswers = {false};
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(db.dialogs().questions.value(0), QStringLiteral("Желаете выйти без сохранения?"));
    db.dialogs().confirmAnswers = {true};
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.chosen());
}

TEST_F(BrigadeWindow, ThePersonnelChoiceUsesTheInstalledWindow) {
    int asked = 0;
    // The installed chooser returns employer × 100, so employer 3 giving 300 proves
    // BrigadeChoice::choose calls it once with the employer passed in.
    const BrigadeChooser previous = setBrigadeChooser([&](TDM&, int employer, QWidget*) {
        ++asked;
        return std::optional<int>(employer * 100);
    });
    EXPECT_EQ(BrigadeChoice::choose(db.dm(), 3, nullptr), 300);
    EXPECT_EQ(asked, 1);
    // The previous chooser is restored for later tests; the checks above are EXPECTs, which do not
    // abort, so this line is always reached.
    setBrigadeChooser(previous);
}
