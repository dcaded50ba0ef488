#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

// The splash window: shown while the program starts, and again by "О программе..." with the
// database version in its bottom label. Any key closes it, but only once 1.5 s have passed.
class TSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    QLabel* bottomLabel() { return m_bottom; }
    bool canClose() const { return !m_timer.isActive(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_bottom;
    QTimer m_timer;
};
