// The payroll page of the main window on a demo enterprise: what the page holds, Enter opening
// the month's social-tax card (the month check, the rights message, the employee context, the
// address and health-care choices), F5, the accounting group of F6, the questions of F9 to F11,
// the incremental search keys and the tool bar.
#include "payroll/payroll_page/payroll_page.h"

#include "app/TF_Main.h"
#include "app/money_box.h"
#include "payroll/card/salary_card_opener.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "data/schema.h"
#include "personnel/kladr/TF_Kladr.h"
#include "core/session.h"
#include "data/year_view.h"
#include "support/main_window_env.h"
#include "taxes/esn_card/TF_Esn2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text compared with the message shown to a user without editing rights; Enter still opens the
// card after it.
const QString kNoRights = QStringLiteral("У Вас нет прав на изменение данных!");

// Runs `work` on the modal window the next key opens and closes it; reports whether one opened.
void onModal(bool* opened, std::function<void(QDialog&)> work) {
    *opened = false;
    // The work is copied into the timer because onModal returns before the timer fires; opened is
    // written through the pointer, which must outlive the timer, as enter() ensures by processing
    // events before it returns. Only the timer is armed here: the caller presses the key
    // afterwards.
    QTimer::singleShot(0, [opened, work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *opened = true;
        work(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

class PayrollPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        attachPayrollPage(*window); // the window attached it already: this must not add a second set
        ASSERT_TRUE(env.connect()) << dialogs.messages.join(u'|').toStdString();
        // With this user Enter shows no rights message; the test that switches to "Buh" expects
        // kNoRights.
        session().UserName = QStringLiteral("Kadry");
        payroll = window->findChild<PayrollPage*>();
        ASSERT_NE(payroll, nullptr);
        page = window->page(QStringLiteral("З/п персонала"));
        ASSERT_NE(page, nullptr);
        window->pages()->setCurrentWidget(page);
        grid = page->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(window->Personal().rowCount(), 3);
        // The tests work on the third row, so the personnel list set to row 0 in the address test
        // can stand on a different person.
        window->Personal().setCurrentRow(2);
        // Messages from connecting are cleared so each test sees only its own.
        dialogs.messages.clear();
    }

    TDM& dm() { return *window->dm(); }
    int currentIdn() { return int(window->Personal().field(QStringLiteral("IDN")).toInt()); }
    QString group(int idn) {
        // Reads the group from the database rather than the list, so F6's write is seen without a
        // refresh.
        const QString g =
            dm().Temp.scalar(QStringLiteral("select gr_buh from personal where idn=?"), {idn}).toString();
        dm().Temp.close();
        return g;
    }
    QAction* tool(const char* name) {
        auto* action = page->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // Enter on the list; the title of the modal window it opened, or nothing.
    std::optional<QString> enter(std::function<void(QDialog&)> work = {}) {
        bool opened = false;
        QString title;
        onModal(&opened, [&](QDialog& d) {
            title = d.windowTitle();
            if (work)
                work(d);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QApplication::processEvents(); // a timer that found no window is spent
        // An empty optional means no modal window opened, which is not the same as a window with
        // an empty title.
        return opened ? std::optional<QString>(title) : std::nullopt;
    }

    MainWindowEnv env{MainWindowEnv::Data::Demo};
    TF_Main* window = &env.window();
    ScriptedDialogs& dialogs = env.dialogs();
    PayrollPage* payroll = nullptr;
    QWidget* page = nullptr;
    QTableView* grid = nullptr;
};

const QString kCardTitle =
    QStringLiteral(" Индивид. карточка учета сумм выплат и иных вознаграждений, ЕСН и налогового вычета");

} // namespace

TEST_F(PayrollPageTest, WhatThePageHolds) {
    QStringList captions;
    for (QLabel* label : page->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"янв", "февр", "март", "апр", "май", "июнь", "июль", "авг", "сент", "окт",
                                "нояб", "дек", "труд.", "нак.", "ПФР за год (страх)", "ПФР за год (накопит)"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    for (const char* name : {"ST1", "ST12", "ST_TR", "ST_NAK", "PFR1", "PFR2"})
        EXPECT_TRUE(page->findChild<QLineEdit*>(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("Lab_Gr_Buh")));
    auto* period = page->findChild<QComboBox*>(QStringLiteral("Combo_Per_PFR"));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->toolTip(), QStringLiteral("Рабочий период для ввода стажа"));
    // The period box is expected to offer exactly six entries.
    EXPECT_EQ(period->count(), 6);
    EXPECT_TRUE(grid->font().bold());

    auto* tools = page->findChild<QToolBar*>(QStringLiteral("ToolBar_ZP"));
    ASSERT_NE(tools, nullptr);
    QStringList buttons;
    for (QAction* a : tools->actions())
        buttons << a->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Обновить"), QStringLiteral("Ведомость"),
                                    QStringLiteral("Инд. карта ЕСН"), QStringLiteral("2-НДФЛ"),
                                    QStringLiteral("1-НДФЛ"), QStringLiteral("Справка У-1"),
                                    QStringLiteral("Расчет Б/л"), QStringLiteral("Справка У-2")}));
    EXPECT_EQ(tool("Btn_U1")->toolTip(), QStringLiteral("При обычном увольнении"));
    EXPECT_EQ(tool("Btn_U2")->toolTip(), QStringLiteral("При закрытии предприятия"));

    // Shown again, the page hands the focus to the list.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Moving to another page and back makes the payroll page shown again, which must give the list
    // the focus.
    window->pages()->setCurrentIndex(2);
    window->pages()->setCurrentWidget(page);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(PayrollPageTest, EnterWithoutAMonthOpensNothing) {
    // No month is chosen in this test; the sentinel 4242 shows Enter stopped before it set the
    // current employee.
    session().CurrEmployee = 4242;
    EXPECT_FALSE(enter());
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Сначала определитесь с месяцем данных!")});
    EXPECT_EQ(session().CurrEmployee, 4242);
}

TEST_F(PayrollPageTest, EnterOpensTheMonthsCardThatSavesTheMonth) {
    window->chooseMonth(3);
    const int idn = currentIdn();
    const QString fio = window->Personal().field(QStringLiteral("FAM")).toString().trimmed() + u' ' +
                        window->Personal().field(QStringLiteral("IMA")).toString().trimmed() + u' ' +
                        window->Personal().field(QStringLiteral("OTCH")).toString().trimmed();
    QString shownFio, period;
    const auto title = enter([&](QDialog& card) {
        shownFio = card.findChild<QLabel*>(QStringLiteral("FIO"))->text();
        period = card.findChild<QLabel*>(QStringLiteral("Mesac"))->text();
        // The typed gross must reach both the esn row for month 3 and the page's ST3 figure after
        // the save.
        card.findChild<QLineEdit*>(QStringLiteral("Vsego"))->setText(QStringLiteral("12345.67"));
        card.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
    });
    ASSERT_TRUE(title);
    EXPECT_EQ(*title, kCardTitle);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    EXPECT_EQ(session().CurrEmployee, idn);
    EXPECT_EQ(shownFio, fio);
    // The card's period label must match the text of the main window's first panel.
    EXPECT_EQ(period, window->panel(0));
    EXPECT_EQ(
        dm().Temp.scalar(QStringLiteral("select vsego from esn where idn=? and god=2012 and mes=3"), {idn})
            .toDouble(),
        12345.67);
    dm().Temp.close();
    // The list was refreshed: the month's total beside it is the saved one.
    EXPECT_EQ(currentIdn(), idn);
    EXPECT_TRUE(
        page->findChild<QLineEdit*>(QStringLiteral("ST3"))->text().startsWith(QStringLiteral("12345.67")))
        << page->findChild<QLineEdit*>(QStringLiteral("ST3"))->text().toStdString();

    // The personnel office's context of the employee was prepared.
    ASSERT_TRUE(payroll->employeeContext());
    EXPECT_EQ(payroll->employeeContext()->idn, idn);
    // The context is prepared for correcting an existing person, with that person's surname and
    // birth date from the list.
    EXPECT_EQ(payroll->employeeContext()->mode, TF_Pers::Mode::Correcting);
    EXPECT_EQ(payroll->employeeContext()->person.fam,
              window->Personal().field(QStringLiteral("FAM")).toString().trimmed());
    EXPECT_EQ(payroll->employeeContext()->person.dateRoj,
              window->Personal().field(QStringLiteral("DATE_ROJ")).toDate());
}

TEST_F(PayrollPageTest, OtherUsersAreToldAndTheCardOpensAllTheSame) {
    window->chooseMonth(3);
    // A user without editing rights is told so, the card opens all the same, and no employee
    // context is prepared.
    session().UserName = QStringLiteral("Buh");
    const auto title = enter();
    ASSERT_TRUE(title);
    EXPECT_EQ(*title, kCardTitle);
    EXPECT_EQ(dialogs.messages, QStringList{kNoRights});
    EXPECT_FALSE(payroll->employeeContext());
}

TEST_F(PayrollPageTest, AddressChoiceOpensTheClassifierForThatEmployeeAndHealthCareItsCard) {
    window->chooseMonth(3);
    // The folder is created first, then the address database at the configured path.
    QDir().mkpath(QFileInfo(configuredKladrPath()).absolutePath());
    schema::createKladrDatabase(configuredKladrPath(), dbCredentials());
    // The personnel list stands on another person than the payroll list.
    window->Kadry().setCurrentRow(0);
    const int other = int(window->Kadry().field(QStringLiteral("IDN")).toInt());
    ASSERT_NE(other, currentIdn());
    const auto addressOf = [this](int idn) {
        const QString a = dm().Temp.scalar(QStringLiteral("select ad_pfr from adresses where idn=?"), {idn}).toString();
        dm().Temp.close();
        return a;
    };
    const QString otherBefore = addressOf(other);
    QAction* address = window->menuAction(QStringLiteral("Из ЗП - адрес проживания"));
    ASSERT_NE(address, nullptr);
    // With the address choice checked, Enter opens the address classifier instead of the
    // social-tax card.
    address->trigger();
    ASSERT_TRUE(address->isChecked());
    const auto title = enter([](QDialog& d) {
        auto& classifier = static_cast<TF_Kladr&>(d);
        auto* house = classifier.findChild<QLineEdit*>(QStringLiteral("Dom"));
        house->setText(QStringLiteral("7"));
        classifier.leave(house);
        classifier.save();
    });
    ASSERT_TRUE(title);
    EXPECT_EQ(*title, QStringLiteral("Классификатор адресов"));
    EXPECT_EQ(session().CurrEmployee, currentIdn());
    // The stored address has ten comma-separated parts with only the eighth, the house, filled;
    // the other employee's address stays as it was.
    EXPECT_EQ(addressOf(currentIdn()), QStringLiteral(",,,,,,,7,,"));
    EXPECT_EQ(addressOf(other), otherBefore);

    // Triggered again, the choice is unchecked, so Enter goes back to the card chosen by the
    // installation kind.
    address->trigger();
    dialogs.messages.clear();
    // For the health-care installation Enter opens a window titled "-", and a user without rights
    // still gets kNoRights.
    session().InstallKind = QStringLiteral("Здравоохранение");
    session().UserName = QStringLiteral("Buh");
    const auto healthCareTitle = enter();
    ASSERT_TRUE(healthCareTitle);
    EXPECT_EQ(*healthCareTitle, QStringLiteral("-")) << "the health-care card";
    EXPECT_EQ(dialogs.messages, QStringList{kNoRights});

    dialogs.messages.clear();
    session().InstallKind = QStringLiteral("Прочая");
    // For this installation kind Enter opens nothing and says nothing.
    EXPECT_FALSE(enter());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PayrollPageTest, F6ChangesTheAccountingGroup) {
    const int idn = currentIdn();
    const struct {
        std::optional<QString> answer;
        const char* stored;
    } cases[] = {
        {QStringLiteral(" 25/1 "), "25/1"},
        {std::nullopt, "25/1"}, // Cancel writes the current group back
        {QString(), ""},        // an empty answer empties it
        {QStringLiteral("2\"0'"), "2\"0'"},
    };
    for (const auto& c : cases) {
        // Refreshing makes the current row show the stored group, so "before" is what the last
        // case left.
        window->RefreshPersonal(); // the current row shows the stored group
        ASSERT_EQ(currentIdn(), idn);
        const QString before = window->Personal().field(QStringLiteral("GR_BUH")).toString().trimmed();
        dialogs.questions.clear();
        // One scripted answer per press; nullopt answers as Cancel would.
        dialogs.inputAnswers = {c.answer};
        QTest::keyClick(grid, Qt::Key_F6);
        EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("например \"20\" или \"25/1\"")});
        EXPECT_EQ(group(idn), QString::fromUtf8(c.stored)) << "answer after " << before.toStdString();
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();

    // A group too long for the column is refused with its reason and the old one stays.
    dialogs.inputAnswers = {QStringLiteral("1234567890")};
    QTest::keyClick(grid, Qt::Key_F6);
    EXPECT_EQ(dialogs.messages,
              QStringList{kRollbackMessage + QStringLiteral("\r\nТекст длиннее, чем вмещает поле базы данных.")});
    EXPECT_EQ(group(idn), QStringLiteral("2\"0'"));
}

TEST_F(PayrollPageTest, OtherKeysOfTheList) {
    QTest::keyClick(grid, Qt::Key_F5);
    // F5 sets the current employee even when no month is chosen.
    EXPECT_EQ(session().CurrEmployee, currentIdn());
    // The sick-leave basis belongs to a month: none is chosen yet.
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Сначала определитесь с месяцем данных!")});

    // Four answers for three keys: they are used in question order, so the second, true, answers
    // F10's question and is followed by the totals question, answered false.
    dialogs.confirmAnswers = {false, true, false, false};
    for (Qt::Key key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11})
        QTest::keyClick(grid, key);
    EXPECT_EQ(dialogs.questions,
              (QStringList{QStringLiteral("Распечатать Индивидуальную карточку ЕСН?"),
                           QStringLiteral("Распечатать справку?"), QStringLiteral("Выводить итоговые суммы?"),
                           QStringLiteral("Распечатать справку на всех?")}));

    // Incremental search: Cyrillic letters gather, Space and Backspace start again, anything else
    // is ignored.
    const auto typeChar = [this](const QString& ch) {
        // Key_unknown carries only the character, so the search sees the text and no key code.
        QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, ch, Qt::NoModifier);
    };
    session().SearchText.clear();
    typeChar(QStringLiteral("А"));
    typeChar(QStringLiteral("б"));
    EXPECT_EQ(session().SearchText, QStringLiteral("Аб"));
    // A Latin letter, a digit, ё and Ё each leave the gathered text as it was.
    for (const char* ignored : {"x", "7", "ё", "Ё"})
        typeChar(QString::fromUtf8(ignored));
    EXPECT_EQ(session().SearchText, QStringLiteral("Аб"));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(session().SearchText, QString());
    typeChar(QStringLiteral("В"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(session().SearchText, QString());
}

TEST_F(PayrollPageTest, ToolBar) {
    const int rows = window->Personal().rowCount();
    tool("Btn_Obnov")->trigger();
    EXPECT_EQ(window->Personal().rowCount(), rows);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The first 2-NDFL is answered Cancel and must print nothing; the second is confirmed and asks
    // the same question again.
    dialogs.confirmAnswers = {false, true};
    tool("Btn_2NDFL")->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "Cancel prints nothing";
    tool("Btn_2NDFL")->trigger();
    EXPECT_EQ(dialogs.questions,
              (QStringList{QStringLiteral("Распечатать 2-НДФЛ?"), QStringLiteral("Распечатать 2-НДФЛ?")}));
    dialogs.messages.clear();

    // The forms that are ready ask first; Cancel prints nothing.
    dialogs.questions.clear();
    // The ledger button gives the month message and asks nothing; the other four each ask one
    // question, in button order.
    for (const char* name : {"Btn_Vedom", "Btn_KartaEsn", "Btn_U1", "Btn_RaschetBL", "Btn_U2"})
        tool(name)->trigger();
    EXPECT_EQ(dialogs.messages, (QStringList{QStringLiteral("Сначала определитесь с месяцем данных!")}));
    EXPECT_EQ(dialogs.questions,
              (QStringList{QStringLiteral("Распечатать Индивидуальную карточку ЕСН?"),
                           QStringLiteral("Распечатать Справку на увольнение (для расчета б/л)?"),
                           QStringLiteral("Распечатать Расчет Больничного листа?"),
                           QStringLiteral("Распечатать Справку на увольнение при закрытии предприятия (на 3 года)?")}));
}

namespace {

// A window fits a 1366 × 768 screen when it is no larger and every control can be scrolled
// into sight; the offscreen screen is smaller still, so the window must fit that one too.
void expectFitsTheScreen(QDialog& window, const char* lastControl) {
    SCOPED_TRACE(window.objectName().toStdString());
    const QSize screen = window.screen()->availableGeometry().size();
    // The bound is the smaller of 1366 and the screen: on an available width of 1024 the window
    // may be at most 1024 wide.
    EXPECT_LE(window.width(), std::min(1366, screen.width()));
    EXPECT_LE(window.height(), std::min(768, screen.height()));
    auto* area = window.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr) << "what does not fit, scrolls";
    // It takes the room its contents need, as far as the screen has it, not a token window.
    const QSize contents = area->widget()->sizeHint();
    // With contents 900 wide on a 1024 screen the window must be at least 900 wide; with contents
    // 1200 wide it must be at least 1008.
    EXPECT_GE(window.width(), std::min(contents.width(), screen.width() - 16));
    EXPECT_GE(window.height(), std::min(contents.height(), screen.height() - 40));
    auto* last = window.findChild<QWidget*>(QString::fromLatin1(lastControl));
    ASSERT_NE(last, nullptr) << lastControl;
    // Events are processed after the scroll so the visible region below reflects the new position.
    area->ensureWidgetVisible(last);
    QApplication::processEvents();
    EXPECT_FALSE(last->visibleRegion().isEmpty()) << lastControl << " can be reached";
}

} // namespace

