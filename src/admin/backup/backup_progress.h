#pragma once

#include "data/backup/backup.h"

#include <QString>

#include <memory>

class QWidget;
class TF_PB;

// The progress window of a backup or a restore: gbak's stages one after another on one bar
// (`stages` of them), the stage and the table in hand in the label. The window repaints while
// gbak works, so the program does not look hung on a large table.
class BackupProgressWindow {
public:
    BackupProgressWindow(int stages, QWidget* parent);
    ~BackupProgressWindow();

    backup::ProgressHandler handler();
    void close();

private:
    std::unique_ptr<TF_PB> m_window;
    QString m_stage;
    int m_stageIndex = -1;
};
