// Opening a salary card from the main window when its reads fail: the failure is said, no card is
// shown and the main window goes on working.
#include "app/TF_Main.h"
#include "app/page_helpers.h"
#include "core/session.h"
#include "payroll/card/salary_card_opener.h"
#include "support/main_window_env.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SalaryCardOpening, FailedReadsAreSaidAndTheMainWindowGoesOn) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 2);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(5);
    const int idn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
    ASSERT_GT(idn, 0);

    // An employer whose brigade column the database does not have: the card's first read fails.
    const int employer = session().CurrOrg;
    session().CurrOrg = 97;
    env.dialogs().messages.clear();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->done(QDialog::Rejected);
        }
    });
    EXPECT_NO_THROW(openSalaryCardOf(window, idn));
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(env.dialogs().messages, QStringList{readFailureText(QStringLiteral("расчетную карточку"))});

    // The same window opens the card once the reads work again.
    session().CurrOrg = employer;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->done(QDialog::Rejected);
        }
    });
    openSalaryCardOf(window, idn);
    EXPECT_TRUE(shown);
}
