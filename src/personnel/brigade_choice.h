#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class TDM;

// Choosing a brigade for a person: the brigades of the employer, by number and name. It stands
// in for the brigade window's choosing mode where no such window is installed (below).
class BrigadeChoice : public QDialog {
    Q_OBJECT
public:
    BrigadeChoice(TDM& dm, int employer, QWidget* parent = nullptr);

    // The chosen brigade's IDN once accepted.
    std::optional<int> chosen() const;

    // Opens the installed brigade window, else this list, modally; nothing when it was closed
    // without a choice (or lists nothing).
    static std::optional<int> choose(TDM& dm, int employer, QWidget* parent);

private:
    QListWidget* m_list;
};

// The brigade window that takes this list's place: the piece-work subsystem installs its own
// (personnel may not include it). Returns the chooser that was in place.
using BrigadeChooser = std::function<std::optional<int>(TDM& dm, int employer, QWidget* parent)>;
BrigadeChooser setBrigadeChooser(BrigadeChooser chooser);
