// Menu items whose effect a clerk could not see: each opens its window with its content, or says
// what it did, or says plainly that the program has no such command; the menu title "Выход"
// asks before it ends the program.
#include "core/forms_folder.h"
#include "core/registry.h"
#include "core/session.h"
#include "support/main_window_env.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a modal window showed while it was open: its object name and whatever the check read.
struct Opened {
    // Object name of the first modal window seen; it stays empty when the item opened none.
    QString name;
    QStringList seen;
};

// Triggers the item; a modal window it opens is read by `look` and closed.
Opened trigger(QAction* item, const std::function<QStringList(QWidget*)>& look = {}) {
    // A 20 ms repeating timer is needed because trigger() does not return while a modal window
    // runs its own event loop; the timer fires inside that loop, reads the window, and closes it.
    Opened opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The empty-name check limits the reading to the first modal window; later ticks do
        // nothing.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && opened.name.isEmpty()) {
            opened.name = modal->objectName();
            if (look)
                opened.seen = look(modal);
            // Rejecting a QDialog ends its exec(), which lets trigger() return; other modal
            // widgets are simply closed.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    closer.start(20);
    item->trigger();
    return opened;
}

// Closes the scratch query after reading, so no scratch statement stays open between checks.
int count(MainWindowEnv& env, const QString& sql) {
    const int n = int(env.dm().Temp.scalar(sql).toInt());
    env.dm().Temp.close();
    return n;
}

QStringList baseLog() {
    QFile f(Registry().readString(reg::Common, QStringLiteral("Log")));
    // Lines are split on CRLF, the ending the base log writes; a missing log reads as an empty
    // list.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")) : QStringList();
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        // March is chosen so the recalculation message can be expected for March 2012; messages
        // from connecting are then cleared.
        env.window().chooseMonth(3);
        env.dialogs().messages.clear();
    }
    QAction* item(const QString& caption) {
        QAction* a = env.window().menuAction(caption);
        // A caption absent from the menus is reported by name.
        EXPECT_NE(a, nullptr) << caption.toStdString();
        return a;
    }
    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
};

TEST_F(Menus, ItemsThatDidNothingVisibleNowShowOrSayWhatTheyDid) {
    ScriptedDialogs& dialogs = env.dialogs();
    TF_Main& window = env.window();
    const QString forms = QDir::toNativeSeparators(formsFolder());
    const QString firstName = window.Personal().field(QStringLiteral("FAM")).toString().trimmed();
    const int firstIdn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
    // Counted before any item runs; the ESN recalculation must report this same count for March
    // 2012, employer 1.
    const int esnRows =
        count(env, QStringLiteral("select count(*) from esn where god=2012 and mes=3 and rabotodat=1"));
    ASSERT_GT(esnRows, 0);

    // Windows: their content is read while they are open.
    const Opened employers = trigger(item(QStringLiteral("Работодатели")), [](QWidget* w) {
        QStringList seen;
        if (auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid_Employers"))) {
            seen << QString::number(grid->model()->rowCount());
            seen << grid->model()->headerData(2, Qt::Horizontal).toString();
        }
        return seen;
    });
    EXPECT_EQ(employers.name, QStringLiteral("F_Employers"));
    // The grid must list one row per rabotodat row, and column 2 must carry the short employer
    // name heading.
    EXPECT_EQ(employers.seen, (QStringList{QString::number(count(env, QStringLiteral("select count(*) from rabotodat"))),
                                           QStringLiteral("краткое наименование работодателя")}));

    const Opened settings = trigger(item(QStringLiteral("Общая настройка")), [](QWidget* w) {
        auto* folders = w->findChild<QLabel*>(QStringLiteral("Lab_Folders"));
        return folders ? QStringList{folders->text()} : QStringList();
    });
    EXPECT_EQ(settings.name, QStringLiteral("F_Settings"));
    ASSERT_EQ(settings.seen.size(), 1);
    // The settings window must show the forms folder with native separators.
    EXPECT_TRUE(settings.seen[0].contains(QStringLiteral("Папка форм и шаблонов: ") + forms));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();

    // Messages: each item and the words it must say.
    dialogs.confirmAnswers = {true, true};
    // The two yes answers queued above are for items that ask before acting; the test's end checks
    // that both were used.
    const struct {
        const char* caption;
        QString said;
    } cases[] = {
        {"Редактирование Отчетов", QDir::toNativeSeparators(QDir(formsFolder()).filePath(QStringLiteral("Шаблоны")))},
        {"Ручная корректировка сумм процентов (упрощенка и т.п.)",
         QStringLiteral("Для ручной корректировки выбран работник: ") + firstName},
        {"Среднесдельная ЗП за год (расчет больн. листов)",
         QStringLiteral("Команда \"Среднесдельная ЗП за год (расчет больн. листов)\" в программе не выполняется")},
        {"Экспорт в Excel (расчет сдельщиков)", QStringLiteral("в программе не выполняется")},
        {"Пересчет ЕСН", QStringLiteral("Пересчет ЕСН за март 2012 года выполнен: пересчитано записей - ") +
                             QString::number(esnRows) + u'.'},
        {"Переопределение группы по возрасту (ПФР)", QStringLiteral("Группы по возрасту переопределены: работников - ")},
    };
    // Every item must say exactly one message containing its expected words; an item with no
    // command in the program must say so instead of staying silent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        dialogs.messages.clear();
        trigger(item(QString::fromUtf8(c.caption)));
        ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join(u'|').toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains(c.said)) << dialogs.messages[0].toStdString();
    }
    // The manual-correction item must make the first listed person the current employee.
    EXPECT_EQ(session().CurrEmployee, firstIdn);
    EXPECT_TRUE(dialogs.confirmAnswers.empty());
}

TEST_F(Menus, TheExitTitleAsksBeforeItEndsTheProgram) {
    ScriptedDialogs& dialogs = env.dialogs();
    QAction* exit = item(QStringLiteral("Выход"));
    // First answer no: the question is asked once with the caption "Внимание!", no normal-exit
    // line is logged and the database stays open.
    dialogs.confirmAnswers = {false};
    exit->trigger();
    ASSERT_EQ(dialogs.questions, QStringList{QStringLiteral("Выйти из программы?")});
    EXPECT_EQ(dialogs.asked.back().caption, QStringLiteral("Внимание!"));
    EXPECT_FALSE(baseLog().join(u'|').contains(QStringLiteral("Нормальный выход")));
    EXPECT_TRUE(env.dm().Database.isOpen());

    // Answer yes: a second question is asked and the base log gains the normal-exit line.
    dialogs.confirmAnswers = {true};
    exit->trigger();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(baseLog().join(u'|').contains(QStringLiteral("Нормальный выход")));
}

} // namespace