TEST_F(PayrollPageTest, TheListAndTheMonthsShowWholeAtTheWindowsSize) {
    window->show();
    QApplication::processEvents();
    // The main window is expected at exactly 1010 × 738.
    EXPECT_EQ(window->size(), QSize(1010, 738)) << "no page makes the window taller than a 768-pixel screen holds";
    // An employee without any row shows "не заполнен" in every month, each in full.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { u.exec(QStringLiteral("delete from esn where idn=?"), {currentIdn()}); }));
    window->RefreshPersonal();
    QApplication::processEvents();
    for (int m = 1; m <= 12; ++m) {
        auto* month = page->findChild<QLineEdit*>(QStringLiteral("ST%1").arg(m));
        ASSERT_EQ(month->text(), QStringLiteral("не заполнен"));
        // Each box is at least 8 pixels wider than its text.
        EXPECT_GE(month->width(), month->fontMetrics().horizontalAdvance(month->text()) + 8) << "month " << m;
    }
    // Every column of the list is in sight without scrolling sideways, and wide enough for its
    // rows in the list's bold font.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        EXPECT_GE(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c)) << "column " << c;
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        columns += grid->columnWidth(c);
    // The columns together must fit the viewport, matching the zero scroll-bar maximum above.
    EXPECT_LE(columns, grid->viewport()->width());
}

