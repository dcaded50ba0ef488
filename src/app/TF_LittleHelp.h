#pragma once

#include <QDialog>

class QPlainTextEdit;

// The small help window of F1: one read-only text, Esc closes it.
class TF_LittleHelp : public QDialog {
    Q_OBJECT
public:
    explicit TF_LittleHelp(QWidget* parent = nullptr);
    static QString helpText();
    QPlainTextEdit* memo() { return m_memo; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_memo;
};
