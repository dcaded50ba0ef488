#pragma once

#include <QObject>
#include <QString>

class GridModel;
class PageHost;
class QComboBox;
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

// The main page "Справочники": a combo box of references and a read-only grid; "Бригады (наим.
// фильтра)" shows the brigade filter names (SPR_UNIVER rows of REFERENCE 5), the other entries an
// empty grid.
class MainReferencePage : public QObject {
    Q_OBJECT
public:
    MainReferencePage(PageHost& host, QWidget* page);
    void choose(const QString& entry);

private:
    PageHost& m_host;
    QWidget* m_page;
    QComboBox* m_combo;
    GridModel* m_model;
};
