// The program update against an HTTP server on 127.0.0.1 that the test runs: the list of versions
// and the two archives saved into the downloads folder, HTTP errors and bodies that are not zip
// archives refused, an earlier file kept when a download fails, nothing unpacked or made runnable.
#include "admin/update/TF_Update.h"
#include "admin/update/download.h"
#include "admin/update/update_files.h"
#include "core/registry.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

// A small HTTP/1.1 server: each path answers with its status and body, anything else 404; the
// paths asked are recorded.
class HttpServer {
public:
    // Listening on port 0 lets the system pick a free port, which host() reads back for the
    // updater's settings.
    HttpServer() {
        server.listen(QHostAddress::LocalHost, 0);
        // The loop drains every pending socket, since one newConnection signal can stand for
        // several. Each socket is served on readyRead and freed with deleteLater once it
        // disconnects.
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    // Routing a path again replaces its answer; the tests do this to turn a working path into a
    // failing one between clicks.
    void route(const QByteArray& path, int status, const QByteArray& body) { routes[path] = {status, body}; }

    // The paths in the order they were requested, repeats kept, so two clicks on the check button
    // give two entries.
    QStringList asked;

private:
    struct Answer {
        int status;
        QByteArray body;
    };
    QTcpServer server;
    QHash<QByteArray, Answer> routes;
    // Bytes gathered per socket until the headers end, since one request can arrive over several
    // readyRead signals.
    QHash<QTcpSocket*, QByteArray> received;

    // Answers once the blank line ending the headers has arrived; any request body is ignored. An
    // unknown path gets 404 with "not found". The reply carries Content-Length and Connection:
    // close, then the socket is closed and its buffer dropped.
    void serve(QTcpSocket* socket) {
        QByteArray& request = received[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The second space-separated word of the request line. For example, "GET
        // /downloads/history.txt HTTP/1.1" gives "/downloads/history.txt"; with no space, value(1)
        // is empty and matches no route.
        const QByteArray path = request.split(' ').value(1);
        asked << QString::fromLatin1(path);
        const Answer answer = routes.value(path, {404, "not found"});
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
        // disconnectFromHost first writes out any pending data, so the whole body reaches the
        // client before the close.
        socket->disconnectFromHost();
        received.remove(socket);
    }
};

// A real zip archive with one entry (a script that must never be run or unpacked).
QByteArray zipBytes(const QString& folder) {
    // The archive is built in the given folder, not in the downloads folder, and removed after
    // reading, so the listing checks see only the downloaded files.
    const QByteArray path = (folder + QStringLiteral("/made.zip")).toLocal8Bit();
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // Static storage keeps the buffer alive until zip_close, which reads it. The 0 passed to
    // zip_source_buffer leaves the buffer with the caller, and sizeof - 1 leaves out the
    // terminating NUL.
    static const char script[] = "#!/bin/sh\ntouch ran\n";
    zip_source_t* source = zip_source_buffer(archive, script, sizeof script - 1, 0);
    zip_file_add(archive, "install.sh", source, ZIP_FL_OVERWRITE);
    zip_close(archive);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

// A missing or unreadable file gives an empty array, so comparing it with the archive fails
// instead of erroring.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdateTest : public ::testing::Test {
protected:
    // Points the updater at the local server and the downloads folder. Checks the fixture archive
    // first, so later failures concern the downloads and not the test data.
    void SetUp() override {
        registry.write(reg::Common, QStringLiteral("UpdateHost"), http.host());
        registry.write(reg::Common, QStringLiteral("Downloads"), folder);
        zip = zipBytes(home.path());
        ASSERT_TRUE(isZipArchive(zip));
    }
    // The folder is passed with a trailing slash, giving the path where the update code writes
    // that file.
    QString saved(const UpdateFile& file) { return downloadedPath(folder + u'/', file); }
    template <class T> T* find(TF_Update& window, const QString& name) { return window.findChild<T*>(name); }

    TempHome home;
    ScriptedDialogs dialogs;
    // Runs when the member is built, before SetUp; TearDown puts the earlier dialogs back.
    Dialogs* previous = Dialogs::install(&dialogs);
    Registry registry;
    QString folder = home.file(QStringLiteral("загрузки"));
    HttpServer http;
    QByteArray zip;

    void TearDown() override { Dialogs::install(previous); }
};

TEST_F(UpdateTest, TheListIsShownOnlyAfterASuccessfulDownloadAndOnce) {
    http.route("/downloads/history.txt", 200, QStringLiteral("2.4 — исправлено <b>всё</b>\n").toUtf8());
    TF_Update window;
    window.show();
    auto* memo = find<QPlainTextEdit>(window, QStringLiteral("Mem"));
    find<QPushButton>(window, QStringLiteral("Btn_Check"))->click();
    find<QPushButton>(window, QStringLiteral("Btn_Check"))->click();
    EXPECT_EQ(window.panel(0), QStringLiteral("Загрузка файла описания версий завершена"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("2.4 — исправлено <b>всё</b>\n"));
    // Each click makes one request, while the text appears once, so the second download replaced
    // the first.
    EXPECT_EQ(http.asked, (QStringList{QStringLiteral("/downloads/history.txt"), QStringLiteral("/downloads/history.txt")}));

    // The server fails now: the old list is deleted first and nothing is shown.
    http.route("/downloads/history.txt", 500, "oops");
    // A failed check deletes the earlier list and reports only in the status panel, with no
    // dialog.
    find<QPushButton>(window, QStringLiteral("Btn_Check"))->click();
    EXPECT_EQ(window.panel(0), QStringLiteral("Ошибка загрузки файла описания версий"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(saved(kVersionList)));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(UpdateTest, ArchivesAreSavedAsTheyCameAndNeverUnpackedOrRunnable) {
    http.route("/downloads/zarvex.zip", 200, zip);
    http.route("/downloads/shablons.zip", 200, zip);
    TF_Update window;
    find<QPushButton>(window, QStringLiteral("Btn_Download"))->click();
    EXPECT_EQ(window.panel(0), QStringLiteral("Загрузка шаблонов успешно завершена"));
    EXPECT_EQ(readFile(saved(kProgramArchive)), zip);
    EXPECT_EQ(readFile(saved(kTemplateArchive)), zip);
    // The listing includes hidden entries, so a partial or temporary file left behind would show
    // up. Entries are sorted by name, so shablons.zip comes first.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("shablons.zip"), QStringLiteral("zarvex.zip")}));
    for (const UpdateFile& file : {kProgramArchive, kTemplateArchive})
        EXPECT_FALSE(QFile::permissions(saved(file)) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("ran"))));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/ran")));
}

TEST_F(UpdateTest, AFailedArchiveKeepsTheEarlierFileAndTheSecondStillRuns) {
    // Earlier downloads of both archives.
    http.route("/downloads/zarvex.zip", 200, zip);
    http.route("/downloads/shablons.zip", 200, zip);
    TF_Update window;
    // This first call leaves good copies of both archives for the failures below to keep.
    window.downloadArchives();

    const struct {
        const char* what;
        int status;
        QByteArray body;
    } failures[] = {
        {"HTTP error", 404, "no such file"},
        {"an HTML page instead of the archive", 200, "<html><body>Технические работы</body></html>"},
        {"a cut archive", 200, zip.left(zip.size() - 10)},
        {"an empty body", 200, QByteArray()},
    };
    // Each failure of the program archive must leave its earlier file as it was and still let the
    // template archive download.
    for (const auto& failure : failures) {
        http.route("/downloads/zarvex.zip", failure.status, failure.body);
        window.downloadArchives();
        // The template archive still came, and its text replaced the program's.
        EXPECT_EQ(window.panel(0), QStringLiteral("Загрузка шаблонов успешно завершена")) << failure.what;
        EXPECT_EQ(readFile(saved(kProgramArchive)), zip) << failure.what;
    }
    // A failing template archive shows the error text and keeps its earlier file too.
    http.route("/downloads/shablons.zip", 200, "not a zip");
    window.downloadArchives();
    EXPECT_EQ(window.panel(0), QStringLiteral("Ошибка при загрузке шаблонов"));
    EXPECT_EQ(readFile(saved(kTemplateArchive)), zip);
}

// When the first download of the program archive fails, no empty or partial file may be left.
TEST_F(UpdateTest, AFailedFirstDownloadLeavesNoFile) {
    http.route("/downloads/zarvex.zip", 500, "");
    TF_Update window;
    http.route("/downloads/shablons.zip", 200, zip);
    window.downloadArchives();
    EXPECT_EQ(window.panel(0), QStringLiteral("Загрузка шаблонов успешно завершена"));
    EXPECT_FALSE(QFile::exists(saved(kProgramArchive)));
}

TEST_F(UpdateTest, TheBatchCommandSavesWhatTheWindowSaves) {
    http.route("/downloads/history.txt", 200, "версия 3\n");
    http.route("/downloads/zarvex.zip", 200, zip);
    http.route("/downloads/shablons.zip", 200, zip);
    TF_Update window;
    window.checkVersions();
    window.downloadArchives();
    QHash<QString, QByteArray> byWindow;
    for (const UpdateFile& file : {kVersionList, kProgramArchive, kTemplateArchive})
        byWindow[saved(file)] = readFile(saved(file));
    // Cleared so that the command-line run must write each file anew, not find what the window
    // left.
    QDir(folder).removeRecursively();

    const CliRun run = runCliWith({QStringLiteral("update-download")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    for (const UpdateFile& file : {kVersionList, kProgramArchive, kTemplateArchive}) {
        EXPECT_EQ(readFile(saved(file)), byWindow[saved(file)]) << file.fileName;
        EXPECT_TRUE(run.out.contains(saved(file)));
    }

    // One refused archive: the others are saved, the exit status says it.
    http.route("/downloads/shablons.zip", 200, "<html></html>");
    // With --archives only the archives are fetched, so history.txt appears nowhere in the output;
    // one refused archive gives exit code 1.
    const CliRun refused = runCliWith({QStringLiteral("update-download"), QStringLiteral("--archives")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("shablons.zip")));
    EXPECT_FALSE(refused.out.contains(QStringLiteral("history.txt")));
    EXPECT_EQ(readFile(saved(kTemplateArchive)), zip);
}

TEST_F(UpdateTest, AnUnreachableServerIsAFailureNotAHang) {
    // Listening and then closing yields a port on which nothing listens.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    DownloadRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/downloads/zarvex.zip").arg(port));
    request.target = folder + QStringLiteral("/x.zip");
    request.mustBeZip = true;
    // A non-empty return is the error text, and the target must not be created. If the download
    // never gave up, the test would not finish.
    EXPECT_FALSE(downloadFile(request).isEmpty());
    EXPECT_FALSE(QFile::exists(request.target));
}

TEST_F(UpdateTest, TheVersionShownIsTheRegistryValue) {
    {
        TF_Update window;
        window.show();
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Vers"))->text().isEmpty());
    }
    registry.write(reg::Common, QStringLiteral("Versia"), QStringLiteral("3.1.0"));
    TF_Update window;
    window.show();
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Vers"))->text(), QStringLiteral("3.1.0"));
    // The title is 30 spaces followed by the name.
    EXPECT_EQ(window.windowTitle(), QString(30, u' ') + QStringLiteral("Обновление \"Велтрона\""));
}

} // namespace
