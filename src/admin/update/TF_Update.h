#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Обновление": the installed version, the maker's list of versions and the download of the
// program and template archives into the downloads folder (left there for the user: nothing is
// unpacked or run). Each download shows the progress window and its outcome in status panel 0.
class TF_Update : public QDialog {
    Q_OBJECT
public:
    explicit TF_Update(QWidget* parent = nullptr);

    // "Проверить обновление": the old list deleted, the memo cleared, the list downloaded and,
    // only when that succeeded, shown.
    void checkVersions();
    // "Скачать и обновить": the program archive, then the template archive whatever the first gave.
    void downloadArchives();
    QString panel(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_version;
    QPlainTextEdit* m_memo;
    QLabel* m_panels[2];

    // One download with the progress window; whether it was saved (the reason goes to the error log).
    bool fetch(const struct UpdateFile& file, bool zip);
};
