/*
 * Owns a TF_PB window sized at 100 units per stage and turns each progress report into a bar
 * position and a label; the window is closed when the object is destroyed.
 */
#include "admin/backup/backup_progress.h"

#include "app/TF_PB.h"

#include <QApplication>
#include <QProgressBar>

BackupProgressWindow::BackupProgressWindow(int stages, QWidget* parent)
    : m_window(std::make_unique<TF_PB>(QStringLiteral(" Длительная операция"), stages * 100, parent)) {
    m_window->setStep(1);
    m_window->show();
    m_window->advance(0, QStringLiteral("Подготовка..."));
}

BackupProgressWindow::~BackupProgressWindow() {
    close();
}

backup::ProgressHandler BackupProgressWindow::handler() {
    return [this](const backup::Progress& p) {
        // Each new stage name raises the base by 100, starting from index -1. So if percent() is
        // 40 in the second of two stages, the bar shows 140 of 200, never more than the maximum.
        if (p.stage != m_stage) {
            m_stage = p.stage;
            ++m_stageIndex;
        }
        const int value = qMin(m_window->PB()->maximum(), qMax(0, m_stageIndex) * 100 + p.percent());
        const QString text = p.table.isEmpty() ? p.stage : p.stage + QStringLiteral(": ") + p.table;
        // Every call repaints: gbak's lines come a few per table, and silent stretches call in too.
        m_window->PB()->setValue(value);
        m_window->advance(value, text);
    };
}

void BackupProgressWindow::close() {
    if (m_window)
        m_window->close();
}
