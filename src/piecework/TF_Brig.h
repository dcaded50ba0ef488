#pragma once

#include "piecework/brigade_store.h"

#include <QDialog>

#include <optional>
#include <vector>

class QTableWidget;
class TDM;

// " Справочник Бригад": the brigades of the employer, edited (added, renamed) or chosen from.
class TF_Brig : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Choose = 1, Edit = 2 };
    TF_Brig(TDM& dm, int employer, Mode mode, QWidget* parent = nullptr);

    // The brigade chosen by Enter in the choosing mode.
    std::optional<piecework::BrigadeRow> chosen() const { return m_chosen; }

    // Adds or renames through the editor "Бригады" (adding when `rename` is false).
    void editBrigade(bool rename);

    // Opens the list to choose from; nothing when left with Esc.
    static std::optional<int> choose(TDM& dm, int employer, QWidget* parent);

protected:
    // Esc asks before closing; the window's other ways of closing do not.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
    int m_employer;
    Mode m_mode;
    QTableWidget* m_grid;
    std::vector<piecework::BrigadeRow> m_rows;
    std::optional<piecework::BrigadeRow> m_chosen;

    void reload(int keepIdn = 0);
};
