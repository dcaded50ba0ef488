// The timesheet window on a created database, driven as the office uses it: a month filled with
// the keyboard and read again in a new window, deleting by kind, a closed month, leaving.
#include "core/session.h"
#include "data/month_closing.h"
#include "payroll/timesheet/TF_Tabel.h"
#include "payroll/timesheet/timesheet_store.h"
#include "support/test_env.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace timesheet;

namespace {

// The personal row inserted in SetUp and the window both use this employee number.
constexpr int kIdn = 7;
const QString kPeriod = QStringLiteral("февраль 2012 год");
// The text must match the combo entry exactly, in the "code| description" form.
const QString kWorkItem = QStringLiteral("Я | Явка: работа в дневное время");

// session() is shared state, so each test starts from a fresh session set to February 2012 and
// organisation 1, with one employee row. TearDown resets the session so no values leak into later
// tests.
class TimesheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrMonth = 2;
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        // The surname is stored with a trailing blank; the window is expected to show the full
        // name trimmed.
        ASSERT_TRUE(db.dm().runUnit([](UnitOfWork& u) {
            u.exec(QStringLiteral("insert into personal(idn, fam, ima, otch) values(?, ?, ?, ?)"),
                   {kIdn, QStringLiteral("Петрова "), QStringLiteral("Анна"), QStringLiteral("Сергеевна")});
        }));
    }
    void TearDown() override { session() = Session(); }

    // The caller owns the shown window, and destroying the pointer at the end of a block ends that
    // window before the store is read again.
    std::unique_ptr<TF_Tabel> open() {
        auto window = std::make_unique<TF_Tabel>(db.dm(), kIdn, kPeriod);
        window->show();
        return window;
    }
    // Looks the widget up by object name and records a failure naming it when it is missing.
    template <class T> static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void chooseKind(QWidget& w, const QString& item) {
        auto* combo = child<QComboBox>(w, "Combo");
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        combo->setCurrentIndex(index);
    }
    // Return in the hours field is what adds an entry for the selected day and kind.
    static void enterHours(QWidget& w, int hours) {
        auto* field = child<QSpinBox>(w, "Hours");
        field->setValue(hours);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static QString text(QWidget& w, const char* label) { return child<QLabel>(w, label)->text(); }
    // The rows of a grid as "cell|cell|…".
    static QStringList rows(QAbstractItemModel* model) {
        QStringList result;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            // A row of three empty cells reads "||", which is how an empty summary grid appears.
            result << cells.join(u'|');
        }
        return result;
    }
    // SG1 collects attendance kinds and SG2 absences, as the assertions below show.
    static QStringList summary(QWidget& w, const char* name) {
        return rows(child<QTableWidget>(w, name)->model());
    }
    // The grid lists only the selected day's entries, as year|month|day|description|hours.
    static QStringList entries(QWidget& w) { return rows(child<QTableView>(w, "Tab")->model()); }
    // Reads the store directly, bypassing the window. For example, {14, 6, 8} is 8 hours of kind 6
    // on the 14th.
    std::vector<Entry> stored() { return monthEntries(db.dm(), kIdn, 2012, 2); }

    // Each test gets a created database. Its dialogs() records questions and messages and hands
    // out the queued confirm answers.
    TestDb db;
};

} // namespace

