/*
 * Wires the piece-work subsystem into the main window: menu items, the keys F5 and F9 on the
 * employee grid of "Сдельщики", the page's article-group and brigade boxes, and the window
 * "Выработка". The actions here first check that the database is open and, where a month matters,
 * that one is chosen in the session. They then take the year, month and employer from the session.
 * Reports are built by the piecework_reports functions from a request filled here, then told and
 * opened. The two recalculations say their result and may offer to post the later months again.
 */
#include "piecework/piecework_pages.h"

#include "app/page_helpers.h"
#include "app/page_host.h"
#include "app/TF_PB.h"
#include "app/browse_query.h"
#include "app/open_saved_form.h"
#include "core/forms_folder.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/helpers/brigade_list.h"
#include "data/working_period.h"
#include "personnel/brigade_choice.h"
#include "piecework/TF_Brig.h"
#include "piecework/TF_Sdelno.h"
#include "piecework/articles_page.h"
#include "piecework/output_log_page.h"
#include "piecework/piecework_reports.h"
#include "piecework/report_store.h"
#include "reports/template_paths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QKeyEvent>

#include <algorithm>
#include <memory>

namespace {

// A database object that exists but is closed counts as none, so callers simply return on nullptr.
TDM* openDatabase(PageHost& host) {
    TDM* dm = host.dm();
    return dm && dm->Database.isOpen() ? dm : nullptr;
}

// F5 on the employee list of "Сдельщики": the month's working hours on the employee's card.
void editCardHours(PageHost& host, int idn) {
    TDM* dm = openDatabase(host);
    // An IDN of zero or less means no employee row is current.
    if (!dm || idn <= 0)
        return;
    const Session& s = session();
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    // The card is read before asking, so a missing card is said without a prompt. The typed hours
    // go to the same year, month and employer.
    const std::optional<Money> hours = piecework::readCardHours(*dm, idn, s.year(), s.CurrMonth, s.CurrOrg);
    if (!hours) {
        Dialogs::current().message(QStringLiteral("Расчетной карточки этого месяца у работника нет: часы некуда записать."));
        return;
    }
    const std::optional<QString> answer =
        Dialogs::current().input(QStringLiteral("Внимание!"), QStringLiteral("Введите кол-во рабочих часов"),
                                 hours->toString(2));
    if (!answer)
        return;
    bool ok = false;
    const Money typed = Money::fromText(*answer, &ok);
    // Zero hours are accepted. Text that is not an amount, or a negative amount, is refused
    // without saving.
    if (!ok || typed < Money()) {
        Dialogs::current().message(QStringLiteral("Введите число часов."));
        return;
    }
    // saveCardHours can still answer NoCard or MonthClosed by itself, so both get their messages
    // here even though the card was found just before.
    switch (piecework::saveCardHours(*dm, idn, s.year(), s.CurrMonth, s.CurrOrg, typed)) {
    case piecework::HoursWrite::Written:
    case piecework::HoursWrite::Failed: // said by the unit
        break;
    case piecework::HoursWrite::NoCard:
        Dialogs::current().message(QStringLiteral("Расчетной карточки этого месяца у работника нет: часы некуда записать."));
        break;
    case piecework::HoursWrite::MonthClosed:
        Dialogs::current().message(QStringLiteral("Расчетные карточки этого месяца закрыты для редактирования."));
        break;
    }
}

// Catches F5 and F9 on the employee grid. It is parented to the host window, which owns it.
class HoursKey : public QObject {
public:
    HoursKey(PageHost& host) : QObject(host.hostWindow()), m_host(host) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The IDN is read from the current row of the employee query at each key press, so the
        // keys act on whatever row is selected at that moment.
        const int idn = int(m_host.Personal().field(QStringLiteral("IDN")).toInt());
        if (key == Qt::Key_F5) {
            editCardHours(m_host, idn);
            return true;
        }
        if (key == Qt::Key_F9) {
            printPayCard(m_host, idn);
            return true;
        }
        // Every other key and event type goes on to the grid unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    PageHost& m_host;
};

// The text passed as done is shown only when the recalculation finished. Any other status shows
// the summary built from the result.
void say(const piecework::RecalcResult& r, const QString& done) {
    Dialogs::current().message(r.status == piecework::RecalcResult::Status::Done ? done
                               : piecework::recalcSummary(session().year(), session().CurrMonth, r));
}

// Cards posted again by a recalculation feed the later months of the year already posted (their
// carried remainder and year-to-date tax): as the salary card does after a save, say so and offer
// to post them again, then say what came of it.
void offerLaterMonths(TDM& dm, const piecework::RecalcResult& r, const piecework::CardRules& rules) {
    // Nothing is asked unless the recalculation finished and some later months were posted.
    if (r.status != piecework::RecalcResult::Status::Done || r.later.empty())
        return;
    if (!Dialogs::current().confirm(piecework::laterMonthsQuestion(r.later), QStringLiteral("Внимание!")))
        return;
    const Session& s = session();
    // The repost uses the session's year, month and employer, the same ones the recalculation ran
    // on.
    Dialogs::current().message(piecework::laterMonthsOutcome(
        piecework::repostLaterMonths(dm, s.year(), s.CurrMonth, s.CurrOrg, r.later, rules)));
}

// The request of a form of the working month: templates from the forms folder, finished reports
// into the folder of saved forms.
piecework::PieceworkReportRequest reportRequest(TDM& dm, const QString& templateName, int idn) {
    const Session& s = session();
    // The brigade fields stay at their defaults here; printGridReport fills them after the brigade
    // is chosen.
    piecework::PieceworkReportRequest r;
    r.year = s.year();
    r.month = s.CurrMonth;
    r.employer = s.CurrOrg;
    r.idn = idn;
    r.templatePath = findTemplate(s.FormsDir, templateName);
    r.outDir = formsFolder(FormsRoot::Local);
    r.firmName = piecework::employerShortName(dm, s.CurrOrg);
    return r;
}

void showReport(const ReportResult& result, const QString& savedText) {
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    // The first saved path is both told and opened.
    Dialogs::current().message(savedText + result.paths.first());
    openSavedForm(result.paths.first());
}

// The page's two choices: the article group "Выработка" offers articles of, and the brigade the
// employee list is narrowed to. Both are rebuilt whenever the page is shown.
class PieceworkChoices : public QObject {
public:
    // Parented to the page, so it lives as long as the page without anyone holding a pointer to
    // it.
    PieceworkChoices(PageHost& host, QWidget* page) : QObject(page), m_host(host), m_page(page) {
        setObjectName(QStringLiteral("PieceworkChoices"));
        m_group = new QComboBox(page);
        m_group->setObjectName(QStringLiteral("Combo_Art_Work"));
        m_brigade = new QComboBox(page);
        m_brigade->setObjectName(QStringLiteral("Combo_Brig"));
        // The boxes are placed in the column of the label Lab_Da only when that label and a box
        // layout both exist. Otherwise they stay unplaced children of the page.
        if (auto* side = page->findChild<QLabel*>(QStringLiteral("Lab_Da")))
            if (auto* column = qobject_cast<QBoxLayout*>(side->parentWidget()->layout())) {
                column->addWidget(new QLabel(QStringLiteral("Работать с группой артикулов:"), page));
                column->addWidget(m_group);
                column->addWidget(new QLabel(QStringLiteral("Работать с Бригадой:"), page));
                column->addWidget(m_brigade);
            }
        connect(m_group, &QComboBox::activated, this, [this] { chooseGroup(); });
        connect(m_brigade, &QComboBox::activated, this, [this] { chooseBrigade(); });
        // The lists are rebuilt each time the page's tab becomes current, not at construction.
        // This way they follow the session's year and employer as they are at that moment.
        if (QTabWidget* tabs = tabsOf(page))
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
                if (tabs->currentWidget() == m_page)
                    rebuild();
            });
    }

    void rebuild() {
        TDM* dm = openDatabase(m_host);
        if (!dm)
            return;
        const Session& s = session();
        // Resetting before the reads leaves the starting group in force if the group list cannot
        // be read.
        piecework::currentArticleGroup() = piecework::kStartingArticleGroup;
        try {
            // The blockers keep clear and addItem from emitting the boxes' signals while the boxes
            // are refilled.
            const QSignalBlocker groups(m_group);
            m_group->clear();
            // The box shows the group the production card offers articles of.
            const auto groupList = piecework::articleGroups(*dm);
            for (const auto& [id, name] : groupList)
                m_group->addItem(name, id);
            // The starting group is chosen from the list just read, and the box is set to show it.
            // When the group is absent, findData gives -1 and the box shows no item.
            piecework::currentArticleGroup() = piecework::startingArticleGroup(groupList);
            m_group->setCurrentIndex(m_group->findData(piecework::currentArticleGroup()));
            const QSignalBlocker brigades(m_brigade);
            m_brigade->clear();
            // Years up to 2005 offer only the single item "Все, # 0". Later years list the
            // employer's brigades of that year.
            m_brigade->addItems(s.year() > 2005 ? FillBrigadeList(*dm, s.year(), s.CurrOrg)
                                                : QStringList{QStringLiteral("Все, # 0")});
            m_brigade->setCurrentIndex(0);
        } catch (const fb::DbError& e) {
            // Closes the shared Temp query, which the failed read may have left open, before the
            // failure is shown.
            dm->Temp.close();
            showReadFailure(QStringLiteral("списки групп артикулов и бригад"), e);
        }
        // The brigade filter returns to "0" after every rebuild, failed or not. The employee list
        // is not refreshed here.
        session().BrigFilter = QStringLiteral("0");
    }

