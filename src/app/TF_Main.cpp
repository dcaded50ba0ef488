#include "app/TF_Main.h"

#include "app/open_saved_form.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "app/signin/roles.h"
#include "core/machine.h"
#include "data/working_period.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QStringList& TF_Main::pageNames() { return mainWindowPages(); }

TF_Main::TF_Main(bool writeDefaults, QWidget* parent)
    : QMainWindow(parent), m_personal(new BrowseQuery(QStringLiteral("Personal"), this)),
      m_kadry(new BrowseQuery(QStringLiteral("Kadry"), this)) {
    setObjectName(QStringLiteral("F_Main"));
    setWindowTitle(QStringLiteral("\"Велтрон\" версия 2012..."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(1010, 738);

    buildStatusBar();
    // A log that cannot be written is said where it does not stop the work.
    setLogUnavailableHandler([this](const QString& text) { setPanel(2, text); });
    // Where a window saved a form or a file is said there too, the whole path in the hint.
    setSavedFileAnnouncer([this](const QString& text, const QString& path) {
        setPanel(2, text);
        m_panels[2]->setToolTip(QDir::toNativeSeparators(path));
    });
    buildMonthBar();
    buildMenus();
    buildPages();
    connectPeriodCommands();
    // Subsystems add their buttons to the pages before the role layout may disable them.
    runAttachments();

    connect(m_personal, &BrowseQuery::currentChanged, this, &TF_Main::showEmployee);
    connect(m_kadry, &BrowseQuery::currentChanged, this, &TF_Main::showPersonnel);

    chooseEmployer = [] { return true; };
    signIn = [] { return true; };
    quitProgram = [this] {
        close();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };

    // The main window starts with no employer, no month and the page control hidden until a
    // connection is made.
    Session& s = session();
    s.CurrOrg = 0;
    setPanel(2, QStringLiteral("Первый шаг: меню \"Соединиться\", второй: - выбор периода (кнопки месяцев)"));
    // The defaults first: the first log line then goes where they say, its folder created.
    Registry registry;
    if (writeDefaults) {
        try {
            writeRegistryDefaults(registry);
        } catch (const std::exception&) {
            Dialogs::current().message(QStringLiteral("Ошибка при создании значений реестра! Выход."));
            m_startedOk = false;
            return;
        }
    }
    WriteBaseLog(0, QStringLiteral("Admin"), QStringLiteral("создание главной формы, подключение к реестру."));
    if (!registry.readable()) {
        Dialogs::current().message(QStringLiteral("Ошибка при доступе к значениям реестра! Выход."));
        m_startedOk = false;
        return;
    }
    // Keys are only read here: a missing key leaves its values empty.
    if (registry.keyExists(reg::Common))
        s.CurrYear = registry.readString(reg::Common, QStringLiteral("CurrentYear")).left(4);
    if (registry.keyExists(reg::Role))
        s.UserName = registry.readString(reg::Role, QStringLiteral("User"));
    if (registry.keyExists(reg::Net)) {
        s.MessageServer = registry.readString(reg::Net, QStringLiteral("IP"));
        s.MessageServerName = registry.readString(reg::Net, QStringLiteral("IPName"));
    }
    m_currGod->setText(periodCaption(s.year()));
    m_pages->setVisible(false);
    s.CurrMonth = 0;
    s.CurrOrg = 0;
    s.EnterMode = 1;
}

TF_Main::~TF_Main() {
    setLogUnavailableHandler({});
    setSavedFileAnnouncer({});
    // Pages taken out for the role signed in belong to no widget: they go with the window.
    for (const auto& [name, page] : m_pageOrder)
        if (page && !page->parent())
            delete page.data();
    if (TDM::current() == m_dm.get())
        TDM::setCurrent(nullptr);
}

void TF_Main::setPanel(int index, const QString& text) {
    if (index >= 0 && index < 5)
        m_panels[index]->setText(text);
}

QString TF_Main::panel(int index) const { return index >= 0 && index < 5 ? m_panels[index]->text() : QString(); }

QWidget* TF_Main::page(const QString& name) const {
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabText(i) == name)
            return m_pages->widget(i);
    return nullptr;
}

QAction* TF_Main::menuAction(const QString& caption) const { return m_actions.value(caption); }

void TF_Main::buildStatusBar() {
    static const int widths[5] = {95, 230, 300, 85, 50};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 4 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(false);
}

void TF_Main::buildMonthBar() {
    static const char* const months[12] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                           "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    m_monthBar = addToolBar(QStringLiteral("Месяцы"));
    m_monthBar->setObjectName(QStringLiteral("ToolBar_Month"));
    m_monthBar->setMovable(false);
    for (int m = 1; m <= 12; ++m) {
        QAction* action = m_monthBar->addAction(QString::fromUtf8(months[m - 1]));
        action->setObjectName(QStringLiteral("Month%1").arg(m));
        action->setData(m); // the month number, as the buttons' Tag
        action->setCheckable(true);
    }
    m_monthBar->addSeparator();
    m_currGod = new QLabel(QStringLiteral("Период: ") + session().CurrYear, this);
    m_currGod->setObjectName(QStringLiteral("CurrGod"));
    m_monthBar->addWidget(m_currGod);
    // The bar is there from the start: the administrator keeps it as it is, the other roles have
    // it shown by the role layout.
}

QTableView* TF_Main::addGrid(QWidget* page, const QString& name, BrowseQuery* query, QMenu* popup) {
    auto* grid = new QTableView(page);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setVisible(false);
    if (query) {
        grid->setModel(query->model());
        grid->setSelectionModel(query->selection());
    }
    if (popup) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, popup](const QPoint& at) { popup->popup(grid->viewport()->mapToGlobal(at)); });
    }
    page->layout()->addWidget(grid);
    return grid;
}

void TF_Main::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Typing into a grid starts a new search whenever the main window comes back.
        session().SearchText.clear();
        resize(width(), 738);
    }
    QMainWindow::changeEvent(event);
}

void TF_Main::closeEvent(QCloseEvent* event) {
    runDisconnectingHooks();
    // Every way of closing records where the program is and which version it is.
    try {
        Registry registry;
        registry.write(reg::Common, QStringLiteral("PathToZarvex"),
                       u'"' + QDir::toNativeSeparators(QApplication::applicationFilePath()) + u'"');
        registry.write(reg::Common, QStringLiteral("Versia"), programVersionText());
    } catch (const std::exception&) {
        // The settings file cannot be written: closing goes on.
    }
    QMainWindow::closeEvent(event);
}

