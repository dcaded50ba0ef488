// The main window as the roles see it: signing in again within one run, the brigade filter of
// the piece-work page for every role that has the page, and the buttons that depend on the
// installation kind of the database.
#include "app/signin/roles.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/working_period.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

QStringList tabTexts(TF_Main& window) {
    QStringList texts;
    for (int i = 0; i < window.pages()->count(); ++i)
        texts << window.pages()->tabText(i);
    return texts;
}

bool topMenuEnabled(TF_Main& window, const QString& caption) {
    for (QAction* a : window.menuBar()->actions())
        if (a->text() == caption)
            return a->isEnabled();
    ADD_FAILURE() << caption.toStdString();
    return false;
}

int count(MainWindowEnv& env, const QString& sql) {
    const int n = int(env.dm().Temp.scalar(sql).toInt());
    env.dm().Temp.close();
    return n;
}

// Signing in again gives the new role's pages in their order, whatever the role before kept,
// and the working month stays in status panel 0 (the windows that name the month read it there).
TEST(SigningInAgain, GivesTheNewRolesPagesAndKeepsTheWorkingMonth) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 2);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    window.chooseMonth(3);
    const QString march = monthStatusText(3, 2012);
    ASSERT_EQ(window.panel(0), march);
    const int everyone = window.Personal().rowCount();
    ASSERT_GT(everyone, 0);

    // From a role with few pages to all of them, to one that shares none with the one before,
    // to the customer firm's single page and its disabled menus, and back.
    for (const int role : {1, 2, 4, 5, 1, 3, 2}) {
        SCOPED_TRACE(role);
        env.role = role;
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        EXPECT_EQ(session().UserRole, role);
        EXPECT_EQ(tabTexts(window), pagesKept(role));
        EXPECT_EQ(window.pages()->currentIndex(), 0);
        for (const QString& name : mainWindowPages())
            EXPECT_EQ(window.page(name) != nullptr, pagesKept(role).contains(name)) << name.toStdString();
        // A page the role does not keep is out of the window's reach, not merely out of sight.
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("Tab_Admin")) != nullptr, role == 1);
        EXPECT_EQ(window.panel(0), march);
        EXPECT_EQ(session().CurrMonth, 3);
        EXPECT_TRUE(window.windowTitle().endsWith(findRole(role)->captionEnding));
        for (const char* menu : {"Справочники", "Настройка", "Сервис", "Эл. обмен"})
            EXPECT_EQ(topMenuEnabled(window, QString::fromUtf8(menu)), role != 5) << menu;
        if (QWidget* piecework = window.page(QStringLiteral("Сдельщики"))) {
            auto* all = piecework->findChild<QPushButton*>(QStringLiteral("Btn_VedomAll"));
            ASSERT_NE(all, nullptr);
            EXPECT_EQ(all->isEnabled(), role != 5);
        }
        EXPECT_EQ(window.Personal().rowCount(), everyone);
    }
}

// The piece-work page is the fourth page for the administrator and the only one for the customer
// firm: the filter works on it for both, and nowhere else.
TEST(BrigadeFilter, NarrowsThePieceworkListForEveryRoleThatHasThePage) {
    for (const int role : {1, 5}) {
        SCOPED_TRACE(role);
        MainWindowEnv env(MainWindowEnv::Data::Demo, role);
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        TF_Main& window = env.window();
        QWidget* piecework = window.page(QStringLiteral("Сдельщики"));
        ASSERT_NE(piecework, nullptr);
        window.pages()->setCurrentWidget(piecework);
        auto* brigades = piecework->findChild<QComboBox*>(QStringLiteral("Combo_Brig"));
        ASSERT_NE(brigades, nullptr);
        ASSERT_GT(brigades->count(), 1) << "the demo's employees work in brigades";
        EXPECT_EQ(brigades->currentText(), QStringLiteral("Все, # 0"));
        const int everyone = window.Personal().rowCount();

        brigades->setCurrentIndex(1);
        emit brigades->activated(1);
        const QString brigade = brigades->currentText().section(QStringLiteral("# "), 1).trimmed();
        const int members = count(env, QStringLiteral("select count(*) from PERSONAL_2012_1 where brigada=") + brigade);
        ASSERT_GT(members, 0);
        ASSERT_LT(members, everyone);
        EXPECT_EQ(window.Personal().rowCount(), members);
        EXPECT_TRUE(window.Personal().sql().contains(QStringLiteral("where brigada=") + brigade));

        if (role != 1)
            continue;
        // On any other page the list is everyone's again, and the piece-work page shows "Все"
        // with everyone when it comes back.
        window.pages()->setCurrentWidget(window.page(QStringLiteral("З/п персонала")));
        EXPECT_EQ(window.Personal().rowCount(), everyone);
        EXPECT_EQ(session().BrigFilter, QStringLiteral("0"));
        window.pages()->setCurrentWidget(piecework);
        EXPECT_EQ(brigades->currentText(), QStringLiteral("Все, # 0"));
        EXPECT_EQ(window.Personal().rowCount(), everyone);
    }
}

// The statements "Общая ведомость", "Ведомость 2", "Ведомость 3", "Сводная" and the pay sheets
// exist for a commercial installation only. The kind is read from the database on connecting, so
// whether they show is decided then, and again on every connection or change of database.
TEST(InstallationKind, TheCommercialOnlyStatementButtonsFollowTheDatabase) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    const QString database = Registry().readString(reg::Common, QStringLiteral("PathBase"));
    const struct {
        const char* kind;
        bool commercial;
        bool changeDatabase; // else sign in again
    } cases[] = {
        {"Здравоохранение", false, false},
        {"Коммерческая", true, true},
        {"Здравоохранение", false, true},
        {"Коммерческая", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.changeDatabase ? " / Сменить Базу" : " / соединиться"));
        const QString kind = QString::fromUtf8(c.kind);
        env.dm().runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update spr_univer set val=? where idn=11"), {kind});
        });
        if (c.changeDatabase) {
            env.dialogs().fileAnswers = {database};
            window.changeDatabase();
        } else {
            ASSERT_TRUE(env.connect());
        }
        EXPECT_EQ(session().InstallKind, kind);
        QWidget* piecework = window.page(QStringLiteral("Сдельщики"));
        ASSERT_NE(piecework, nullptr);
        for (const char* name : {"Btn_VedomAll", "Btn_Vedom2", "Btn_Vedom3", "Btn_Svod", "Btn_Listki"}) {
            auto* button = piecework->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(!button->isHidden(), c.commercial) << name;
        }
        // "Ведомость" is there for both kinds: it prints the form of the kind.
        EXPECT_FALSE(piecework->findChild<QPushButton*>(QStringLiteral("Btn_VedomSdel"))->isHidden());
    }
}

} // namespace