// The inner block closes the first window, so the store and a second window are checked only after
// it is gone.
TEST_F(TimesheetWindowTest, MonthFilledWithTheKeyboardAndReadAgain) {
    {
        auto window = open();
        TF_Tabel& w = *window;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Табель учета использования рабочего времени"));
        EXPECT_EQ(text(w, "Lab_FIO"), QStringLiteral("Петрова Анна Сергеевна"));
        EXPECT_EQ(text(w, "Lab_Mes"), kPeriod);
        EXPECT_EQ(text(w, "Lab_Data"), QStringLiteral("Выбрано 01 02 2012"));
        auto* cal = child<QCalendarWidget>(w, "Cal");
        EXPECT_EQ(cal->minimumDate(), QDate(2012, 2, 1));
        EXPECT_EQ(cal->maximumDate(), QDate(2012, 2, 29));
        auto* combo = child<QComboBox>(w, "Combo");
        EXPECT_EQ(combo->count(), 15);
        EXPECT_GE(combo->findText(kWorkItem), 0);
        EXPECT_TRUE(entries(w).isEmpty());
        // A summary grid with nothing to show still holds one blank row under its titles.
        EXPECT_EQ(summary(w, "SG1"), QStringList{"||"}) << "one empty row under the titles";
        EXPECT_EQ(summary(w, "SG2"), QStringList{"||"});
        const QStringList titles = {"наименование", "дни", "часы"};
        for (const char* grid : {"SG1", "SG2"})
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(child<QTableWidget>(w, grid)->horizontalHeaderItem(c)->text(), titles[c]);

        // Day by day: Enter in the hours adds, "Следующий день" moves on; at the 29th it stays.
        chooseKind(w, kWorkItem);
        auto* next = child<QPushButton>(w, "Btn_Next");
        // Each pass enters 8 hours, then moves on. The final click on the 29th stays there, so 29
        // days of 8 hours give 232.
        for (int day = 1; day <= 29; ++day) {
            EXPECT_EQ(text(w, "Lab_Data"), QStringLiteral("Выбрано %1 02 2012").arg(day, 2, 10, QChar(u'0')));
            enterHours(w, 8);
            next->click();
        }
        EXPECT_EQ(cal->selectedDate(), QDate(2012, 2, 29));
        // Only the selected day's entry is listed.
        EXPECT_EQ(entries(w), QStringList{"2012|2|29|Явка: работа в дневное время|8"});
        EXPECT_EQ(summary(w, "SG1"), QStringList{"Явка: работа в дневное время|29|232"});

        // The arrows step the hours. A day holds one kind of time: sick leave on the 29th, a day of
        // presence, is asked about; Cancel leaves the day, OK puts the sick leave in its place.
        auto* hours = child<QSpinBox>(w, "Hours");
        // Starting from 8: up, up, down leaves 9.
        QTest::keyClick(hours, Qt::Key_Up);
        QTest::keyClick(hours, Qt::Key_Up);
        QTest::keyClick(hours, Qt::Key_Down);
        EXPECT_EQ(hours->value(), 9);
        chooseKind(w, QStringLiteral("Б | Временная нетрудоспособность (больничный лист)"));
        // Answers are used in order: the first question gets Cancel, the second gets OK.
        db.dialogs().confirmAnswers = {false, true};
        QTest::keyClick(hours, Qt::Key_Return);
        const QString asked = QStringLiteral("На 29.02.2012 уже отмечено: «Явка: работа в дневное время», 8 ч.\nВ одном дне "
                                             "может быть только один вид времени. Заменить отметкой «Временная "
                                             "нетрудоспособность (больничный лист)», 9 ч.?");
        EXPECT_EQ(db.dialogs().questions, QStringList{asked});
        EXPECT_EQ(summary(w, "SG1"), QStringList{"Явка: работа в дневное время|29|232"});
        EXPECT_EQ(summary(w, "SG2"), QStringList{"||"});
        // With OK the presence on the 29th is replaced. Presence drops to 28 days and 224 hours,
        // and sick leave shows 1 day and 9 hours.
        QTest::keyClick(hours, Qt::Key_Return);
        EXPECT_EQ(db.dialogs().questions, (QStringList{asked, asked}));
        EXPECT_EQ(entries(w), QStringList{"2012|2|29|Временная нетрудоспособность (больничный лист)|9"});
        EXPECT_EQ(summary(w, "SG1"), QStringList{"Явка: работа в дневное время|28|224"});
        EXPECT_EQ(summary(w, "SG2"), QStringList{"Временная нетрудоспособность (больничный лист)|1|9"});
        // Cleared so that only questions raised by the exit button would show below.
        db.dialogs().questions.clear();
        child<QPushButton>(w, "Btn_Exit")->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(db.dialogs().questions.isEmpty()) << "\"Выйти (Esc)\" closes without asking";
    }
    // The store holds 28 work days and the one sick day. Card hours count only the 28 × 8 work
    // hours, not the 9 sick hours.
    EXPECT_EQ(stored().size(), 29u);
    EXPECT_EQ(cardHours(db.dm(), kIdn, 2012, 2), 28 * 8);

    // A new window starts on the 1st of the month and rebuilds both summaries from the store.
    auto window = open();
    EXPECT_EQ(entries(*window), QStringList{"2012|2|1|Явка: работа в дневное время|8"});
    EXPECT_EQ(summary(*window, "SG1"), QStringList{"Явка: работа в дневное время|28|224"});
    EXPECT_EQ(summary(*window, "SG2"), QStringList{"Временная нетрудоспособность (больничный лист)|1|9"});
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
}

