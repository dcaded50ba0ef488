/*
 * A progress dialog with a bold label over a bar running from 0 to maximum. advance() updates them
 * only on multiples of the step or at the maximum, then repaints and runs pending non-input events
 * so the window stays drawn during a long loop.
 */
#include "app/TF_PB.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TF_PB::TF_PB(const QString& caption, int maximum, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("F_PB"));
    setWindowTitle(caption);
    setFixedSize(360, 90);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Lab"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    layout->addWidget(m_label);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PB"));
    m_bar->setRange(0, maximum);
    layout->addWidget(m_bar);
    // Repaint about two hundred times over the whole run at most.
    m_step = qMax(1, maximum / 200);
}

void TF_PB::advance(int value, const QString& text) {
    // With a maximum of 1000 the step is 5: values 5, 10 and so on, and 1000 itself, repaint, and
    // every other value returns at once.
    if (value % m_step != 0 && value != m_bar->maximum())
        return;
    m_bar->setValue(value);
    if (!text.isNull())
        m_label->setText(text);
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
