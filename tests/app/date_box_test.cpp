// The date entry every window shares: what typed text reads as, and the box as a clerk types into
// it and leaves it (offscreen, scripted dialogs).
#include "app/date_box.h"

#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Kind = TypedDate::Kind;

TEST(TypedDates, ReadAsTheCalendarHasThem) {
    const struct {
        const char* typed;
        Kind kind;
        QDate date;
    } cases[] = {
        {"05.03.1988", Kind::Date, QDate(1988, 3, 5)},
        {"05031988", Kind::Date, QDate(1988, 3, 5)},
        {" 05.03.1988 ", Kind::Date, QDate(1988, 3, 5)},
        {"5.3.1988", Kind::Date, QDate(1988, 3, 5)},
        {"29.02.2000", Kind::Date, QDate(2000, 2, 29)}, // divisible by 400: a leap year
        {"31.12.1899", Kind::Date, QDate(1899, 12, 31)},
        {"31.02.1980", Kind::NotADate, {}},
        {"29.02.1900", Kind::NotADate, {}}, // divisible by 100 only: no leap year
        {"29.02.2011", Kind::NotADate, {}},
        {"31.04.2012", Kind::NotADate, {}},
        {"00.01.2000", Kind::NotADate, {}},
        {"05.13.1988", Kind::NotADate, {}},
        {"05.03.88", Kind::NotADate, {}}, // the century is never guessed
        {"050388", Kind::NotADate, {}},
        {"0503198", Kind::NotADate, {}},
        {"05..1988", Kind::NotADate, {}},
        {"05.03.1988.", Kind::NotADate, {}},
        {"", Kind::Empty, {}},
        {"   ", Kind::Empty, {}},
    };
    for (const auto& c : cases) {
        const TypedDate t = readTypedDate(QString::fromLatin1(c.typed));
        EXPECT_EQ(t.kind, c.kind) << '"' << c.typed << '"';
        EXPECT_EQ(t.date, c.date) << '"' << c.typed << '"';
    }
}

TEST(TypedDates, ShownAsDayMonthYear) {
    EXPECT_EQ(dateBoxText(QDate(1988, 3, 5)), QStringLiteral("05.03.1988"));
    EXPECT_EQ(dateBoxText(QDate()), QString());
    EXPECT_EQ(notADateMessage(QStringLiteral(" 31.02.1980")),
              QStringLiteral("Такой даты нет: \"31.02.1980\".\r\n"
                             "Введите дату в виде дд.мм.гггг, например 05.03.1988 или 05031988."));
}

class DateBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Dialogs::install(&dialogs);
        auto* layout = new QVBoxLayout(&window);
        box = new DateBox(&window);
        next = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { Dialogs::install(previous); }

    // Types over whatever the box holds, as a clerk who selected it all.
    void typeInto(const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
    QDialog window;
    DateBox* box = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(DateBoxTest, TypedAndLeft) {
    const struct {
        const char* typed;
        QDate date;        // null: no date
        const char* shown; // after leaving
        bool refused;      // told, and the focus stays
    } cases[] = {
        {"05.03.1988", QDate(1988, 3, 5), "05.03.1988", false},
        {"05031988", QDate(1988, 3, 5), "05.03.1988", false},
        {"29.02.2000", QDate(2000, 2, 29), "29.02.2000", false},
        {"31.02.1980", QDate(), "31.02.1980", true},
        {"29.02.1900", QDate(), "29.02.1900", true},
        {"", QDate(), "", false},
        {"0a5-03x1988", QDate(1988, 3, 5), "05.03.1988", false}, // only digits and dots get in
    };
    for (const auto& c : cases) {
        box->setDate(QDate(1970, 10, 5));
        dialogs.messages.clear();
        typeInto(QString::fromLatin1(c.typed));
        if (QString::fromLatin1(c.typed).isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->date(), c.date) << c.typed;
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.typed;
        if (c.refused) {
            EXPECT_EQ(dialogs.messages, QStringList{notADateMessage(QString::fromLatin1(c.typed))})
                << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), box) << c.typed;
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), next) << c.typed;
        }
    }
}

