/*
 * The update dialog: its buttons run checkVersions and downloadArchives, which fetch the version
 * list and two zip archives through fetch(). fetch builds the URL and target from the settings
 * file, shows a TF_PB progress window fed by downloadFile's callback, and logs any failure. The
 * results appear in status panel 0; the installed version is re-read each time the dialog is
 * shown.
 */
#include "admin/update/TF_Update.h"

#include "admin/update/download.h"
#include "admin/update/update_files.h"
#include "app/TF_PB.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/registry.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

TF_Update::TF_Update(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TF_Update"));
    setWindowTitle(QString(30, u' ') + QStringLiteral("Обновление \"Велтрона\""));
    auto* column = new QVBoxLayout(this);

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("Ваша текущая версия:"), this));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("Vers"));
    m_version->setStyleSheet(QStringLiteral("color: red; font-weight: bold; text-decoration: underline;"));
    versionRow->addWidget(m_version);
    versionRow->addStretch();
    auto* check = new QPushButton(QStringLiteral("Проверить обновление"), this);
    check->setObjectName(QStringLiteral("Btn_Check"));
    versionRow->addWidget(check);
    column->addLayout(versionRow);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Mem"));
    m_memo->setReadOnly(true);
    column->addWidget(m_memo);

    auto* buttons = new QHBoxLayout;
    auto* download = new QPushButton(QStringLiteral("Скачать и обновить"), this);
    download->setObjectName(QStringLiteral("Btn_Download"));
    auto* skip = new QPushButton(QStringLiteral("Пропустить (закрыть)"), this);
    skip->setObjectName(QStringLiteral("Btn_Close"));
    buttons->addWidget(download);
    buttons->addStretch();
    buttons->addWidget(skip);
    column->addLayout(buttons);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // Panel 0 stretches with the window, and panel 1 keeps a minimum of 50.
    const int widths[2] = {500, 50};
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(status);
        m_panels[i]->setMinimumWidth(widths[i]);
        status->addWidget(m_panels[i], i == 0 ? 1 : 0);
    }
    column->addWidget(status);

    connect(check, &QPushButton::clicked, this, &TF_Update::checkVersions);
    connect(download, &QPushButton::clicked, this, &TF_Update::downloadArchives);
    connect(skip, &QPushButton::clicked, this, &QDialog::close);
    resize(620, 420);
}

void TF_Update::showEvent(QShowEvent* event) {
    // Read on every show, so a change in the settings file appears the next time the dialog opens.
    m_version->setText(installedVersion(Registry()));
    QDialog::showEvent(event);
}

// Only 0 and 1 are valid indexes; there is no bounds check.
QString TF_Update::panel(int index) const { return m_panels[index]->text(); }

bool TF_Update::fetch(const UpdateFile& file, bool zip) {
    const Registry registry;
    DownloadRequest request;
    request.url = updateUrl(updateHost(registry), file);
    request.target = downloadedPath(downloadsFolder(registry), file);
    request.mustBeZip = zip;
    // The maximum of 100 is a placeholder until the server reports a size.
    TF_PB progress(QStringLiteral(" Загрузка ") + QString::fromLatin1(file.fileName), 100, this);
    progress.Lab()->setText(request.url.toString());
    progress.show();
    // Capturing by reference is fine because downloadFile returns before progress goes out of
    // scope.
    request.progress = [&progress](qint64 received, qint64 total) {
        if (total > 0) {
            // QProgressBar takes int, so larger sizes are clamped to INT_MAX; while the total is
            // unknown (-1) the bar is left as it is.
            progress.PB()->setMaximum(int(std::min<qint64>(total, INT_MAX)));
            progress.advance(int(std::min<qint64>(received, INT_MAX)));
        }
    };
    const QString failure = downloadFile(request);
    progress.close();
    if (!failure.isEmpty())
        WriteErrorLog(QStringLiteral("загрузка ") + request.url.toString() + QStringLiteral(": ") + failure);
    return failure.isEmpty();
}

void TF_Update::checkVersions() {
    const QString list = downloadedPath(downloadsFolder(Registry()), kVersionList);
    // Deleted first, so a failed download leaves no old list behind to be mistaken for the new
    // one.
    QFile::remove(list);
    m_memo->clear();
    // The version list is plain text, so no zip check is asked for.
    const bool ok = fetch(kVersionList, false);
    m_panels[0]->setText(ok ? QStringLiteral("Загрузка файла описания версий завершена")
                            : QStringLiteral("Ошибка загрузки файла описания версий"));
    if (!ok)
        return;
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::current().message(QStringLiteral("Не открывается файл ") + list + QStringLiteral(": ") + file.errorString());
        return;
    }
    // Shown as plain text, not interpreted.
    m_memo->setPlainText(QString::fromUtf8(file.readAll()));
}

void TF_Update::downloadArchives() {
    m_panels[0]->setText(fetch(kProgramArchive, true) ? QStringLiteral("Загрузка программы успешно завершена")
                                                      : QStringLiteral("Ошибка при загрузке программы"));
    // repaint() draws the first outcome at once, before the second download takes over.
    repaint();
    m_panels[0]->setText(fetch(kTemplateArchive, true) ? QStringLiteral("Загрузка шаблонов успешно завершена")
                                                       : QStringLiteral("Ошибка при загрузке шаблонов"));
    repaint();
}
