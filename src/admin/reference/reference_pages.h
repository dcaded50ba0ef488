#pragma once

#include <QObject>
#include <QString>

class GridModel;
class PageHost;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;
class QWidget;
class ReferenceModel;
struct ReferenceTable;

// The inner page "Справочники" of the page "Администратор": the employers or the contribution
// rates in an editable grid. Leaving the inner page lets the table go.
class AdminReferencePage : public QObject {
    Q_OBJECT
public:
    AdminReferencePage(PageHost& host, QTabWidget* inner, QWidget* tab);
    // An entry of the combo box chosen; any other text keeps the table shown before.
    void choose(const QString& entry);
    void release();

private:
    PageHost& m_host;
    QComboBox* m_combo;
    QTableView* m_grid;
    ReferenceModel* m_model;
    const ReferenceTable* m_current = nullptr;
};

// The main page "Справочники": a combo box of references and a read-only grid under Russian
// titles, with the number of rows beside the box: the employer's brigades (their "№", the
// number the clerk types wherever a brigade is asked), the articles, the year's contribution
// rates, every person of the database. Showing the page reads the chosen reference afresh.
class MainReferencePage : public QObject {
    Q_OBJECT
public:
    MainReferencePage(PageHost& host, QWidget* page);
    void choose(const QString& entry);

private:
    PageHost& m_host;
    QWidget* m_page;
    QComboBox* m_combo;
    QLabel* m_count;
    QTableView* m_grid;
    GridModel* m_model;
};
