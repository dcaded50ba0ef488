/*
 * Shows the F1 help text in a frameless, fixed-size dialog whose one read-only text box fills the
 * window. Each showing reloads the text from helpText() and selects a character near the start,
 * and Esc accepts the dialog.
 */
#include "app/TF_LittleHelp.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

TF_LittleHelp::TF_LittleHelp(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_LittleHelp"));
    setFixedSize(688, 453);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #00ff00; color: #800000; "
                                         "font-family: 'MS Sans Serif', sans-serif; font-size: 16px; }"));
    layout->addWidget(m_memo);
}

void TF_LittleHelp::showEvent(QShowEvent* event) {
    m_memo->clear();
    m_memo->setPlainText(helpText());
    QTextCursor cursor = m_memo->textCursor();
    // Positions 1 to 2 select the second character of the freshly set text.
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    m_memo->setTextCursor(cursor);
    QDialog::showEvent(event);
}

void TF_LittleHelp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
