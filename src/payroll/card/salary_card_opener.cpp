#include "payroll/card/salary_card_opener.h"

#include "app/browse_query.h"
#include "app/dialogs.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "app/session.h"
#include "payroll/card/TF_Karta.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace {

// Enter on the piece-work employee list.
class PieceworkEnter : public QObject {
public:
    PieceworkEnter(PageHost& host, QWidget* page, QAbstractItemView* grid) : QObject(page), m_host(host) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QStringLiteral("по Enter:"), page));
        m_piecework = new QRadioButton(QStringLiteral("расчет сдельной"), page);
        m_piecework->setObjectName(QStringLiteral("RB_Sdelno"));
        m_piecework->setChecked(true);
        m_card = new QRadioButton(QStringLiteral("карточка"), page);
        m_card->setObjectName(QStringLiteral("RB_Kart"));
        column->addWidget(m_piecework);
        column->addWidget(m_card);
        if (auto* side = page->findChild<QLabel*>(QStringLiteral("Lab_Da")))
            if (auto* sideLayout = qobject_cast<QBoxLayout*>(side->parentWidget()->layout()))
                sideLayout->insertLayout(0, column);
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        const int idn = int(m_host.Personal().field(QStringLiteral("IDN")).toInt());
        if (m_card->isChecked())
            openSalaryCardOf(m_host, idn);
        else if (session().CurrMonth < 1)
            Dialogs::current().message(kChooseMonthFirst);
        else
            windowNotReady(QStringLiteral("Выработка"));
        return true;
    }

private:
    PageHost& m_host;
    QRadioButton* m_piecework;
    QRadioButton* m_card;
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
    TF_Karta window(*dm, idn, host.panel(0), host.hostWindow());
    window.exec();
}

void attachSalaryCardOpener(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Сдельщики"));
    if (!page || page->findChild<QRadioButton*>(QStringLiteral("RB_Kart")))
        return;
    auto* grid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid5"));
    if (!grid)
        return;
    new PieceworkEnter(host, page, grid);
}
