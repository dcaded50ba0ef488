#pragma once

#include <QDialog>

#include <optional>

class QListWidget;
class TDM;

// Choosing a brigade for a person: the brigades of the employer, by number and name. It stands
// in for the brigade window's choosing mode until that window exists.
class BrigadeChoice : public QDialog {
    Q_OBJECT
public:
    BrigadeChoice(TDM& dm, int employer, QWidget* parent = nullptr);

    // The chosen brigade's IDN once accepted.
    std::optional<int> chosen() const;

    // Opens the list modally; nothing when it was closed without a choice (or lists nothing).
    static std::optional<int> choose(TDM& dm, int employer, QWidget* parent);

private:
    QListWidget* m_list;
};