TEST_F(PayrollPageTest, PayWindowsFitTheScreenAndAmountBoxesShowWhatTheyAccept) {
    window->chooseMonth(3);
    std::optional<QString> title = enter([](QDialog& card) {
        expectFitsTheScreen(card, "Btn_Ok");
        auto* box = card.findChild<QLineEdit*>(QStringLiteral("B_S"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->clear();
        // Leading zeros are kept as typed, so the box accepts the full thirteen characters.
        QTest::keyClicks(box, QStringLiteral("0000015571.45"));
        EXPECT_EQ(box->text(), QStringLiteral("0000015571.45"));
        // The box is wide enough for the longest amount it takes, and takes no more digits than a
        // money column keeps.
        box->clear();
        QTest::keyClicks(box, QString(15, u'9'));
        // Fifteen nines are typed and only kAmountIntegerDigits of them are kept.
        EXPECT_EQ(box->text(), QString(kAmountIntegerDigits, u'9'));
        // The widest text the box can hold: a minus sign, every integer digit and two decimals.
        box->setText(QStringLiteral("-") + QString(kAmountIntegerDigits, u'9') + QStringLiteral(".99"));
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 8);
    });
    EXPECT_EQ(title, kCardTitle);

    const int idn = currentIdn();
    bool opened = false;
    // The timer is armed before openSalaryCardOf shows the salary card; "ST" is the control that
    // must be reachable by scrolling.
    onModal(&opened, [](QDialog& card) { expectFitsTheScreen(card, "ST"); });
    openSalaryCardOf(*window, idn);
    EXPECT_TRUE(opened);
}
