// What each role keeps of the main window, the window caption and the version written after
// sign-in.
#include "core/registry.h"
#include "app/signin/roles.h"

#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

// The page list is pinned by its size, its first and last titles and two titles in the middle, and
// a copy must lose nothing to removeDuplicates. Role 1 keeps the whole list. Roles 0 and 6 are
// outside the known numbers and keep no pages and no month bar.
TEST(Roles, EachRoleKeepsItsPagesInPageOrder) {
    const QStringList& all = mainWindowPages();
    ASSERT_EQ(all.size(), 18);
    EXPECT_EQ(all.first(), QStringLiteral("З/п персонала"));
    EXPECT_EQ(all[9], QStringLiteral("\"переводы\""));
    EXPECT_EQ(all[12], QStringLiteral("\"Конвертация\"-стаж"));
    EXPECT_EQ(all.last(), QStringLiteral("Лог введения выработки"));
    // removeDuplicates returns how many entries it dropped, so zero means every title is distinct.
    // It works on a copy because `all` is a const reference.
    QStringList distinct = all;
    EXPECT_EQ(distinct.removeDuplicates(), 0);

    struct Case {
        int role;
        QStringList pages;
        bool monthBar;
    };
    const Case cases[] = {
        {1, all, false},
        {2,
         {QStringLiteral("З/п персонала"), QStringLiteral("Суммы ЕСН"),
          QStringLiteral("Лог введения выработки")},
         true},
        {3,
         {QStringLiteral("Отдел кадров"), QStringLiteral("\"переводы\""),
          QStringLiteral("\"Конвертация\"-стаж"), QStringLiteral("Отчеты и статистика")},
         true},
        {4,
         {QStringLiteral("СберБанк"), QStringLiteral("Форма 1-НДФЛ"), QStringLiteral("\"переводы\""),
          QStringLiteral("Склад"), QStringLiteral("Лог введения выработки")},
         true},
        {5, {QStringLiteral("Сдельщики")}, true},
        {0, {}, false},
        {6, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(pagesKept(c.role), c.pages);
        EXPECT_EQ(monthToolBarShown(c.role), c.monthBar);
        // Every kept page must be one of the window's own pages, so a role cannot name a page the
        // window does not have.
        for (const QString& page : pagesKept(c.role))
            EXPECT_TRUE(all.contains(page)) << page.toStdString();
        // Tying emptiness to `role != 5` means every other role, the unknown numbers included,
        // disables no menus and no buttons.
        EXPECT_EQ(disabledMenus(c.role).isEmpty(), c.role != 5);
        EXPECT_EQ(disabledButtons(c.role).isEmpty(), c.role != 5);
    }
    EXPECT_EQ(disabledMenus(5), (QStringList{QStringLiteral("Справочники"), QStringLiteral("Настройка"),
                                             QStringLiteral("Сервис"), QStringLiteral("Эл. обмен")}));
    EXPECT_EQ(disabledButtons(5).size(), 5);
}

// The sign-in list is compared in order, and lookups are exact. Different case, a leading space or
// an empty string finds no role.
TEST(Roles, TheSignInListMatchesEntriesExactly) {
    QStringList entries;
    for (const Role& r : roles())
        entries << r.entry;
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Администратор"), QStringLiteral("Расчетный отдел"),
                                    QStringLiteral("Отдел кадров"), QStringLiteral("Склад готовой продукции"),
                                    QStringLiteral("Бухгалтерия \"Мирвета\"")}));
    for (const Role& r : roles()) {
        // The lookup must return the address of the element that roles() holds, not an equal copy,
        // so the comparison is by pointer.
        EXPECT_EQ(roleForEntry(r.entry), &r);
        // Each role's stored secret must equal what roleSecret derives from that role's number.
        EXPECT_EQ(r.secret, roleSecret(r.number));
    }
    EXPECT_EQ(roleForEntry(QStringLiteral("администратор")), nullptr);
    EXPECT_EQ(roleForEntry(QStringLiteral(" Администратор")), nullptr);
    EXPECT_EQ(roleForEntry(QString()), nullptr);
}

// The caption is two spaces, the quoted program name, "v." with the version passed in, and then
// the role's sign-in entry after "интерфейс: ".
TEST(Roles, WindowCaptionCarriesVersionAndRole) {
    const struct {
        int role;
        const char* caption;
    } cases[] = {
        {1, "  \"ВЕЛТРОН\" v.2012.1.0, интерфейс: Администратор"},
        {2, "  \"ВЕЛТРОН\" v.2012.1.0, интерфейс: Расчетный отдел"},
        {3, "  \"ВЕЛТРОН\" v.2012.1.0, интерфейс: Отдел кадров"},
        {4, "  \"ВЕЛТРОН\" v.2012.1.0, интерфейс: Склад готовой продукции"},
        {5, "  \"ВЕЛТРОН\" v.2012.1.0, интерфейс: Бухгалтерия \"Мирвета\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowCaption(c.role, QStringLiteral("2012.1.0")), QString::fromUtf8(c.caption));
}

// The folder is written in quotes with a trailing slash dropped, but the root keeps its single
// slash. The version is written in quotes too.
TEST(Roles, SignInWritesTheVersionAndTheProgramFolderInQuotes) {
    TempHome home;
    Registry registry;
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {{"/opt/veltron/bin/", "\"/opt/veltron/bin\""},
                 {"/opt/veltron/bin", "\"/opt/veltron/bin\""},
                 {"/", "\"/\""}};
    // One registry serves all three cases, so each write must replace both the Value and the Path
    // left by the case before it.
    for (const auto& c : cases) {
        writeCurrentVersion(registry, QStringLiteral("2012.1.0"), QString::fromUtf8(c.folder));
        EXPECT_EQ(registry.readString(reg::CurrentVersion, QStringLiteral("Value")),
                  QStringLiteral("\"2012.1.0\""));
        EXPECT_EQ(registry.readString(reg::CurrentVersion, QStringLiteral("Path")),
                  QString::fromUtf8(c.path));
    }
}
