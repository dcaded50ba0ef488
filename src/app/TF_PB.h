#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of long operations: a caption set by the caller, a bar whose maximum is
// the number of rows and a bold label over it. It has no buttons and cannot be cancelled; the
// caller advances it after every row and repaints it.
class TF_PB : public QDialog {
    Q_OBJECT
public:
    explicit TF_PB(const QString& caption, int maximum, QWidget* parent = nullptr);

    QProgressBar* PB() { return m_bar; }
    QLabel* Lab() { return m_label; }
    // Moves the bar (and the label's text, when given) and repaints, at most every `step` rows,
    // so that repainting stays a small part of the work.
    void advance(int value, const QString& text = {});
    void setStep(int step) { m_step = step > 0 ? step : 1; }

protected:
    void reject() override {} // no cancelling

private:
    QProgressBar* m_bar;
    QLabel* m_label;
    int m_step = 1;
};
