#include "payroll/card/salary_card_opener.h"

#include "app/browse_query.h"
#include "core/dialogs.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "payroll/card/TF_Karta.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include <memory>

namespace {

// Enter on the employee lists of the pages "Сдельщики" and "Лог введения выработки", which share
// it. The payroll office keeps only the log page; with the piece-work page and its switch gone,
// Enter there opens the salary card.
class PieceworkEnter : public QObject {
public:
    PieceworkEnter(PageHost& host, QWidget* piecework) : QObject(host.hostWindow()), m_host(host) {
        setObjectName(QStringLiteral("PieceworkEnter"));
        if (piecework) {
            auto* column = new QVBoxLayout;
            column->addWidget(new QLabel(QStringLiteral("по Enter:"), piecework));
            m_piecework = new QRadioButton(QStringLiteral("расчет сдельной"), piecework);
            m_piecework->setObjectName(QStringLiteral("RB_Sdelno"));
            m_piecework->setChecked(true);
            auto* card = new QRadioButton(QStringLiteral("карточка"), piecework);
            card->setObjectName(QStringLiteral("RB_Kart"));
            column->addWidget(m_piecework);
            column->addWidget(card);
            if (auto* side = piecework->findChild<QLabel*>(QStringLiteral("Lab_Da")))
                if (auto* sideLayout = qobject_cast<QBoxLayout*>(side->parentWidget()->layout()))
                    sideLayout->insertLayout(0, column);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        const int idn = int(m_host.Personal().field(QStringLiteral("IDN")).toInt());
        // The switch counts only while its page is among the signed-in role's pages: a role
        // without the piece-work page (kept aside for another sign-in) opens the card.
        if (m_piecework && m_host.page(QStringLiteral("Сдельщики")) && m_piecework->isChecked()) {
            if (session().CurrMonth < 1)
                Dialogs::current().message(kChooseMonthFirst);
            else if (!m_host.openWindow(QStringLiteral("Выработка"), idn))
                windowNotReady(QStringLiteral("Выработка"));
        } else {
            openSalaryCardOf(m_host, idn);
        }
        return true;
    }

private:
    PageHost& m_host;
    QPointer<QRadioButton> m_piecework; // gone with its page when the role does not keep it
};

} // namespace

void openSalaryCardOf(PageHost& host, int idn) {
    TDM* dm = host.dm();
    if (!dm)
        return;
    if (session().CurrMonth < 1 || session().CurrMonth > 12) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    if (idn <= 0)
        return;
    session().CurrEmployee = idn;
    // A card whose reads fail is not shown; the failure is said and the main window goes on.
    std::unique_ptr<TF_Karta> window;
    try {
        window = std::make_unique<TF_Karta>(*dm, idn, host.panel(0), host.hostWindow());
    } catch (const fb::DbError& e) {
        dm->Temp.close();
        showReadFailure(QStringLiteral("расчетную карточку"), e);
        return;
    }
    window->exec();
}

void attachSalaryCardOpener(PageHost& host) {
    // Once per window: a second handler would open every card twice.
    if (host.hostWindow()->findChild<QObject*>(QStringLiteral("PieceworkEnter"), Qt::FindDirectChildrenOnly))
        return;
    QWidget* piecework = host.page(QStringLiteral("Сдельщики"));
    auto* handler = new PieceworkEnter(host, piecework);
    const std::pair<const char*, const char*> grids[] = {{"Сдельщики", "DBGrid5"},
                                                         {"Лог введения выработки", "DBGrid13"}};
    for (const auto& [pageName, gridName] : grids)
        if (QWidget* page = host.page(QString::fromUtf8(pageName)))
            if (auto* grid = page->findChild<QAbstractItemView*>(QString::fromLatin1(gridName)))
                grid->installEventFilter(handler);
}