TEST_F(TimesheetWindowTest, CalendarStaysInTheWorkingMonth) {
    auto window = open();
    auto* cal = child<QCalendarWidget>(*window, "Cal");
    // The calendar range is 1 to 29 February, so a March date cannot become the selection.
    cal->setSelectedDate(QDate(2012, 3, 5));
    EXPECT_EQ(cal->selectedDate().month(), 2);
    cal->setSelectedDate(QDate(2012, 2, 14));
    EXPECT_EQ(text(*window, "Lab_Data"), QStringLiteral("Выбрано 14 02 2012")) << "a new day reloads";
    chooseKind(*window, kWorkItem);
    enterHours(*window, 8);
    // The entry goes to the newly selected day, stored with key 6 for the work kind.
    EXPECT_EQ(stored(), (std::vector<Entry>{{14, 6, 8}}));
}

TEST_F(TimesheetWindowTest, DeleteTakesTheDaysEntriesOfTheChosenKind) {
    db.dm().runUnitOrThrow([&](UnitOfWork& u) {
        // Day 1 gets two work entries (8 and 4 hours) and one of kind 7; day 2 gets one work
        // entry.
        MonthWriter(u).write({kIdn, 2012, 2, 1}, {{1, 6, 8}, {1, 6, 4}, {1, 7, 2}, {2, 6, 8}});
    });
    auto window = open();
    EXPECT_EQ(entries(*window).size(), 3);
    chooseKind(*window, kWorkItem);
    // Delete removes every entry of the chosen kind on the selected day, here both work entries of
    // the 1st. Kind 7 and day 2 stay.
    QTest::keyClick(child<QTableView>(*window, "Tab"), Qt::Key_Delete);
    EXPECT_EQ(stored(), (std::vector<Entry>{{1, 7, 2}, {2, 6, 8}}));
    EXPECT_EQ(entries(*window), QStringList{"2012|2|1|Сверхурочная работа|2"});
    EXPECT_EQ(summary(*window, "SG1"),
              (QStringList{"Явка: работа в дневное время|1|8", "Сверхурочная работа|1|2"}));
}

TEST_F(TimesheetWindowTest, ClosedMonthTakesNoChange) {
    db.dm().runUnitOrThrow([&](UnitOfWork& u) {
        MonthWriter(u).write({kIdn, 2012, 2, 1}, {{1, 6, 8}});
    });
    const QString refused = QStringLiteral("Табель этого месяца закрыт для редактирования.");

    // Closed before the window opens: nothing to type, nothing to delete.
    ASSERT_TRUE(MonthClosing::writeRows(db.dm(), 2012, 2, 1, true));
    {
        auto window = open();
        auto* hours = child<QSpinBox>(*window, "Hours");
        EXPECT_FALSE(hours->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*window, "Btn_Add")->isEnabled());
        chooseKind(*window, kWorkItem);
        // All three write routes are tried: Return, a direct addEntry() that bypasses the disabled
        // button, and Delete. Exactly one refusal message is expected and the stored row is
        // unchanged.
        QTest::keyClick(hours, Qt::Key_Return);
        window->addEntry();
        QTest::keyClick(child<QTableView>(*window, "Tab"), Qt::Key_Delete);
        EXPECT_EQ(db.dialogs().messages, QStringList{refused});
        EXPECT_EQ(stored(), (std::vector<Entry>{{1, 6, 8}}));
    }

    // Closed by another workstation while the window is open: the next write finds it closed.
    ASSERT_TRUE(MonthClosing::writeRows(db.dm(), 2012, 2, 1, false));
    db.dialogs().messages.clear();
    auto window = open();
    auto* hours = child<QSpinBox>(*window, "Hours");
    ASSERT_TRUE(hours->isEnabled());
    // Closing after the window opened means only the write itself can find it closed.
    ASSERT_TRUE(MonthClosing::writeRows(db.dm(), 2012, 2, 1, true));
    chooseKind(*window, kWorkItem);
    enterHours(*window, 8);
    EXPECT_EQ(db.dialogs().messages, QStringList{refused});
    // After the refusal the window also disables the hours field.
    EXPECT_FALSE(hours->isEnabled());
    EXPECT_EQ(stored(), (std::vector<Entry>{{1, 6, 8}}));
}

TEST_F(TimesheetWindowTest, EscAsksEnterMovesOn) {
    auto window = open();
    window->activateWindow();
    // Key handling and focus checks need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* combo = child<QComboBox>(*window, "Combo");
    combo->setFocus();
    // Return in the kind list only moves focus to the hours field.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QSpinBox>(*window, "Hours"));
    EXPECT_TRUE(stored().empty()) << "Enter in the kind list adds nothing";

    // With no answer queued, the exit question is treated as Cancel.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(db.dialogs().questions, QStringList{"Желаете выйти без сохранения?"});
    EXPECT_TRUE(window->isVisible()) << "Cancel keeps the window";
    // OK is queued, so the second Esc closes the window.
    db.dialogs().confirmAnswers.push_back(true);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}
