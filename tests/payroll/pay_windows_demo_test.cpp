// On the demo enterprise, through the main window: a month's salary card typed, carried and saved,
// then the social-tax card of the same month opened and saved unchanged. The payroll page's month
// figure and the stored rows stay as the salary card left them.
#include "app/TF_Main.h"
#include "core/session.h"
#include "payroll/card/salary_card_opener.h"
#include "support/main_window_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

// Runs `work` on the next modal window that `open` shows.
bool onNextModal(const std::function<void()>& open, const std::function<void(QDialog&)>& work) {
    // The timer is queued before open() runs: if open() shows a modal window, its own event loop
    // fires the timer while the window is up, and the work runs on it.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        work(*dialog);
        // A window the work leaves open is rejected, so the modal loop ends and open() returns.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    // open() must come after the timer is queued, because a modal window blocks here until it
    // closes.
    open();
    // When no modal window opened, this spends the timer now so it cannot fire during a later step
    // and see another window.
    QApplication::processEvents();
    return opened;
}

QLineEdit* box(QWidget& w, const char* name) {
    auto* b = w.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_TRUE(b) << name;
    return b;
}

// Each row becomes one line of its cells' text joined by '|', in the order the query returns them;
// an empty result adds no lines.
QStringList rowsAsText(TDM& dm, const QString& sql, int idn) {
    const fb::Table t = dm.Temp.fetchAll(sql, {idn});
    dm.Temp.close();
    QStringList lines;
    for (const fb::Row& r : t.rows) {
        QStringList cells;
        for (const fb::Value& v : r)
            cells << v.toString();
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace

TEST(PayWindowsOnTheDemo, SocialTaxCardSavedUnchangedKeepsTheMonth) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 2);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    QWidget* payroll = window.page(QStringLiteral("З/п персонала"));
    ASSERT_NE(payroll, nullptr);
    window.pages()->setCurrentWidget(payroll);
    window.chooseMonth(5);
    const int idn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
    ASSERT_GT(idn, 0);
    TDM& dm = *window.dm();
    const int year = session().year();
    // The period is written into each statement's text, so only the employee's idn is bound as a
    // parameter.
    const QString period = QStringLiteral(" and god=%1 and mes=5 and rabotodat=%2").arg(year).arg(session().CurrOrg);
    // nd_doxn is ordered by kodnac so two snapshots of the same rows compare equal line by line.
    const QStringList queries = {
        QStringLiteral("select * from esn where idn=?") + period,
        QStringLiteral("select kodnac, sumnac, nalud, ud_real from nd_doxn where idn=?") + period +
            QStringLiteral(" order by kodnac"),
        QStringLiteral("select * from nd_lgot where idn=?") + period,
        QStringLiteral("select vsego_doh, summavid, ost_perenos, hours, procnv from zp_karta where idn=?") + period};
    const auto snapshot = [&] {
        QStringList all;
        for (const QString& q : queries)
            all << rowsAsText(dm, q, idn);
        return all;
    };
    // ST5 is read because month 5 is chosen, as ST3 shows month 3 on the same page.
    const auto monthFigure = [&] { return payroll->findChild<QLineEdit*>(QStringLiteral("ST5"))->text(); };
    const QString figureBefore = monthFigure();
    // The rows before the salary card, kept only for the printed report and the check that the
    // card changed something.
    const QStringList rowsBefore = snapshot();

    // The salary card: hours and an amount typed, rounding on, the payable carried, saved.
    ASSERT_TRUE(onNextModal([&] { openSalaryCardOf(window, idn); }, [&](QDialog& card) {
        box(card, "Hours")->setText(QStringLiteral("150"));
        box(card, "Povrem")->setText(QStringLiteral("4321.55"));
        box(card, "ARENDA_AUTO")->setText(QStringLiteral("500"));
        auto* rounded = card.findChild<QCheckBox*>(QStringLiteral("Rounded"));
        // Rounding is turned off first when it is on, so the next click always ends with rounding
        // on and always triggers a recompute.
        if (rounded->isChecked())
            rounded->click();
        rounded->click(); // recomputes with rounding on
        // Carrying the payable must copy it into Ost_perenos; both are compared as the text the
        // card shows.
        card.findChild<QPushButton*>(QStringLiteral("Btn_Perenos"))->click();
        EXPECT_EQ(box(card, "Ost_perenos")->text(), box(card, "SummaVid")->text());
        card.findChild<QPushButton*>(QStringLiteral("Btn_Save"))->click();
        EXPECT_FALSE(card.isVisible());
    }));
    // The list is read again and the row put back on the employee, so ST5 shows this employee's
    // month after the save.
    window.RefreshPersonal();
    ASSERT_TRUE(window.Personal().locate(QStringLiteral("IDN"), idn));
    const QString figureByCard = monthFigure();
    const QStringList rowsByCard = snapshot();
    // Without a change here, the later unchanged-save comparison would prove nothing.
    EXPECT_NE(rowsByCard, rowsBefore);

    // The social-tax card of the same month, saved as it opened.
    ASSERT_TRUE(onNextModal(
        [&] { QTest::keyClick(payroll->findChild<QTableView*>(QStringLiteral("DBGrid1")), Qt::Key_Return); },
        [&](QDialog& card) {
            card.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
            EXPECT_FALSE(card.isVisible());
        }));
    window.RefreshPersonal();
    ASSERT_TRUE(window.Personal().locate(QStringLiteral("IDN"), idn));
    // The page figure and every stored row must be exactly as the salary card left them.
    EXPECT_EQ(monthFigure(), figureByCard);
    EXPECT_EQ(snapshot(), rowsByCard);
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();

    // Prints the figures and rows for reading in the test log; nothing here is asserted.
    std::cout << "month figure: before " << figureBefore.toStdString() << ", after the salary card "
              << figureByCard.toStdString() << ", after the social-tax card " << monthFigure().toStdString()
              << "\nrows before:\n  " << rowsBefore.join(QStringLiteral("\n  ")).toStdString()
              << "\nrows after both cards:\n  " << snapshot().join(QStringLiteral("\n  ")).toStdString() << "\n";
}
