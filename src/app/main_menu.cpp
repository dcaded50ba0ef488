// The main menu and the pop-up menus of the two main grids.
#include "app/TF_Main.h"

#include "app/page_helpers.h"
#include "app/signin/employers_window.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/working_period.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

// Items that stand in the menu without a command of their own: chosen, they say so and where
// the clerk finds what they name.
const QHash<QString, QString> kCommandsElsewhere = {
    {QStringLiteral("Среднесдельная ЗП за год (расчет больн. листов)"),
     QStringLiteral("средний заработок для больничного листа рассчитывает окно \"Расчет Б/л\" страницы \"З/п "
                    "персонала\".")},
    {QStringLiteral("Экспорт в Excel (расчет сдельщиков)"),
     QStringLiteral("ведомости сдельщиков печатаются кнопками страницы \"Сдельщики\", отчеты по выработке - из меню "
                    "\"Отчеты\"; все они сохраняются как таблицы.")},
    {QStringLiteral("Выдать справку о з/п в ПФР"),
     QStringLiteral("справки о заработке печатаются кнопками \"Справка У-1\" и \"Справка У-2\" страницы \"З/п "
                    "персонала\".")},
};

// A menu item that knows whether anyone besides the main window listens to it. Subsystems
// connect their commands to items after the menus are built (through PageHost::menuAction or
// the pop-up menus), so the question is asked when the item is chosen.
class MenuItem : public QAction {
public:
    using QAction::QAction;
    // The menu holding the item listens to it too: what counts is who came after the menus
    // were built.
    void markBuilt() { m_builtReceivers = receivers(SIGNAL(triggered(bool))); }
    bool connectedElsewhere() const { return receivers(SIGNAL(triggered(bool))) > m_builtReceivers; }

private:
    int m_builtReceivers = 0;
};

} // namespace

QAction* TF_Main::addItem(QMenu* menu, const QString& caption, std::function<void()> handler, bool enabled) {
    auto* action = new MenuItem(caption, menu);
    menu->addAction(action);
    action->setEnabled(enabled);
    if (handler)
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    else if (kCommandsElsewhere.contains(caption))
        connect(action, &QAction::triggered, this, [caption] {
            Dialogs::current().message(QStringLiteral("Команда \"") + caption +
                                       QStringLiteral("\" в программе не выполняется:\r\n") +
                                       kCommandsElsewhere.value(caption));
        });
    else
        // The item of a window still to come says so, like the keys of such windows, instead
        // of doing nothing while the help text promises it; once a subsystem connects its
        // command, the item is that command's alone.
        connect(action, &QAction::triggered, this, [action] {
            if (!action->isCheckable() && !action->connectedElsewhere())
                windowNotReady(action->text());
        });
    action->markBuilt();
    if (!m_actions.contains(caption))
        m_actions.insert(caption, action);
    return action;
}

