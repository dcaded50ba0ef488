/*
 * A frameless gradient splash window with a large title and a hidden bottom label. Showing it
 * starts a single-shot 1.5 s timer. While the timer runs, canClose() is false, so keys, Esc and
 * close requests are all refused; after it expires, any of them closes the window.
 */
#include "app/TSplashForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(330, 152);
    setStyleSheet(QStringLiteral("TSplashForm { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #1f4e79, stop:1 #6fa8dc); border: 2px solid #0b2540; }"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("   Велтрон"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Comic Sans MS"), 28);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);
    m_bottom = new QLabel(this);
    m_bottom->setObjectName(QStringLiteral("Label2"));
    m_bottom->setStyleSheet(QStringLiteral("color: white;"));
    m_bottom->setAlignment(Qt::AlignCenter);
    m_bottom->setVisible(false);
    layout->addWidget(m_bottom);

    // The timer's first tick ends the time in which the window refuses to close.
    m_timer.setInterval(1500);
    m_timer.setSingleShot(true);
}

void TSplashForm::showEvent(QShowEvent* event) {
    // Restarted on every show, so each showing gets its own 1.5 s guard.
    m_timer.start();
    QDialog::showEvent(event);
}

void TSplashForm::keyPressEvent(QKeyEvent* event) {
    // Accepted so the key goes no further; close() still passes through closeEvent and may be
    // refused.
    event->accept();
    close();
}

void TSplashForm::closeEvent(QCloseEvent* event) {
    if (!canClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TSplashForm::reject() {
    // Esc asks to close like any other key.
    if (canClose())
        QDialog::reject();
}