TEST_F(DateBoxTest, WrongDateIsToldOnceThenLetsTheFocusGo) {
    typeInto(QStringLiteral("31.02.1980"));
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_EQ(dialogs.messages.size(), 1);
    ASSERT_EQ(QApplication::focusWidget(), box);
    // Leaving again unchanged (to the cancel button, say) is not held up a second time ...
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_FALSE(box->date().isValid());
    // ... but a window's checks before saving still refuse it, and say so.
    EXPECT_FALSE(box->checkTyped());
    EXPECT_EQ(dialogs.messages.size(), 2);
    // Mended, it is a date.
    typeInto(QStringLiteral("28.02.1980"));
    EXPECT_TRUE(box->checkTyped());
    EXPECT_EQ(box->date(), QDate(1980, 2, 28));
}

TEST_F(DateBoxTest, PickedFromTheCalendar) {
    box->setDate(QDate(2012, 5, 14));
    QAction* pick = box->findChild<QAction*>(QStringLiteral("PickDate"));
    ASSERT_NE(pick, nullptr);
    pick->trigger();
    auto* calendar = qobject_cast<QCalendarWidget*>(box->calendarPopup());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2012, 5, 14)) << "opens on the box's date";
    emit calendar->clicked(QDate(2012, 5, 3));
    EXPECT_EQ(box->text(), QStringLiteral("03.05.2012"));
    EXPECT_EQ(box->date(), QDate(2012, 5, 3));
    QTest::qWait(0);
    EXPECT_EQ(box->calendarPopup(), nullptr) << "closed once a day is picked";
}

// One signal for every change a clerk makes, typed or picked: a window that enables its save
// button on changes listens to changed() alone. The program's own setDate raises nothing, and a
// pick also finishes the entry as Return does.
TEST_F(DateBoxTest, ChangedFollowsTypingAndPickingButNotTheProgram) {
    QSignalSpy changed(box, &DateBox::changed);
    // What the box held each time it said the entry was finished.
    QStringList finishedWith;
    QObject::connect(box, &QLineEdit::editingFinished, box, [&] { finishedWith << box->text(); });
    // Counted from the click on the day: the calendar opening moves the focus, which is no edit.
    const auto pick = [&](const QDate& day) {
        box->findChild<QAction*>(QStringLiteral("PickDate"))->trigger();
        auto* calendar = qobject_cast<QCalendarWidget*>(box->calendarPopup());
        ASSERT_NE(calendar, nullptr);
        changed.clear();
        finishedWith.clear();
        emit calendar->clicked(day);
        QTest::qWait(0);
    };
    const struct {
        const char* step;
        std::function<void()> act;
        int changes;   // changed() raised by the step
        bool finishes; // editingFinished raised, the box holding the new text
    } steps[] = {
        {"set by the program", [this] { box->setDate(QDate(2012, 5, 14)); }, 0, false},
        {"picked", [&] { pick(QDate(2012, 5, 3)); }, 1, true},
        {"the same day picked again", [&] { pick(QDate(2012, 5, 3)); }, 0, true},
        {"typed", [this] { typeInto(QStringLiteral("07052012")); }, 8, false},
        {"emptied by the program", [this] { box->setDate(QDate()); }, 0, false},
        {"picked into the empty box", [&] { pick(QDate(2011, 1, 31)); }, 1, true},
    };
    for (const auto& s : steps) {
        changed.clear();
        finishedWith.clear();
        s.act();
        EXPECT_EQ(changed.count(), s.changes) << s.step;
        if (s.finishes) {
            ASSERT_FALSE(finishedWith.isEmpty()) << s.step;
            EXPECT_EQ(finishedWith.last(), box->text()) << s.step;
        } else {
            EXPECT_TRUE(finishedWith.isEmpty()) << s.step;
        }
    }
    EXPECT_EQ(box->date(), QDate(2011, 1, 31));
}

} // namespace