void TF_Main::buildMenus() {
    QMenuBar* bar = menuBar();
    const bool disabled = false;

    QMenu* server = bar->addMenu(QStringLiteral("Сервер"));
    server->setObjectName(QStringLiteral("N_Server"));
    addItem(server, QStringLiteral("соединиться"), [this] { connectToServer(); });
    addItem(server, QStringLiteral("определить \"Работодателя\""), {}, disabled);
    addItem(server, QStringLiteral("Сменить Базу"), [this] { changeDatabase(); }, disabled);
    auto* serverKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(serverKey, &QShortcut::activated, this, [this, server] {
        server->popup(mapToGlobal(menuBar()->actionGeometry(server->menuAction()).bottomLeft()));
    });

    QMenu* period = bar->addMenu(QStringLiteral("Период"));
    period->setObjectName(QStringLiteral("N_Period"));
    for (int year = 2002; year <= 2017; ++year) {
        // 2002–2004 are kept in the list but can no longer be chosen.
        QAction* item = addItem(period, QStringLiteral("%1 год").arg(year), {}, year >= 2005);
        item->setData(year);
    }

    QMenu* refs = bar->addMenu(QStringLiteral("Справочники"));
    refs->setObjectName(QStringLiteral("N_Spr"));
    addItem(refs, QStringLiteral("Работодатели"), [this] {
        if (!m_dm || !m_dm->Database.isOpen()) {
            Dialogs::current().message(QStringLiteral("Сначала выполните соединение."));
            return;
        }
        showEmployers(*m_dm, this);
    });
    addItem(refs, QStringLiteral("Бригады"));

    QMenu* setup = bar->addMenu(QStringLiteral("Настройка"));
    setup->setObjectName(QStringLiteral("N_Setup"));
    addItem(setup, QStringLiteral("Общая настройка"));
    setup->addSeparator();
    addItem(setup, QStringLiteral("Работа со стажем"))->setCheckable(true);
    // At most one of these four is checked; none is at start, and none is remembered.
    auto* exclusive = new QActionGroup(this);
    exclusive->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction* refresh = addItem(setup, QStringLiteral("Обновлять таблицы после работы со стажем и т.п.?"));
    refresh->setStatusTip(QStringLiteral("Обновление после каждой проводки может существенно замедлять работу"));
    refresh->setToolTip(refresh->statusTip());
    for (QAction* a : {refresh, addItem(setup, QStringLiteral("Из ЗП - адрес проживания")),
                       addItem(setup, QStringLiteral("показывать труд. и накоп. пенсии")),
                       addItem(setup, QStringLiteral("расчет больничных листов без ЗП"))}) {
        a->setCheckable(true);
        exclusive->addAction(a);
    }
    setup->addSeparator();
    addItem(setup, QStringLiteral("Редактирование Отчетов"));
    setup->addSeparator();
    addItem(setup, QStringLiteral("\"Закрыть\" месяц для редактирования ЗП, выработки и табеля"));
    addItem(setup, QStringLiteral("\"Открыть\" месяц для редактирования ЗП, выработки и табеля"));

    QMenu* service = bar->addMenu(QStringLiteral("Сервис"));
    service->setObjectName(QStringLiteral("N_Service"));
    addItem(service, QStringLiteral("Ручная корректировка сумм процентов (упрощенка и т.п.)"));
    addItem(service, QStringLiteral("Среднесдельная ЗП за год (расчет больн. листов)"));
    addItem(service, QStringLiteral("Объявление периода для \"невидимого\""), {}, disabled);
    addItem(service, QStringLiteral("Перенос сумм для \"клона\""), {}, disabled);
    service->addSeparator();
    addItem(service, QStringLiteral("Отчеты и статистика"));
    addItem(service, QStringLiteral("Пересчет ЕСН"));
    addItem(service, QStringLiteral("Переопределение группы по возрасту (ПФР)"));
    service->addSeparator();
    addItem(service, QStringLiteral("Резервное копирование Базы Данных"));
    addItem(service, QStringLiteral("Восстановление Базы из резервной копии"), {}, disabled);
    addItem(service, QStringLiteral("Пропавшие (осторожно!)"), {}, disabled);
    service->addSeparator();
    addItem(service, QStringLiteral("Экспорт в Excel (расчет сдельщиков)"));
    addItem(service, QStringLiteral("Перерасчет ЗП сдельщиков"));
    addItem(service, QStringLiteral("Перерасчет Подоходного налога"), {}, disabled);
    addItem(service, QStringLiteral("Перерасчет Сдельной Премии, Премии за отс. б/л и Нормочасов"));

    QMenu* exchange = bar->addMenu(QStringLiteral("Эл. обмен"));
    exchange->setObjectName(QStringLiteral("N_Exchange"));
    addItem(exchange, QStringLiteral("Импорт КЛАДР"));
    addItem(exchange, QStringLiteral("Выгрузка в 1С Предприятие "));

    QMenu* reports = bar->addMenu(QStringLiteral("Отчеты"));
    reports->setObjectName(QStringLiteral("N_Reports"));
    addItem(reports, QStringLiteral("Выработка по артикулам за месяц"));
    addItem(reports, QStringLiteral("Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам"));
    addItem(reports, QStringLiteral("Шахматка ФИО-Артикул"));
    connect(reports, &QMenu::aboutToShow, this, [this, reports] { prepareReportsMenu(reports); });

    QMenu* help = bar->addMenu(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("N_Help"));
    // The program's help is the small help window of F1.
    addItem(help, QStringLiteral("Содержание"), [this] { showHelp(); });
    addItem(help, QStringLiteral("Проверить обновление"));
    addItem(help, QStringLiteral("О программе..."), [this] { showAbout(); });

    QAction* exit = bar->addAction(QStringLiteral("Выход"));
    m_actions.insert(QStringLiteral("Выход"), exit);
    // The title itself is the command: one click would end the work, so it asks first.
    connect(exit, &QAction::triggered, this, [this] {
        if (Dialogs::current().confirm(QStringLiteral("Выйти из программы?")))
            exitProgram();
    });

    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, [this] { showHelp(); });

    // Pop-up menu of the employee grids.
    m_employeePopup = new QMenu(this);
    m_employeePopup->setObjectName(QStringLiteral("PopupPersonal"));
    addItem(m_employeePopup, QStringLiteral("Обновить данные"), [this] { RefreshPersonal(); });
    addItem(m_employeePopup, QStringLiteral("Выдать справку о з/п в ПФР"));
    addItem(m_employeePopup, QStringLiteral("Суммы начисленной трудовой пенсии"), [this] { showPensionSums(); });
    QAction* gni2003 = addItem(m_employeePopup, QStringLiteral("Перенести в ГНИ-2003 (только для отчета 2003!!!)"));
    addItem(m_employeePopup, QStringLiteral("поиск по ИНН"));
    addItem(m_employeePopup, QStringLiteral("\"Удалить\" работника из Предприятия"));
    addItem(m_employeePopup, QStringLiteral("\"Заблокировать\" по причине увольнения"));
    addItem(m_employeePopup, QStringLiteral("\"Разблокировать\" для редактирования"));
    connect(m_employeePopup, &QMenu::aboutToShow, this,
            [gni2003] { gni2003->setEnabled(session().CurrYear == QStringLiteral("2003")); });

    // Pop-up menu of the personnel grids.
    m_personnelPopup = new QMenu(this);
    m_personnelPopup->setObjectName(QStringLiteral("PopupKadry"));
    QAction* refreshKadry = m_personnelPopup->addAction(QStringLiteral("Обновить данные"));
    connect(refreshKadry, &QAction::triggered, this, [this] { RefreshKadry(); });
    m_personnelPopup->addAction(QStringLiteral("Выдать строку анкеты в ПФР"))->setEnabled(false);
}

void TF_Main::prepareReportsMenu(QMenu* menu) {
    const int month = session().CurrMonth;
    if (month < 1 || month > 12 || menu->actions().isEmpty())
        return;
    menu->actions().first()->setText(QStringLiteral("Выработка по артикулам за ") + monthName(month) + u' ' +
                                     session().CurrYear + QStringLiteral(" года"));
}