private:
    PageHost& m_host;
    QWidget* m_page;
    QComboBox* m_group;
    QComboBox* m_brigade;

    void chooseGroup() {
        // A box without a current item leaves the group unchanged.
        if (m_group->currentIndex() >= 0)
            piecework::currentArticleGroup() = m_group->currentData().toInt();
    }

    void chooseBrigade() {
        const QString text = m_brigade->currentText();
        // The filter is the text after the last "# ": "Все, # 0" gives "0", and an item without
        // the mark also gives "0". The employee list is then reloaded with it.
        const qsizetype mark = text.lastIndexOf(QStringLiteral("# "));
        session().BrigFilter = mark < 0 ? QStringLiteral("0") : text.mid(mark + 2).trimmed();
        m_host.RefreshPersonal();
    }
};

} // namespace

void printPayCard(PageHost& host, int idn) {
    TDM* dm = openDatabase(host);
    if (!dm || idn <= 0)
        return;
    // The pay card is for the session's month, so a month must be chosen before the question is
    // asked.
    if (session().CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    if (!Dialogs::current().confirm(QStringLiteral("Распечатать Индивидуальную Расчетную Карточку ?")))
        return;
    // The card is saved into the folder of saved forms and opened; a read or template failure is
    // said instead.
    showReport(piecework::writePayCard(*dm, reportRequest(*dm, piecework::kPayCardTemplate, idn)),
               QStringLiteral("Документ сохранён в \r\n"));
}

void printArticleReport(PageHost& host) {
    TDM* dm = openDatabase(host);
    if (!dm)
        return;
    const Session& s = session();
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    if (!Dialogs::current().confirm(QStringLiteral("Сформировать отчет по артикулам за ") + monthName(s.CurrMonth) +
                                    u' ' + s.CurrYear + QStringLiteral(" года?")))
        return;
    showReport(piecework::writeArticleReport(*dm, reportRequest(*dm, piecework::kArticleReportTemplate, 0)),
               QStringLiteral("Отчет успешно сформирован: \r\n"));
}

void printGridReport(PageHost& host) {
    TDM* dm = openDatabase(host);
    if (!dm)
        return;
    const Session& s = session();
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    if (!Dialogs::current().confirm(QStringLiteral("Сформировать отчет \"Шахматка ФИО-Артикул\" за ") +
                                    monthName(s.CurrMonth) + u' ' + s.CurrYear + QStringLiteral(" года?")))
        return;
    // The brigade is chosen after the question, and closing the chooser cancels the report.
    const std::optional<int> brigade = TF_Brig::choose(*dm, s.CurrOrg, host.hostWindow());
    if (!brigade)
        return;
    piecework::PieceworkReportRequest r = reportRequest(*dm, piecework::kGridReportTemplate, 0);
    r.brigade = *brigade;
    // The brigade's name goes into the report's heading and into its file name.
    r.brigadeName = piecework::brigadeName(*dm, s.CurrOrg, *brigade);
    showReport(piecework::writeGridReport(*dm, r), QStringLiteral("Отчет успешно сформирован: \r\n"));
}

void openOutputWindow(PageHost& host, int idn) {
    TDM* dm = openDatabase(host);
    if (!dm || idn <= 0)
        return;
    const Session& s = session();
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    // The current employee is set before the dismissal check, so it changes even when the window
    // is refused.
    session().CurrEmployee = idn;
    if (piecework::isDismissed(*dm, idn, s.year(), s.CurrOrg)) {
        Dialogs::current().message(
            QStringLiteral("Запись заблокирована для ввода начислений по причине\r\nоформленного увольнения работника"));
        return;
    }
    // The window is modal: the call returns only after it closes.
    TF_Sdelno window(*dm, idn, host.panel(0), host.hostWindow());
    window.exec();
}

void attachPieceworkPages(PageHost& host, const piecework::CardRules& rules) {
    // The lambdas here capture host by reference, so host must outlive the window's actions.
    host.registerWindow(QStringLiteral("Выработка"), [&host](int idn) { openOutputWindow(host, idn); });
    attachArticlesPage(host);
    attachOutputLogPage(host);
    // The personnel page chooses a person's brigade in the brigade window.
    setBrigadeChooser([](TDM& dm, int employer, QWidget* parent) { return TF_Brig::choose(dm, employer, parent); });
    if (QAction* item = host.menuAction(QStringLiteral("Бригады")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] {
            if (TDM* dm = openDatabase(host)) {
                TF_Brig window(*dm, session().CurrOrg, TF_Brig::Mode::Edit, host.hostWindow());
                window.exec();
            }
        });
    if (QWidget* page = host.page(QStringLiteral("Сдельщики"))) {
        // F5 and F9 work only when the page holds the grid DBGrid5.
        if (auto* grid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid5")))
            grid->installEventFilter(new HoursKey(host));
        new PieceworkChoices(host, page);
    }

    if (QAction* item = host.menuAction(QStringLiteral("Выработка по артикулам за месяц")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] { printArticleReport(host); });
    if (QAction* item = host.menuAction(QStringLiteral("Шахматка ФИО-Артикул")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] { printGridReport(host); });
    if (QAction* item = host.menuAction(QStringLiteral("Перерасчет ЗП сдельщиков")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host, rules] {
            TDM* dm = openDatabase(host);
            const Session& s = session();
            if (!dm)
                return;
            if (s.CurrMonth < 1) {
                Dialogs::current().message(kChooseMonthFirst);
                return;
            }
            // Unlike the bonus recalculation, this one runs without asking for confirmation.
            const piecework::RecalcResult r =
                piecework::recalcPieceRates(*dm, s.year(), s.CurrMonth, s.CurrOrg, rules);
            say(r, piecework::recalcSummary(s.year(), s.CurrMonth, r));
            offerLaterMonths(*dm, r, rules);
        });
    if (QAction* item = host.menuAction(QStringLiteral("Перерасчет Сдельной Премии, Премии за отс. б/л и Нормочасов")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host, rules] {
            TDM* dm = openDatabase(host);
            const Session& s = session();
            if (!dm)
                return;
            if (s.CurrMonth < 1) {
                Dialogs::current().message(kChooseMonthFirst);
                return;
            }
            if (!Dialogs::current().confirm(QStringLiteral("Пересчитать Составную(сдельную) Премию по всем за ") +
                                            monthName(s.CurrMonth) + u' ' + s.CurrYear + QStringLiteral(" год?")))
                return;
            // The worker's number and the number of workers, under the bar.
            std::unique_ptr<TF_PB> progress;
            const piecework::RecalcResult r =
                piecework::recalcBonuses(*dm, s.year(), s.CurrMonth, s.CurrOrg, rules, [&](int done, int of) {
                    if (!progress) {
                        progress = std::make_unique<TF_PB>(QStringLiteral(" Длительная операция"), of, host.hostWindow());
                        // The step aims at about fifty steps in all: 120 workers give a step of 2,
                        // and fewer than 100 give 1.
                        progress->setStep(std::max(1, of / 50));
                        progress->show();
                    }
                    progress->advance(done, QStringLiteral("%1/%2").arg(done).arg(of));
                });
            // The bar is closed before the summary, so it does not stay over the message.
            progress.reset();
            say(r, piecework::recalcSummary(s.year(), s.CurrMonth, r));
            offerLaterMonths(*dm, r, rules);
        });
}
