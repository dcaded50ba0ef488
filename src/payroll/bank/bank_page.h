#pragma once

#include "payroll/bank/bank_store.h"

#include <QObject>
#include <QPointer>

class PageHost;
class QAbstractItemView;
class QTableWidget;
class QWidget;

// The tab "СберБанк": the payment document chosen by year, month, basis and date, the amount of
// each employee's transfer (Enter), the account numbers (F4), the payment order's fields and the
// employer's bank details, the document list, and the buttons of the bank's files and forms.
// Also the bonus table's button on "Сдельщики" and the menu item of the accounting export.
void attachBankPages(PageHost& host);

class BankPage : public QObject {
    Q_OBJECT
public:
    explicit BankPage(PageHost& host, QWidget* page);

    QString description() const; // the document the tab's fields name
    void recomputeDescription();
    void tabShown();
    void tabLeft();

    void enterAmount();          // "Ввести сумму (Enter)"
    void editAccount();          // "Оформить лицевой счет (F4)"
    void showTotals();           // "Сумма по документу"
    void exportRegister();       // " Экспорт в Банк"
    void exportAccounts();       // "Экспорт л/с"
    void printRegister();        // "Печать в файл"
    void printHistory();         // "История выплат"
    void revokeSelected();       // "Отозвать пл/пор."
    void resetCounter();         // "Скинуть нумерацию файлов в 0"
    void listDocuments();        // entering "   Уже созданные документы   "

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
    QPointer<QWidget> m_page;
    QPointer<QAbstractItemView> m_grid;
    QTableWidget* m_documents = nullptr;

    TDM* database() const;
    int currentIdn() const;
    QString text(const char* name) const;
    QDate date(const char* name) const;
    bank::Requisites requisitesOnTab() const;
    bank::PaymentOrder orderOnTab() const;
    void build(QWidget* page);
};
