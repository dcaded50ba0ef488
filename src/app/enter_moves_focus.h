#pragma once

#include <QObject>

class QWidget;

// Enter in a dialog moves the focus to the next control, as Tab does, and is swallowed: the
// office types a form through with Enter. Installed on the window and the controls it holds
// when installed; a drop-down list that is open keeps Enter for choosing its entry.
class EnterMovesFocus : public QObject {
public:
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterMovesFocus(QWidget* window);
    QWidget* m_window;
};
